// The pictures of the user interface: sizes, the toolbar strips' order and
// shapes, the colour bar's ramp, the splash.
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <vector>

#include "resources/Resources.h"

namespace {

// The helpers below cut a strip with these two constants, while the size checks in the tests use
// the literals 16 and 15. A changed constant therefore fails there instead of shifting both sides
// of a comparison together.
constexpr int kW = kToolbarImageWidth;
constexpr int kH = kToolbarImageHeight;

// QImage::copy does not fail outside the image but fills the missing area with blank pixels. An
// index past the strip's last button would give an empty picture, so callers keep to 0..6 for the
// 2D strip and 0..7 for the 3D strip.
QImage StripImage(const QImage& strip, int index) { return strip.copy(index * kW, 0, kW, kH); }

// A half-transparent pixel counts as blank; alpha has to be exactly 255.
bool IsInked(QRgb p) { return qAlpha(p) == 255; }

// Number of opaque pixels in each column of a button image.
std::vector<int> ColumnInk(const QImage& img)
{
    std::vector<int> heights(img.width(), 0);
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            heights[x] += IsInked(img.pixel(x, y)) ? 1 : 0;
    return heights;
}

// The inked columns only, left to right.
std::vector<int> InkedColumns(const QImage& img)
{
    // Dropping the blank columns makes the result independent of the margins, but it also joins
    // shapes that a gap separates. A test that needs the gap has to use ColumnInk.
    std::vector<int> out;
    for (int h : ColumnInk(img))
        if (h > 0)
            out.push_back(h);
    return out;
}

// The alpha of rgb plays no part: the pixel must be opaque, and then the low 24 bits are compared.
int CountPixels(const QImage& img, QRgb rgb)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
        {
            const QRgb p = img.pixel(x, y);
            n += qAlpha(p) == 255 && (p & 0xFFFFFFu) == (rgb & 0xFFFFFFu) ? 1 : 0;
        }
    return n;
}

// The position in this list is the position in the strip. The 2D strip holds the first seven
// images, so Rotate at index 7 is on the 3D strip alone, and Record is index 6 on both.
const std::vector<EToolbarButton> k3DOrder = {
    EToolbarButton::kPlay,  EToolbarButton::kStop,        EToolbarButton::kStepBack,
    EToolbarButton::kPause, EToolbarButton::kStepForward, EToolbarButton::kSaveBitmap,
    EToolbarButton::kRecord, EToolbarButton::kRotate,
};

TEST(ToolbarStrips, HoldTheButtonImagesInButtonOrder)
{
    const QImage strip2D = ToolbarStrip2D();
    const QImage strip3D = ToolbarStrip3D();
    EXPECT_EQ(strip2D.size(), QSize(7 * 16, 15));
    EXPECT_EQ(strip3D.size(), QSize(8 * 16, 15));
    for (int i = 0; i < 8; ++i)
    {
        // QImage's comparison also takes the pixel format into account, so both sides are brought
        // to ARGB32 first. Without that, equal pictures in different formats would differ.
        const QImage button = ToolbarImage(k3DOrder[i]).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(button.size(), QSize(16, 15));
        EXPECT_EQ(StripImage(strip3D, i).convertToFormat(QImage::Format_ARGB32), button) << "3D button " << i;
        if (i < 7)
        {
            EXPECT_EQ(StripImage(strip2D, i).convertToFormat(QImage::Format_ARGB32), button) << "2D button " << i;
        }
    }
}

TEST(ToolbarStrips, NoTwoButtonsLookAlikeAndNoneIsBlank)
{
    // The 3D strip is enough here, since its first seven images are compared with the same buttons
    // as those of the 2D strip in the test above.
    const QImage strip = ToolbarStrip3D();
    for (int i = 0; i < 8; ++i)
    {
        const QImage a = StripImage(strip, i);
        EXPECT_FALSE(InkedColumns(a).empty()) << "button " << i << " is blank";
        for (int j = i + 1; j < 8; ++j)
            EXPECT_NE(a, StripImage(strip, j)) << "buttons " << i << " and " << j;
    }
}

TEST(ToolbarStrips, OnlyRecordIsRed)
{
    const QImage strip = ToolbarStrip2D();
    for (int i = 0; i < 7; ++i)
    {
        const int red = CountPixels(StripImage(strip, i), qRgb(255, 0, 0));
        // Index 6 is kRecord in k3DOrder; a new button placed before it moves this number.
        if (i == 6)
        {
            EXPECT_GT(red, 30) << "Record";
        }
        else
        {
            EXPECT_EQ(red, 0) << "button " << i;
        }
    }
}

TEST(ToolbarStrips, TrianglesPointTheRightWay)
{
    // Play: the columns get shorter towards the tip on the right.
    const std::vector<int> play = InkedColumns(ToolbarImage(EToolbarButton::kPlay));
    // With fewer than three columns the loop would compare next to nothing. Heights such as 9 7 5
    // pass, 9 9 5 fail.
    ASSERT_GE(play.size(), 3u);
    for (std::size_t i = 1; i < play.size(); ++i)
        EXPECT_LT(play[i], play[i - 1]) << "Play column " << i;

    // "Foward": a full-height bar, then a triangle growing towards its base
    // on the right (pointing left).
    const std::vector<int> back = ColumnInk(ToolbarImage(EToolbarButton::kStepBack));
    // For column heights 0 0 9 9 0 1 3 5 7 9, first becomes 2, gap becomes 4 and triangle becomes
    // 1 3 5 7 9, whose last height equals the bar's 9.
    std::size_t first = 0;
    while (first < back.size() && back[first] == 0)
        ++first;
    std::size_t gap = first;
    while (gap < back.size() && back[gap] != 0)
        ++gap;
    // A blank image ends here too, because first and gap then both reach the width; this keeps
    // back[first] below in range. If bar and triangle touched, the scan would run on to the right
    // margin, and this check or the next size check would fail.
    ASSERT_LT(gap, back.size()) << "no gap between bar and triangle";
    std::vector<int> triangle;
    for (std::size_t x = gap; x < back.size(); ++x)
        if (back[x] > 0)
            triangle.push_back(back[x]);
    ASSERT_GE(triangle.size(), 3u);
    for (std::size_t i = 1; i < triangle.size(); ++i)
        EXPECT_GT(triangle[i], triangle[i - 1]) << "Foward triangle column " << i;
    EXPECT_EQ(back[first], triangle.back()) << "bar as tall as the triangle's base";

    // Next: the mirror image of "Foward".
    const QImage next = ToolbarImage(EToolbarButton::kStepForward);
    // The flip is horizontal. Column heights are compared, so a different margin or a vertical
    // shift would go unnoticed.
    const QImage mirroredBack = ToolbarImage(EToolbarButton::kStepBack).mirrored(true, false);
    EXPECT_EQ(InkedColumns(next), InkedColumns(mirroredBack));
}

TEST(Icons, MainAndFrameIconsHave32And16PixelPictures)
{
    const QIcon icons[] = {MainIcon(), FrameIcon()};
    QImage big[2];
    for (int k = 0; k < 2; ++k)
    {
        // The list of sizes is asked as well because QIcon can scale a larger picture down: a
        // request for 16 pixels would succeed with a 32 pixel picture alone.
        const QList<QSize> sizes = icons[k].availableSizes();
        EXPECT_TRUE(sizes.contains(QSize(32, 32))) << "icon " << k;
        EXPECT_TRUE(sizes.contains(QSize(16, 16))) << "icon " << k;
        for (int side : {16, 32})
        {
            const QImage img = icons[k].pixmap(side, side).toImage();
            ASSERT_EQ(img.size(), QSize(side, side));
            EXPECT_FALSE(InkedColumns(img).empty()) << "icon " << k << " at " << side;
        }
        big[k] = icons[k].pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    }
    EXPECT_NE(big[0], big[1]);
}

TEST(Splash, Is600By437At24BitsAndTheSameEveryTime)
{
    const QImage splash = SplashPicture();
    EXPECT_EQ(splash.size(), QSize(600, 437));
    EXPECT_EQ(splash.depth(), 24);
    EXPECT_EQ(splash, SplashPicture());
}

TEST(Splash, ShowsTheTitleAboveDiscsInRampColours)
{
    const QImage splash = SplashPicture();
    const QImage titleBand = splash.copy(0, 0, 600, 150);
    EXPECT_GT(CountPixels(titleBand, qRgb(255, 255, 255)), 1000) << "no white title text";
    // The discs go from blue near the floor to red near the surface.
    const QImage box = splash.copy(100, 170, 400, 240);
    int bluish = 0, reddish = 0;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
        {
            const QRgb p = box.pixel(x, y);
            // The two conditions exclude each other, since blue must be above 200 for one and
            // below 60 for the other. A pixel (30, 100, 230) counts as bluish, (230, 100, 30) as
            // reddish.
            bluish += qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 120 ? 1 : 0;
            reddish += qRed(p) > 200 && qBlue(p) < 60 && qGreen(p) < 120 ? 1 : 0;
        }
    EXPECT_GT(bluish, 1000);
    EXPECT_GT(reddish, 200);
}

TEST(ColorBar, RampsFromBlueThroughGreenToRed)
{
    const QImage bar = ColorBarPicture();
    ASSERT_EQ(bar.size(), QSize(139, 35));
    struct
    {
        // The columns are the first, the middle and the last of 139: (139 - 1) / 2 = 69.
        int x;
        QRgb rgb;
    } const stops[] = {{0, qRgb(0, 0, 255)}, {69, qRgb(0, 255, 0)}, {138, qRgb(255, 0, 0)}};
    // The alpha byte is set before comparing because qRgb gives opaque colours, whatever the
    // picture keeps in that byte.
    for (const auto& s : stops)
        for (int y : {0, 17, 34})
            EXPECT_EQ(bar.pixel(s.x, y) | 0xFF000000u, s.rgb) << "x " << s.x << " y " << y;
    // Every row is the same ramp; the blue channel falls across the left half.
    for (int y = 1; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x)
            ASSERT_EQ(bar.pixel(x, y), bar.pixel(x, 0)) << "x " << x << " y " << y;
    // Neighbours may be equal, so a ramp in steps passes; a blue value that rises again does not.
    for (int x = 1; x <= 69; ++x)
        EXPECT_LE(qBlue(bar.pixel(x, 0)), qBlue(bar.pixel(x - 1, 0))) << "x " << x;
}

TEST(PanelLogos, TwoDifferentPicturesAndNoThird)
{
    const QImage left = PanelLogo(0);
    const QImage right = PanelLogo(1);
    EXPECT_EQ(left.size(), QSize(kPanelLogoWidth, kPanelLogoHeight));
    EXPECT_EQ(right.size(), QSize(kPanelLogoWidth, kPanelLogoHeight));
    EXPECT_NE(left, right);
    // An index on either side of 0..1 gives a null image.
    EXPECT_TRUE(PanelLogo(2).isNull());
    EXPECT_TRUE(PanelLogo(-1).isNull());
}

} // namespace
