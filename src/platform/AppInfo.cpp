/*
 * Each function wraps a build-time macro in QStringLiteral, so those macros must expand to string
 * literals.
 */
#include "platform/AppInfo.h"

#include "AppInfoConfig.h"

namespace AppInfo {
QString appId() { return QStringLiteral(QUORSPAN_CFG_APP_ID); }
QString version() { return QStringLiteral(QUORSPAN_CFG_VERSION); }
QString buildNumber() { return QStringLiteral(QUORSPAN_CFG_BUILD); }
QString websiteURL() { return QStringLiteral(QUORSPAN_CFG_WEBSITE_URL); }
QString supportURL() { return QStringLiteral(QUORSPAN_CFG_SUPPORT_URL); }
}
