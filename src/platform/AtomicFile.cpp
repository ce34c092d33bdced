#include "platform/AtomicFile.h"

#include "platform/AppPaths.h"
#include "platform/Clock.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace AtomicFile {
bool write(const QString& path, const QByteArray& bytes, QString* error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!AppPaths::ensurePrivateDir(folder)) {
        if (error)
            *error = QStringLiteral("cannot create folder");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString moveAside(const QString& path)
{
    if (!QFile::exists(path))
        return {};
    const QString stamp = Clock::shared()->now().toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString target = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 1; QFile::exists(target); ++n)
        target = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    return QFile::rename(path, target) ? target : QString();
}
}
