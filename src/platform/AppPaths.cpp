#include "platform/AppPaths.h"

#include "platform/AppInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString& root()
{
    static QString value;
    return value;
}

QString located(QStandardPaths::StandardLocation location, const QString& testSub)
{
    if (!root().isEmpty())
        return QDir(root()).filePath(testSub);
    return QStandardPaths::writableLocation(location);
}
}

namespace AppPaths {
QString documents() { return located(QStandardPaths::DocumentsLocation, QStringLiteral("Documents")); }

QString applicationSupport()
{
    if (!root().isEmpty())
        return QDir(root()).filePath(QStringLiteral("ApplicationSupport"));
    // AppDataLocation depends on the organisation/application names being set; the generic
    // data folder plus our app id does not.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(AppInfo::appId());
}

QString config()
{
    if (!root().isEmpty())
        return QDir(root()).filePath(QStringLiteral("Config"));
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(AppInfo::appId());
}

QString state()
{
    if (!root().isEmpty())
        return QDir(root()).filePath(QStringLiteral("State"));
    // Qt 6.4 has no StateLocation; the XDG base directory rules give the same folder.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::home().filePath(QStringLiteral(".local/state"));
    return QDir(base).filePath(AppInfo::appId());
}

void setTestRoot(const QString& value) { root() = value; }
QString testRoot() { return root(); }

bool ensurePrivateDir(const QString& path)
{
    // Only folders created here are made private: an existing folder (the user's Documents,
    // say) keeps the permissions its owner gave it.
    const QString absolute = QDir(path).absolutePath();
    QStringList missing;
    for (QString at = absolute; !QFileInfo::exists(at); at = QFileInfo(at).absolutePath()) {
        missing.prepend(at);
        if (QFileInfo(at).absolutePath() == at)
            break;
    }
    for (const QString& folder : missing) {
        if (!QDir().mkdir(folder) && !QFileInfo(folder).isDir())
            return false;
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return QFileInfo(absolute).isDir();
}
}
