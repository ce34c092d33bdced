#pragma once

#include <QString>

// Identity of the running application, fixed at build time.
namespace AppInfo {
QString appId();
QString version();
QString buildNumber();
// The maker's product page and support page (build settings).
QString websiteURL();
QString supportURL();
}
