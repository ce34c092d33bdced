/*
 * Numbers the routing steps and serves them as list rows, deriving the logo flag and the spoken
 * label from the step's texts on each request.
 */
#include "ui/settings/RouteTimelineModel.h"

#include <QLocale>

void RouteTimelineModel::setSteps(const QList<RouteTimelineStep>& steps)
{
    QList<RouteTimelineRow> rows;
    // The number is part of row equality, so a step that moves from second to third place compares
    // as changed although its key is the same.
    for (qsizetype i = 0; i < steps.size(); ++i)
        rows.append({steps.at(i), int(i) + 1});
    sync(rows);
}

bool RouteTimelineModel::namesSelectedRoute(const QString& title)
{
    const QLocale locale;
    // Both sides are lowered by the same locale, so "Selected Route: X" matches wherever the
    // phrase stands in the title.
    return locale.toLower(title).contains(locale.toLower(QStringLiteral("selected route")));
}

QVariant RouteTimelineModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RouteTimelineRow& row = itemAt(index.row());
    switch (role) {
    case TitleRole:
    case Qt::DisplayRole:
        return row.step.title;
    case DetailRole:
        return row.step.detail;
    case NumberRole:
        return row.number;
    case ShowsLogoRole:
        return namesSelectedRoute(row.step.title);
    case AccessibilityLabelRole:
        return row.step.title + QStringLiteral(". ") + row.step.detail;
    default:
        return {};
    }
}

QHash<int, QByteArray> RouteTimelineModel::roleNames() const
{
    return {{TitleRole, "title"},
            {DetailRole, "detail"},
            {NumberRole, "number"},
            {ShowsLogoRole, "showsLogo"},
            {AccessibilityLabelRole, "accessibilityLabel"}};
}
