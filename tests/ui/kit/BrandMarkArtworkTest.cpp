#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace {
QImage render(int side)
{
    QSvgRenderer renderer(QStringLiteral(QUORSPAN_SOURCE_DIR "/resources/brand/QuorZidodaMark.svg"));
    EXPECT_TRUE(renderer.isValid());
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}
}

// The mark must read at its smallest size and stay crisp on a doubled display: mostly opaque,
// and showing both its yellow and its dark detail.
TEST(BrandMarkArtwork, IsNotBlankAtTheSmallestAndTheLargestDoubledSize)
{
    for (const int side : {24, 160}) {
        const QImage image = render(side);
        int opaque = 0, yellow = 0, dark = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const QColor c = QColor::fromRgba(image.pixel(x, y));
                if (c.alpha() < 250)
                    continue;
                ++opaque;
                yellow += c.red() > 230 && c.green() > 190 && c.blue() < 90;
                dark += c.lightness() < 40;
            }
        }
        const int total = side * side;
        EXPECT_GT(opaque, total * 8 / 10) << side;
        EXPECT_GT(yellow, total / 5) << side;
        EXPECT_GT(dark, total / 6) << side;
    }
}
