/*
 * Turns an attachment into what a request carries: image data as Base64, UTF-8 text as a delimited
 * block, or a notice with name and size. Choosing between these forms is left to the caller.
 */
#include "engine/AttachmentContent.h"

#include "chat/GraphemeText.h"

#include <QStringDecoder>

namespace AttachmentContent {
bool isImage(const Attachment& attachment) { return attachment.mimeType.startsWith(QLatin1String("image/")); }

LLMImage image(const Attachment& attachment)
{
    return LLMImage{attachment.mimeType, QString::fromLatin1(attachment.data.toBase64())};
}

std::optional<QString> fileBlock(const Attachment& attachment)
{
    // Stateless makes a character cut off at the end of the data an error too. The whole file is
    // checked, not just the part inlined.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(attachment.data);
    if (decoder.hasError())
        return std::nullopt;
    return QStringLiteral("\n\n--- Attached file: ") + attachment.filename + QStringLiteral(" ---\n")
        + GraphemeText::left(text, inlinedCharacters) + QStringLiteral("\n---");
}

QString binaryNotice(const Attachment& attachment)
{
    // One arg() call: a "%2" inside a file name must stay text.
    return QStringLiteral("\n\n[Binary attachment %1 (%2 bytes) \u2014 not inlined]")
        .arg(attachment.filename, QString::number(attachment.data.size()));
}
}
