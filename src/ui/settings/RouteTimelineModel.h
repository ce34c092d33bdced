#pragma once

#include "routing/RouteTimelineStep.h"
#include "ui/models/KeyedListModel.h"

#include <QtQml/qqmlregistration.h>

struct RouteTimelineRow {
    RouteTimelineStep step;
    int number = 0; // 1 for the first step

    QString key() const { return step.id(); }
    friend bool operator==(const RouteTimelineRow&, const RouteTimelineRow&) = default;
};

// The steps routing went through, keyed by each step's title and detail. The step that names
// the chosen route shows the provider's logo as its marker; every other step its number.
class RouteTimelineModel : public KeyedListModel<RouteTimelineRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The steps come from RouteExplanationModel.")
public:
    enum Role { TitleRole = Qt::UserRole + 1, DetailRole, NumberRole, ShowsLogoRole, AccessibilityLabelRole };

    using KeyedListModel::KeyedListModel;

    void setSteps(const QList<RouteTimelineStep>& steps);
    // Whether the title contains "selected route" in any letter case, compared as the user's
    // locale folds case.
    static bool namesSelectedRoute(const QString& title);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};
