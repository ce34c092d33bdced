#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

// Encodes an image as PNG or JPEG in memory. Every failure, a null image included, is the
// empty result; the caller words its own message.
class ImageEncoder {
public:
    enum class Format { PNG, JPEG };

    // `quality` follows QImageWriter: 0-100, -1 for the format's default (PNG takes no
    // properties; a JPEG compression factor of 0.9 is quality 90).
    static std::optional<QByteArray> encode(const QImage& image, Format format, int quality = -1);
};
