#pragma once

#include <QSet>
#include <QString>

// Which files may be attached to a message, from their MIME type and file name.
namespace AttachmentSecurity {
const QSet<QString>& blockedExtensions(); // refused whatever the MIME type says
const QSet<QString>& allowedMIMETypes();  // besides every image/ and text/ type
const QSet<QString>& allowedExtensions(); // for files whose MIME type says nothing useful

// A blocked extension refuses first; then image/ and text/ types and the listed types are
// allowed; otherwise the extension decides. Both inputs are compared in lower case.
bool isAllowedMIME(const QString& mimeType, const QString& filename);
}
