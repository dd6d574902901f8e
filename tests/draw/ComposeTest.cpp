/*
 * Checks Compose2DPicture, which stretches one rectangle of a picture onto a rectangle of a
 * surface and writes a time number over it. The helpers supply a picture whose colours tell where
 * a pixel came from and a surface in a colour the picture lacks, so a result pixel can be traced
 * to the picture, the outside colour or the untouched surface. The first test recomputes the
 * expected pixels itself and leaves out the corner where the number stands. The other two cover
 * the outside colour, a destination without area, a null surface, and the place and size of the
 * number box.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "anim2d/2DScene.h"

namespace {

// The pattern's red stops at 199 and its green at 149, so neither this colour nor white can come
// from the pattern. A leftover surface pixel is therefore not mistaken for a copied one.
const QRgb kSurface = qRgb(255, 0, 255);   // what the surface held before
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlackRgb = qRgb(0, 0, 0);

// A 200 x 150 picture in which every pixel has a colour of its own.
QImage PatternPicture()
{
    QImage picture(200, 150, QImage::Format_RGB32);
    // Red holds x and green holds y, both below 256, so a mismatch reported by a test names the
    // source pixel that was really taken.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x, y, (x * 7 + y * 13) & 0xFF));
    return picture;
}

QImage Surface(int w, int h)
{
    QImage surface(w, h, QImage::Format_RGB32);
    surface.fill(kSurface);
    return surface;
}

// C++ division cuts towards zero, while pixel mapping has to round down on both sides of zero: for
// a = -1 and b = 2 plain division gives 0, this gives -((1 + 2 - 1) / 2) = -1. The divisor must be
// positive.
int FloorDiv(long long a, long long b) { return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b)); }

} // namespace

TEST(Compose2DPicture, StretchesTheSourceOntoTheDestination)
{
    // Whole-number scales, so every destination pixel has one source pixel.
    // Where the source lies outside the picture the destination is black.
    struct Case { const char* name; QRect dest, source; bool nullPicture; };
    const Case cases[] = {
        {"whole picture", QRect(30, 20, 200, 150), QRect(0, 0, 200, 150), false},
        {"zoomed twice", QRect(30, 20, 200, 150), QRect(50, 40, 100, 75), false},
        {"zoomed three times", QRect(0, 0, 300, 225), QRect(10, 20, 100, 75), false},
        {"source above and left", QRect(30, 20, 200, 150), QRect(-50, -25, 100, 75), false},
        {"source below and right", QRect(30, 20, 200, 150), QRect(150, 100, 100, 75), false},
        {"source wholly outside", QRect(30, 20, 200, 150), QRect(0, -100, 200, 100), false},
        {"zero-size source", QRect(30, 20, 200, 150), QRect(60, 60, 0, 0), false},
        {"zero-width source", QRect(30, 20, 200, 150), QRect(60, 60, 0, 40), false},
        {"destination off the surface", QRect(-50, -40, 200, 150), QRect(0, 0, 200, 150), false},
        {"no picture", QRect(30, 20, 200, 150), QRect(0, 0, 200, 150), true},
    };
    const QImage pattern = PatternPicture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null QImage has an empty rect(), so the contains() test below fails everywhere and the
        // whole destination is expected black.
        const QImage picture = c.nullPicture ? QImage() : pattern;
        QImage surface = Surface(320, 240);
        Compose2DPicture(surface, c.dest, c.source, picture, 7);

        // The time number is checked on its own; leave its corner out.
        const QRect text(c.dest.x() + 15, c.dest.y() + 10, 150, 60);
        // The scan covers the whole surface, so pixels written outside the destination are caught
        // too.
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                if (text.contains(x, y))
                    continue;
                QRgb expected = kSurface;
                if (c.dest.contains(x, y)) {
                    expected = kBlackRgb;
                    // An empty source has no pixel to stretch; without this test a zero width
                    // would map every column to source.x() and expect picture colours instead of
                    // black.
                    if (!c.source.isEmpty()) {
                        // In "source above and left", x = 130 gives -50 + (130 - 30) * 100 / 200 =
                        // 0, the first picture column; columns left of it map below zero and stay
                        // black.
                        const int sx = c.source.x() + FloorDiv(static_cast<long long>(x - c.dest.x()) *
                                                                   c.source.width(), c.dest.width());
                        const int sy = c.source.y() + FloorDiv(static_cast<long long>(y - c.dest.y()) *
                                                                   c.source.height(), c.dest.height());
                        if (picture.rect().contains(sx, sy))
                            expected = picture.pixel(sx, sy);
                    }
                }
                // ASSERT ends the test at the first wrong pixel; EXPECT could report up to 76800
                // of them for one case.
                ASSERT_EQ(surface.pixel(x, y), expected) << "at " << x << ", " << y;
            }
        }
    }
}

TEST(Compose2DPicture, OutsideColourAndEmptyDestination)
{
    QImage surface = Surface(100, 100);
    // The source spans x = -100 to -51, wholly outside the picture, so the given colour fills the
    // destination. The pixel read at x = 12 lies left of the number box, which starts at 10 + 15 =
    // 25.
    Compose2DPicture(surface, QRect(10, 10, 50, 50), QRect(-100, 0, 50, 50), PatternPicture(), 1,
                     QColor(10, 20, 30));
    EXPECT_EQ(surface.pixel(12, 50), qRgb(10, 20, 30));
    EXPECT_EQ(surface.pixel(5, 5), kSurface);

    // A destination without area shows nothing of the picture.
    QImage untouched = Surface(100, 100);
    Compose2DPicture(untouched, QRect(10, 10, 0, 50), QRect(0, 0, 200, 150), PatternPicture(), 1);
    EXPECT_EQ(untouched.pixel(10, 40), kSurface);
    EXPECT_EQ(untouched.pixel(9, 40), kSurface);

    QImage none;
    Compose2DPicture(none, QRect(0, 0, 10, 10), QRect(0, 0, 10, 10), PatternPicture(), 1);
    EXPECT_TRUE(none.isNull());
}

TEST(Compose2DPicture, TimeNumberAtFifteenTenFromTheDestinationCorner)
{
    // The place does not depend on the zoom.
    struct Case { QRect dest, source; };
    // The last destination starts off the surface at (-5, -8), yet its number corner (10, 2) is
    // still on it.
    const Case cases[] = {
        {QRect(40, 30, 200, 150), QRect(0, 0, 200, 150)},
        {QRect(40, 30, 200, 150), QRect(50, 40, 100, 75)},
        {QRect(-5, -8, 200, 150), QRect(-20, 0, 200, 150)},
    };
    QImage green(200, 150, QImage::Format_RGB32);
    const QRgb kGreen = qRgb(0, 160, 0);
    green.fill(kGreen);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dest " << c.dest.x() << "," << c.dest.y());
        const QPoint corner = c.dest.topLeft() + QPoint(15, 10);
        int whiteRun[2] = {0, 0};
        int ink = 0;
        int n = 0;
        for (int nTime : {12345, 1}) {
            QImage surface = Surface(300, 250);
            Compose2DPicture(surface, c.dest, c.source, c.source.x() < 0 ? PatternPicture() : green, nTime);
            // An opaque white box with its top-left corner at the point.
            EXPECT_EQ(surface.pixel(corner), kWhite);
            // With the source starting at x = -20 the box corner lies over source column -5,
            // outside the picture, so its neighbours are not green and are not checked.
            if (c.source.x() >= 0) {
                EXPECT_EQ(surface.pixel(corner + QPoint(-1, 0)), kGreen);
                EXPECT_EQ(surface.pixel(corner + QPoint(0, -1)), kGreen);
                EXPECT_EQ(surface.pixel(corner + QPoint(-1, 5)), kGreen);
                EXPECT_EQ(surface.pixel(corner + QPoint(5, -1)), kGreen);
            }
            // The walk along the box's top row ends at the first pixel that is not white, which
            // gives the box width as long as no ink touches that row.
            while (surface.pixel(corner + QPoint(whiteRun[n], 0)) == kWhite)
                ++whiteRun[n];
            // Dark text inside the box, as high as the white down its left.
            int height = 0;
            while (surface.pixel(corner + QPoint(0, height)) == kWhite)
                ++height;
            EXPECT_GT(height, 5);
            // The count must stay within the measured box: qGray of the green around it is 160 *
            // 16 / 32 = 80, which would pass as dark ink.
            if (nTime == 12345)
                for (int y = corner.y(); y < corner.y() + height; ++y)
                    for (int x = corner.x(); x < corner.x() + whiteRun[n]; ++x)
                        if (qGray(surface.pixel(x, y)) < 100)
                            ++ink;
            ++n;
        }
        EXPECT_GT(ink, 20);
        // Five digits make a box well wider than one.
        EXPECT_GT(whiteRun[0], 3 * whiteRun[1]);
    }
}
