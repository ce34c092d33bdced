/*
 * Replaces whole files through QSaveFile and handles what is left around that: content that could
 * not be read, and temporary files of interrupted saves. Both ways of keeping damaged content take
 * their target from one naming helper, and keepCopy() then goes through write(), so a copy gets
 * the same folder, mode and commit handling. Cleanup goes by file name and type alone, so it must
 * not run while a save is open in that folder.
 */
#include "platform/AtomicFile.h"

#include "platform/AppPaths.h"
#include "platform/Clock.h"

#include <QDir>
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
    // Set before the bytes go in, so the content is already private when it reaches the disk; the
    // rename at commit carries this mode over to the target.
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

namespace {
// "<path>.damaged-<time>", with a number after it when a file of that name is already there.
QString damagedName(const QString& path)
{
    const QString stamp = Clock::shared()->now().toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString target = path + QStringLiteral(".damaged-") + stamp;
    // The first clash gets "-1", the next "-2", so an earlier damaged file is not chosen as the
    // target.
    for (int n = 1; QFile::exists(target); ++n)
        target = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    return target;
}
}

QString moveAside(const QString& path)
{
    if (!QFile::exists(path))
        return {};
    const QString target = damagedName(path);
    return QFile::rename(path, target) ? target : QString();
}

QString keepCopy(const QString& path, const QByteArray& bytes)
{
    const QString target = damagedName(path);
    return write(target, bytes) ? target : QString();
}

int removeLeftovers(const QString& folder, const std::function<bool(QStringView name)>& isOwnName)
{
    constexpr qsizetype suffixLength = 7; // "." and the six characters QSaveFile picks
    const auto isSuffix = [](QStringView suffix) {
        if (suffix.size() != suffixLength || suffix.front() != QLatin1Char('.'))
            return false;
        for (const QChar c : suffix.sliced(1)) {
            const char16_t unit = c.unicode();
            const bool alphanumeric = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z')
                || (unit >= u'0' && unit <= u'9');
            if (!alphanumeric)
                return false;
        }
        return true;
    };
    // QDir reads an empty path as the working directory, which must not be swept.
    if (folder.isEmpty())
        return 0;
    int removed = 0;
    const QDir dir(folder);
    // Plain files only: a link or a folder of that name is not something a save left.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QStringView view(name);
        // The length test comes first because last() and chopped() need that many characters.
        // "state.json.aB3x9Z" has 17: the last seven, ".aB3x9Z", pass isSuffix, and the remaining
        // "state.json" goes to `isOwnName`. A bare ".aB3x9Z" is skipped, having no name in front.
        if (view.size() <= suffixLength || !isSuffix(view.last(suffixLength)) || !isOwnName(view.chopped(suffixLength)))
            continue;
        if (QFile::remove(dir.filePath(name)))
            ++removed;
    }
    return removed;
}

int removeLeftoversOf(const QString& path)
{
    const QFileInfo info(path);
    const QString own = info.fileName();
    return removeLeftovers(info.absolutePath(), [&own](QStringView name) { return name == own; });
}
}
