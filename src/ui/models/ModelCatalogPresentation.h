#pragma once

#include "chat/ModelCapabilities.h"
#include "ui/models/ModelCapability.h"

#include <QList>
#include <QString>

// How the picker presents a bare model id: name-based classification, up to four badges, a short
// description and one spoken sentence per row. Pure functions of their arguments.
//
// Name tests are plain substring tests on the lower-cased model id; provider ids are compared
// exactly as passed.
class ModelCatalogPresentation final {
public:
    ModelCatalogPresentation() = delete;

    static constexpr int maxBadges = 4;

    static bool isFastModel(const QString& modelID);
    static bool isReasoningModel(const QString& modelID);
    // Every model of the coding providers counts, whatever its name.
    static bool isCodingModel(const QString& modelID, const QString& providerID);

    // In test order (fast, reasoning, coding, vision, tools, preview, then the Apple badge),
    // without repeats, at most four. `caps` gives vision, tools and the reasoning summary.
    static QList<ModelCapability> badges(const QString& providerID, const QString& modelID,
                                         const ModelCapabilities& caps);
    static QString shortDescription(const QString& providerID, const QString& modelID,
                                    const ModelCapabilities& caps);
    // "Example. Fast text model. Fast and Tools. Selected."
    static QString accessibilitySummary(const QString& modelName, const QString& description,
                                        const QList<ModelCapability>& badges, bool selected, bool needsSetup,
                                        bool unavailable);
};
