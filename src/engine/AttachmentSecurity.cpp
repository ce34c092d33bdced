/*
 * Decides from a file's name and claimed MIME type whether it may be attached; the content is not
 * looked at. The three lists are built on first use and shared by reference afterwards, and
 * isAllowedMIME consults them in a fixed order.
 */
#include "engine/AttachmentSecurity.h"

namespace {
// The part after the last dot of the last path component, or empty.
QString pathExtension(const QString& filename)
{
    // Without a slash lastIndexOf gives -1, so the name starts at 0. Dots in folders do not count:
    // "a.b/readme" has no extension.
    const QString name = filename.mid(filename.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}
}

namespace AttachmentSecurity {
const QSet<QString>& blockedExtensions()
{
    static const QSet<QString> list{
        "exe", "dll", "bat", "cmd", "sh", "ps1", "jar", "apk", "dmg", "pkg", "zip", "rar", "7z",
        "tar", "gz", "bz2", "xz", "mp4", "mov", "avi", "mkv", "webm", "mp3", "wav", "flac",
    };
    return list;
}

const QSet<QString>& allowedMIMETypes()
{
    static const QSet<QString> list{
        "application/json", "application/javascript", "application/xml", "application/pdf",
        "application/octet-stream", "font/woff", "font/woff2", "font/ttf", "font/otf",
    };
    return list;
}

const QSet<QString>& allowedExtensions()
{
    static const QSet<QString> list{
        "html", "htm", "css", "js", "mjs", "ts", "tsx", "swift", "py", "json", "svg",
        "txt", "md", "xml", "yml", "yaml", "toml", "png", "jpg", "jpeg", "gif", "webp",
        "avif", "bmp", "ico", "heic", "woff", "woff2", "ttf", "otf", "pdf", "csv",
    };
    return list;
}

bool isAllowedMIME(const QString& mimeType, const QString& filename)
{
    const QString mime = mimeType.toLower();
    const QString extension = pathExtension(filename).toLower();
    // "backup.tar.gz" yields "gz" and is refused even as text/plain. A name without an extension,
    // such as "README", goes on to the MIME type.
    if (blockedExtensions().contains(extension))
        return false;
    if (mime.startsWith(QLatin1String("image/")) || mime.startsWith(QLatin1String("text/")))
        return true;
    if (allowedMIMETypes().contains(mime))
        return true;
    return allowedExtensions().contains(extension);
}
}
