/*
 * Writes the image through an in-memory buffer and hands back the bytes only when every step
 * succeeded.
 */
#include "ui/chat/ImageEncoder.h"

#include <QBuffer>
#include <QImageWriter>

std::optional<QByteArray> ImageEncoder::encode(const QImage& image, Format format, int quality)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&buffer, format == Format::PNG ? QByteArrayLiteral("png") : QByteArrayLiteral("jpeg"));
    // A negative quality is not passed on, which leaves the writer at its default.
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image) || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}
