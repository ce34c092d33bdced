/*
 * Supplies the About page's version and links from AppInfo, and opens the links through
 * LinkOpener, returning its result.
 */
#include "ui/settings/AboutModel.h"

#include "platform/AppInfo.h"
#include "ui/kit/LinkOpener.h"

QString AboutModel::version() { return versionText(AppInfo::version()); }

QString AboutModel::versionText(const QString& buildVersion)
{
    // A version made only of spaces trims to empty, so it also falls back to "1.0".
    const QString trimmed = buildVersion.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("1.0") : trimmed;
}

QString AboutModel::websiteURL() { return AppInfo::websiteURL(); }

QString AboutModel::supportURL() { return AppInfo::supportURL(); }

bool AboutModel::openWebsite() { return LinkOpener::open(websiteURL()); }

bool AboutModel::openSupport() { return LinkOpener::open(supportURL()); }
