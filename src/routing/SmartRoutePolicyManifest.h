#pragma once

#include <QString>
#include <QVariant>

// The application's version stamp, shown beside the routing policy and catalog versions.
class SmartRoutePolicyManifest {
public:
    SmartRoutePolicyManifest() = delete;

    static QString appMarketingVersion(); // the application version, or "—"
    static QString appBuild();            // the build number, or "—"

    // One stamp entry as shown: a non-empty text as it is, anything else (missing, not a
    // text, empty) as the single em dash.
    static QString stamp(const QVariant& entry);
};
