/*
 * Presents routing candidates as list rows, each holding one whole summary. Names, destination,
 * tone and the spoken label are not stored in the row but worked out in data() on each request, so
 * row equality depends on the summary alone.
 */
#include "ui/settings/RouteCandidatesModel.h"

#include "chat/ModelDisplayName.h"
#include "chat/ProviderBrand.h"
#include "ui/models/ProviderPrivacy.h"

#include <QStringList>

void RouteCandidatesModel::setCandidates(const QList<RoutingCandidateSummary>& candidates)
{
    QList<RouteCandidateRow> rows;
    for (const auto& summary : candidates)
        rows.append({summary});
    sync(rows);
}

QString RouteCandidatesModel::statusTone(const QString& status)
{
    // The match is on the exact text, case included, so "selected" would get the secondary tone.
    if (status == QLatin1String("Selected"))
        return QStringLiteral("ok");
    if (status == QLatin1String("Capable"))
        return QStringLiteral("accent");
    return QStringLiteral("secondary");
}

QVariant RouteCandidatesModel::data(const QModelIndex& index, int role) const
{
    // Rejects an invalid index, a row out of range or an index with a parent before itemAt uses
    // the row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RoutingCandidateSummary& summary = itemAt(index.row()).summary;
    switch (role) {
    case ProviderIDRole:
        return summary.providerID;
    case ModelNameRole:
    case Qt::DisplayRole:
        return ModelDisplayName::friendly(summary.modelID);
    case ProviderNameRole:
        return ProviderBrand::friendlyNameForID(summary.providerID);
    case DestinationRole:
        return ProviderPrivacy::destinationHost(summary.providerID);
    case ExclusionReasonRole:
        // A candidate without a reason yields an empty string, so the role still delivers text.
        return summary.exclusionReason.value_or(QString());
    case StatusRole:
        return summary.status;
    case StatusToneRole:
        return statusTone(summary.status);
    case AccessibilityLabelRole:
        // Joins provider, model and status with commas, for example "Provider, Model, Capable", so
        // that one label speaks for the whole row.
        return QStringList{ProviderBrand::friendlyNameForID(summary.providerID), ModelDisplayName::friendly(summary.modelID),
                           summary.status}
            .join(QStringLiteral(", "));
    default:
        return {};
    }
}

QHash<int, QByteArray> RouteCandidatesModel::roleNames() const
{
    return {{ProviderIDRole, "providerID"},
            {ModelNameRole, "modelName"},
            {ProviderNameRole, "providerName"},
            {DestinationRole, "destination"},
            {ExclusionReasonRole, "exclusionReason"},
            {StatusRole, "status"},
            {StatusToneRole, "statusTone"},
            {AccessibilityLabelRole, "accessibilityLabel"}};
}
