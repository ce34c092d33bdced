#pragma once

#include <QString>

// The folders the application writes to. Files are created 0600 and folders 0700.
// In test mode every folder lives below one temporary root, so nothing touches the real home.
namespace AppPaths {
QString documents();          // user documents (conversations)
QString applicationSupport(); // application data (themes, backgrounds)
QString config();             // settings file
QString state();              // window state kept across restarts ($XDG_STATE_HOME)
void setTestRoot(const QString& root); // empty text leaves test mode
QString testRoot();

// Creates the folder and any missing parents with mode 0700, leaving existing folders as they
// are; true when the folder exists afterwards.
bool ensurePrivateDir(const QString& path);
}
