#pragma once

#include "routing/RoutingCandidateSummary.h"
#include "ui/models/KeyedListModel.h"

#include <QtQml/qqmlregistration.h>

struct RouteCandidateRow {
    RoutingCandidateSummary summary;

    QString key() const { return summary.id(); }
    friend bool operator==(const RouteCandidateRow&, const RouteCandidateRow&) = default;
};

// The routes routing weighed, keyed by provider and model, each with its status and, when it
// was ruled out, why.
class RouteCandidatesModel : public KeyedListModel<RouteCandidateRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The candidates come from RouteExplanationModel.")
public:
    enum Role {
        ProviderIDRole = Qt::UserRole + 1,
        ModelNameRole,
        ProviderNameRole,
        DestinationRole,
        ExclusionReasonRole,
        StatusRole,
        StatusToneRole,
        AccessibilityLabelRole,
    };

    using KeyedListModel::KeyedListModel;

    void setCandidates(const QList<RoutingCandidateSummary>& candidates);
    // "ok" for exactly "Selected", "accent" for exactly "Capable", else "secondary".
    static QString statusTone(const QString& status);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};
