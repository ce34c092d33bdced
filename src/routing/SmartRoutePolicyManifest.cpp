/*
 * Passes the version and the build number through one filter, so neither can show as blank.
 */
#include "routing/SmartRoutePolicyManifest.h"

#include "platform/AppInfo.h"

QString SmartRoutePolicyManifest::stamp(const QVariant& entry)
{
    // The type is tested first because toString() would also turn a number into text.
    if (entry.metaType().id() != QMetaType::QString || entry.toString().isEmpty())
        return QStringLiteral("—");
    return entry.toString();
}

QString SmartRoutePolicyManifest::appMarketingVersion() { return stamp(QVariant(AppInfo::version())); }

QString SmartRoutePolicyManifest::appBuild() { return stamp(QVariant(AppInfo::buildNumber())); }
