#pragma once

#include "ui/settings/LabeledRowsModel.h"

#include <QList>
#include <QString>

// What this build routes with: the app version, the frozen routing policy and catalog, the
// observation epoch and the policy changes since it. Only the app version varies; the rest is
// fixed for a build whatever the learning stores hold.
class RoutingReleaseStamp {
public:
    static inline const QString catalogVersion = QStringLiteral("2026.07.25");
    static constexpr int observationEpoch = 1;
    static inline const QString policyChanges = QStringLiteral("None");

    // The running application's version and build.
    RoutingReleaseStamp();
    // A missing or empty part reads as "—".
    RoutingReleaseStamp(const QString& version, const QString& build);

    // "1.2 (345)".
    QString appText() const;
    // "App", "Policy", "Catalog", "Observation epoch", "Policy changes"; the policy monospaced.
    QList<LabeledRow> rows() const;

private:
    QString m_version;
    QString m_build;
};
