/*
 * Renders kit symbols through QuorIcon::render and judges the result by its pixels. The coverage
 * helper boils an image down to a count of non-transparent pixels and a flag for off-colour ones,
 * and the first test checks both for a list of symbol names at three sizes. The second test covers
 * the refusals: an unknown name, a path-like name or an invalid size must give a null image.
 */
#include "ui/kit/QuorIcon.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {
// Pixels with any coverage, and whether every covered pixel carries the requested colour.
struct Coverage {
    int covered = 0;
    bool onlyTint = true;
};

Coverage coverage(const QImage& image, QColor tint)
{
    Coverage result;
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < straight.height(); ++y) {
        for (int x = 0; x < straight.width(); ++x) {
            const QColor pixel = straight.pixelColor(x, y);
            if (pixel.alpha() == 0)
                continue;
            ++result.covered;
            // Converting from a premultiplied format rounds colour badly at low alpha, so faint
            // edge pixels count as covered but are not colour-checked.
            if (pixel.alpha() > 128
                && (std::abs(pixel.red() - tint.red()) > 2 || std::abs(pixel.green() - tint.green()) > 2
                    || std::abs(pixel.blue() - tint.blue()) > 2))
                result.onlyTint = false;
        }
    }
    return result;
}
}

TEST(QuorIcon, EverySymbolTheKitNamesDrawsInTheGivenColourAtAnySize)
{
    const QColor tint(222, 169, 30);
    for (const char* name : {"xmark", "minus", "plus", "chevron.right", "checkmark", "line.3.horizontal", "ellipsis",
                             "arrow.up", "photo.on.rectangle"}) {
        for (int side : {7, 16, 64}) {
            const QImage image = QuorIcon::render(QString::fromLatin1(name), tint, QSize(side, side));
            ASSERT_FALSE(image.isNull()) << name;
            const Coverage c = coverage(image, tint);
            // Integer division sets the bar: more than 1 pixel at side 7, 6 at 16 and 102 at 64.
            EXPECT_GT(c.covered, side * side / 40) << name << " at " << side;
            EXPECT_TRUE(c.onlyTint) << name << " at " << side;
        }
    }
}

TEST(QuorIcon, UnknownOrPathLikeNamesDrawNothing)
{
    for (const char* name : {"", "no.such.symbol", "../icons/xmark", "/xmark", ".hidden"})
        EXPECT_TRUE(QuorIcon::render(QString::fromLatin1(name), Qt::black, QSize(16, 16)).isNull()) << name;
    EXPECT_TRUE(QuorIcon::render(QStringLiteral("xmark"), Qt::black, QSize()).isNull());
}
