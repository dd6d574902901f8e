/*
 * Checks PictureSize2D and Draw2DPicture by drawing small stores and reading single pixels, runs
 * of colour or the extent of what was drawn. CScene builds a store from picture coordinates and
 * adds the domain offset itself, so the expected pixels can be written as plain picture points. A
 * test typically adds particles, contacts or shapes, sets options directly in the public info, and
 * calls Draw, which also fills the legend member. The later tests feed non-finite, huge and empty
 * values and check what still has to appear.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "anim2d/2DScene.h"

namespace {

constexpr ColorRef kBack = RGB(128, 255, 128);   // the default background
constexpr ColorRef kBlack = RGB(0, 0, 0);
constexpr ColorRef kRed = RGB(220, 20, 40);
constexpr ColorRef kBlue = RGB(30, 40, 210);
constexpr ColorRef kForce = RGB(250, 130, 0);

// The store holds its colours as ColorRef, so image pixels are rebuilt through RGB before they are
// compared; the alpha byte is dropped.
ColorRef PixelAt(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// Smallest rectangle (inclusive corners) holding every pixel inside the
// black frame that is not `back`; null when there is none.
QRect ExtentOf(const QImage& image, ColorRef back)
{
    // Uniting a null QRect with another gives the other one, so the first differing pixel sets the
    // extent and later ones widen it.
    QRect extent;
    // The loops leave out the outermost pixel on each side, because the black frame would
    // otherwise always set the extent.
    for (int y = 1; y < image.height() - 1; ++y)
        for (int x = 1; x < image.width() - 1; ++x)
            if (PixelAt(image, x, y) != back)
                extent |= QRect(x, y, 1, 1);
    return extent;
}

// Length of the run of `cr` pixels on row y that contains (x, y).
int RunAcross(const QImage& image, int x, int y, ColorRef cr)
{
    if (PixelAt(image, x, y) != cr)
        return 0;
    // Both ends grow outwards until the colour changes or the image ends. They are inclusive,
    // hence the + 1 in the result: l = 180 and r = 182 make 3 pixels.
    int l = x, r = x;
    while (l > 0 && PixelAt(image, l - 1, y) == cr)
        --l;
    while (r + 1 < image.width() && PixelAt(image, r + 1, y) == cr)
        ++r;
    return r - l + 1;
}

// A store whose picture is w x h pixels with the domain's corner at
// (left, top), so that a stored position is that much off its picture point.
class CScene
{
public:
    // The offsets differ in x and y and are not zero, so code that forgot to subtract the domain
    // corner, or swapped the two, would draw in the wrong place. One step is added at once, so
    // step 0 exists in a new scene.
    explicit CScene(int w = 400, int h = 320, int left = 100, int top = 50)
    {
        info.m_nLeft = left;
        info.m_nRight = left + w;
        info.m_nTop = top;
        info.m_nBottom = top + h;
        AddStep();
    }

    // Steps are held by unique_ptr, so the returned reference stays valid when the array grows.
    // Times run 10, 20, 30 in the order of adding.
    C2DBallInfoList& AddStep()
    {
        info.m_arrSteps.push_back(std::make_unique<C2DBallInfoList>());
        info.m_arrSteps.back()->m_nTime = static_cast<int>(info.m_arrSteps.size()) * 10;
        return *info.m_arrSteps.back();
    }

    // A particle at picture point (px, py), all six colours `cr`.
    C2DBallInfo& AddParticle(double px, double py, float d, ColorRef cr, std::size_t step = 0)
    {
        // at() throws when the step was not added first, rather than writing past the array.
        C2DBallInfoList& s = *info.m_arrSteps.at(step);
        C2DBallInfo p;
        // Numbers start at 1 in the order of adding; these are the numbers that contacts use in ia
        // and ib.
        p.m_nIndex = static_cast<int>(s.m_listParticles.size()) + 1;
        p.m_fX = static_cast<float>(px + info.m_nLeft);
        p.m_fY = static_cast<float>(py + info.m_nTop);
        p.m_fDiameter = d;
        p.m_crDiameter = p.m_crSpeed = p.m_crCoord = p.m_crX = p.m_crY = p.m_crPart = cr;
        s.m_listParticles.push_back(p);
        // The count is a separate field of the store and has to be brought up to date whenever the
        // list grows.
        s.m_nParticleCount = static_cast<int>(s.m_listParticles.size());
        return s.m_listParticles.back();
    }

    // A contact of step `step` drawn from picture point b to picture point a,
    // in colour kForce whatever force is shown.
    C2DForceInfo& AddContact(std::size_t step, int ia, int ib, QPointF a, QPointF b, float force = 0)
    {
        // Fills the array up to the wanted step, so that a force list has the same index as its
        // step. Steps after the last one with a contact get no entry, which leaves the force array
        // shorter than the step array.
        while (info.m_arrForceSteps.size() <= step)
            info.m_arrForceSteps.push_back(std::make_unique<C2DForceInfoList>());
        C2DForceInfoList& list = *info.m_arrForceSteps[step];
        C2DForceInfo q;
        q.m_ia = ia;
        q.m_ib = ib;
        // The same force goes into all three kinds, so a test can switch m_nForceKind and expect
        // the same line width.
        q.m_FN = q.m_FT = q.m_F = force;
        q.m_crFN = q.m_crFT = q.m_crF = kForce;
        q.m_xa = static_cast<float>(a.x() + info.m_nLeft);
        q.m_ya = static_cast<float>(a.y() + info.m_nTop);
        q.m_xb = static_cast<float>(b.x() + info.m_nLeft);
        q.m_yb = static_cast<float>(b.y() + info.m_nTop);
        list.m_contacts.push_back(q);
        list.m_Nlist = static_cast<int>(list.m_contacts.size());
        return list.m_contacts.back();
    }

    // A line boundary between two picture points.
    static std::unique_ptr<C2DShape> Line(const CScene& scene, QPointF p1, QPointF p2)
    {
        // The parameters are x1, y1, x2, y2 in domain coordinates. The scene is passed in only for
        // its offset; the caller decides whether the shape becomes static or dynamic.
        auto shape = std::make_unique<C2DShape>();
        shape->m_strKind = "line";
        shape->m_arrParams = {p1.x() + scene.info.m_nLeft, p1.y() + scene.info.m_nTop,
                              p2.x() + scene.info.m_nLeft, p2.y() + scene.info.m_nTop};
        return shape;
    }

    // Expects drawing to succeed, which holds for an existing step even when the picture comes out
    // null. A failure is recorded but the picture is still returned, so callers that need a
    // certain size assert it themselves.
    QImage Draw(int index = 0)
    {
        QImage picture;
        EXPECT_TRUE(Draw2DPicture(info, index, picture, legend));
        return picture;
    }

    // Public on purpose of the tests: they change options between two Draw calls on the same
    // store.
    C2DRenderInfo info;
    C2DLegendRange legend;
};

// Every pixel inside the frame is the background.
void ExpectEmpty(const QImage& picture, ColorRef back = kBack)
{
    EXPECT_TRUE(ExtentOf(picture, back).isNull()) << "drawn: " << ExtentOf(picture, back).x() << ","
                                                  << ExtentOf(picture, back).y();
}

} // namespace

TEST(PictureSize2D, IsTheDomainWithinLimits)
{
    struct Case { int left, right, top, bottom, w, h; };
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // The size is right - left by bottom - top, and a negative side becomes 0: 100 - 900 = -800
    // gives width 0. From kMin to kMax the difference does not fit an int, so it needs a wider
    // type before it is cut. In the last row both limits act: the width is cut to kMaxPictureSide
    // first, then the height to the rows that the pixel limit still allows.
    const Case cases[] = {
        {100, 900, 50, 700, 800, 650},
        {-50, 750, -50, 350, 800, 400},
        {900, 100, 50, 700, 0, 650},                  // negative width
        {0, 800, 0, -1, 800, 0},
        {kMin, kMax, 0, 500, kMaxPictureSide, 500},   // no overflow, side cut
        {kMin, kMax, kMin, kMax, kMaxPictureSide,
         static_cast<int>(kMaxPicturePixels / kMaxPictureSide)},
    };
    for (const Case& c : cases) {
        C2DRenderInfo info;
        info.m_nLeft = c.left;
        info.m_nRight = c.right;
        info.m_nTop = c.top;
        info.m_nBottom = c.bottom;
        EXPECT_EQ(PictureSize2D(info), QSize(c.w, c.h)) << c.left << " " << c.right;
    }
}

TEST(Draw2DPicture, BackgroundWithBlackFrame)
{
    CScene scene(60, 40);
    // A colour other than the default shows that the background is read from the store.
    scene.info.m_crBackground = kBlue;
    const QImage picture = scene.Draw();
    ASSERT_EQ(picture.size(), QSize(60, 40));
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    for (int x = 0; x < 60; ++x) {
        EXPECT_EQ(PixelAt(picture, x, 0), kBlack);
        EXPECT_EQ(PixelAt(picture, x, 39), kBlack);
    }
    for (int y = 0; y < 40; ++y) {
        EXPECT_EQ(PixelAt(picture, 0, y), kBlack);
        EXPECT_EQ(PixelAt(picture, 59, y), kBlack);
    }
    ExpectEmpty(picture, kBlue);
}

TEST(Draw2DPicture, IndexOutsideTheStepsDrawsNothing)
{
    CScene scene;
    scene.AddParticle(200, 240, 40, kRed);
    // The store has one step, so 1 is the first index past the end.
    for (int index : {-1, 1, 1000}) {
        // Picture and legend start with known contents, so the checks below show that a refused
        // index leaves both as they were.
        QImage picture(5, 5, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        C2DLegendRange legend{3, 4};
        EXPECT_FALSE(Draw2DPicture(scene.info, index, picture, legend));
        EXPECT_EQ(picture.size(), QSize(5, 5));
        EXPECT_EQ(picture.pixel(2, 2), QColor(Qt::blue).rgb());
        EXPECT_EQ(legend.dMin, 3);
    }
}

TEST(Draw2DPicture, DiscFillsItsBoxWithTheParticlePen)
{
    // Diameter 40 at picture point (200, 240): box (180, 220, 220, 260), pen
    // 1 pixel. Diameter 120: box (140, 180, 260, 300), pen 2 pixels.
    struct Case { float d; bool black; QRect box; int pen; };
    // QRect stores a size, so right() is 180 + 40 - 1 = 219, the last pixel inside the box whose
    // edge is at 220. The pens here and in the next test fit the diameter divided by 50, cut to
    // whole pixels and at least 1: 40 gives 1 and 120 gives 2.
    const Case cases[] = {
        {40, false, QRect(180, 220, 40, 40), 1},
        {40, true, QRect(180, 220, 40, 40), 1},
        {120, true, QRect(140, 180, 120, 120), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d << " black " << c.black);
        CScene scene;
        scene.info.m_bBlackEdge = c.black;
        scene.AddParticle(200, 240, c.d, kRed);
        const QImage picture = scene.Draw();
        // Without black edges the outline is still drawn, in the particle's own colour, so it
        // cannot be told from the fill.
        const ColorRef edge = c.black ? kBlack : kRed;

        // The extent is the box, within one pixel at each edge (the edges of
        // an ellipse are rasterised freely).
        const QRect extent = ExtentOf(picture, kBack);
        EXPECT_LE(std::abs(extent.left() - c.box.left()), 1);
        EXPECT_LE(std::abs(extent.top() - c.box.top()), 1);
        EXPECT_LE(std::abs(extent.right() - c.box.right()), 1);
        EXPECT_LE(std::abs(extent.bottom() - c.box.bottom()), 1);

        // The probes keep five pixels away from the box edges, on the row or column through the
        // centre, which clears both the pen and the one-pixel tolerance.
        EXPECT_EQ(PixelAt(picture, 200, 240), kRed);
        EXPECT_EQ(PixelAt(picture, c.box.left() + 5, 240), kRed);
        EXPECT_EQ(PixelAt(picture, 200, c.box.bottom() - 5), kRed);
        EXPECT_EQ(PixelAt(picture, c.box.left() - 5, 240), kBack);
        EXPECT_EQ(PixelAt(picture, c.box.right() + 5, 240), kBack);
        EXPECT_EQ(PixelAt(picture, 200, c.box.top() - 5), kBack);
        EXPECT_EQ(PixelAt(picture, 200, c.box.bottom() + 5), kBack);
        // The box's corners are outside the ellipse.
        EXPECT_EQ(PixelAt(picture, c.box.left() + 2, c.box.top() + 2), kBack);

        // The outline: the pen's width of edge colour where the disc starts.
        EXPECT_EQ(PixelAt(picture, 200, extent.top()), edge);
        if (c.black) {
            // The run starts at the measured extent, not at the box, because the outline may begin
            // one pixel to either side of it.
            int run = 0;
            while (PixelAt(picture, extent.left() + run, 240) == kBlack)
                ++run;
            EXPECT_EQ(run, c.pen);
            EXPECT_EQ(PixelAt(picture, extent.left() + run, 240), kRed);
        }
    }
}

TEST(Draw2DPicture, DiscsLargerThanThePicture)
{
    // Picture 400 x 320, black edges. Each case: a disc, and pixels that
    // show its fill, its outline or the background.
    struct Case {
        const char* name;
        double x, y;
        float d;
        std::vector<QPoint> fill, edge, back;
    };
    // In "fill and pen" the centre is at x = -48800, so the pen begins at -48800 + 49000 = 200: on
    // row 160, x = 150 would be fill and 300 is outline. In "outline across the picture" the pen
    // is centred on x = 300 and covers 250 to 350, which puts the probes 240, 260, 340 and 360 on
    // either side of its edges. In "box over the corner" the box reaches (100, 100), but (0, 0) is
    // about 566 from the centre and the disc with half its pen reaches 510.
    const Case cases[] = {
        // Pen 2000 pixels: the picture lies inside, frame included.
        {"covers the picture", 200, 160, 1e5f, {{0, 0}, {399, 319}, {200, 160}}, {}, {}},
        {"pen over the picture", 300 - 5e4, 160, 1e5f, {}, {{0, 0}, {290, 160}, {399, 319}}, {}},
        // The pen covers 49000 ... 51000 pixels from the centre.
        {"fill and pen", 400 - 49200, 160, 1e5f, {{0, 160}, {150, 10}}, {{300, 160}, {390, 310}}, {}},
        // Box right edge at x = 300, pen 100 pixels.
        {"outline across the picture", 300 - 2500, 160, 5000, {{0, 0}, {240, 160}},
         {{260, 160}, {300, 160}, {340, 160}}, {{360, 160}, {390, 310}}},
        // Pen 20 pixels.
        {"box over the corner, disc beside it", -400, -400, 1000, {}, {}, {{1, 1}, {50, 50}, {99, 2}}},
        {"disc over the corner", -300, -300, 1000, {{0, 0}, {30, 30}}, {{50, 50}}, {{200, 160}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScene scene;
        scene.info.m_bBlackEdge = true;
        scene.AddParticle(c.x, c.y, c.d, kRed);
        const QImage picture = scene.Draw();
        // Some cases expect red at (0, 0) and (399, 319), which are frame pixels, so discs have to
        // be painted after the frame.
        for (const QPoint& p : c.fill)
            EXPECT_EQ(PixelAt(picture, p.x(), p.y()), kRed) << p.x() << ", " << p.y();
        for (const QPoint& p : c.edge)
            EXPECT_EQ(PixelAt(picture, p.x(), p.y()), kBlack) << p.x() << ", " << p.y();
        for (const QPoint& p : c.back)
            EXPECT_EQ(PixelAt(picture, p.x(), p.y()), kBack) << p.x() << ", " << p.y();
    }
}

TEST(Draw2DPicture, RingShowsTheBackgroundInsideInTheParticleColour)
{
    // The ring is in the particle's colour even with black edges, and is
    // drawn also when forces are shown.
    struct Case { int forceKind; int width; };
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{0, 3}, Case{3, 5}}) {
        SCOPED_TRACE(testing::Message() << "force kind " << c.forceKind << " width " << c.width);
        CScene scene;
        scene.info.m_bShowOutline = true;
        scene.info.m_bBlackEdge = true;
        scene.info.m_nOutlineWidth = c.width;
        scene.info.m_nForceKind = c.forceKind;
        scene.AddParticle(200, 240, 40, kRed);
        const QImage picture = scene.Draw();

        // The background at the centre shows that the ring replaces the filled disc and is not
        // drawn on top of it.
        EXPECT_EQ(PixelAt(picture, 200, 240), kBack);
        EXPECT_EQ(PixelAt(picture, 190, 240), kBack);
        EXPECT_EQ(PixelAt(picture, 180, 240), kRed);
        EXPECT_EQ(PixelAt(picture, 200, 220), kRed);
        // The pen is centred on the box edge at x = 180, so the run through that pixel is the pen
        // width; rasterising may add one pixel.
        const int run = RunAcross(picture, 180, 240, kRed);
        EXPECT_GE(run, c.width);
        EXPECT_LE(run, c.width + 1);
        // The row crosses both sides of the ring, from 170 to 229, so a black edge on either side
        // would be found.
        for (int x = 170; x < 230; ++x)
            EXPECT_NE(PixelAt(picture, x, 240), kBlack) << x;
    }
}

TEST(Draw2DPicture, RadiusLineInsteadOfTheDisc)
{
    // Diameter 41 at (200.6, 240.6): h = 20, the line starts at (200, 240)
    // and covers the pixels up to its end point, both included. Ends less
    // than 3 pixels off the horizontal or vertical through the centre snap
    // onto it.
    struct Case { double angle; QPoint end; };
    const double pi = std::numbers::pi;
    // Picture y grows downwards, so the end is (x + h cos, y - h sin) and positive angles point
    // up. For 0.1 that is 200.6 + 19.9 = 220.5 and 240.6 - 2.0 = 238.6, cut to (220, 238). Row 238
    // is 2 off the centre row 240, less than 3, so the end moves to (220, 240).
    const Case cases[] = {
        {0.0, QPoint(220, 240)},          // (220.6, 240.6)
        {0.1, QPoint(220, 240)},          // (220.5, 238.6): ey snaps to 240
        {-0.1, QPoint(220, 240)},         // (220.5, 242.6)
        {pi / 2, QPoint(200, 220)},       // up
        {pi / 2 + 0.1, QPoint(200, 220)}, // (198.6, 220.7): ex snaps to 200
        {pi, QPoint(180, 240)},
        {-pi / 2, QPoint(200, 260)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle);
        CScene scene;
        scene.info.m_bShowRotation = true;
        scene.AddParticle(200.6, 240.6, 41, kRed).m_fAngle = static_cast<float>(c.angle);
        const QImage picture = scene.Draw();

        const QPoint start(200, 240);
        // Takes the sign of each difference, giving one pixel towards the end point: (180, 240)
        // gives (-1, 0).
        const QPoint step((c.end.x() > 200) - (c.end.x() < 200), (c.end.y() > 240) - (c.end.y() < 240));
        EXPECT_EQ(ExtentOf(picture, kBack),
                  QRect(QPoint(std::min(start.x(), c.end.x()), std::min(start.y(), c.end.y())),
                        QPoint(std::max(start.x(), c.end.x()), std::max(start.y(), c.end.y()))));
        // Running to c.end + step includes the end pixel. The walk meets that point only because
        // every end in the table lies on an axis through the start; a slanted end could be stepped
        // past without stopping.
        for (QPoint p = start; p != c.end + step; p += step)
            EXPECT_EQ(PixelAt(picture, p.x(), p.y()), kRed) << p.x() << ", " << p.y();
    }
}

TEST(Draw2DPicture, RadiusLineOffTheAxesIsNotSnapped)
{
    CScene scene;
    scene.info.m_bShowRotation = true;
    scene.info.m_bBlackEdge = true;
    // 200 + 20 cos 0.2 = 219.6 and 240 - 20 sin 0.2 = 236.03. Row 236 is 4 off the centre row, so
    // the line keeps its slope.
    scene.AddParticle(200, 240, 41, kRed).m_fAngle = 0.2f;   // end (219, 236)
    const QImage picture = scene.Draw();
    const QRect extent = ExtentOf(picture, kBack);
    EXPECT_GE(extent.top(), 236);
    EXPECT_LE(extent.top(), 237);
    EXPECT_EQ(extent.bottom(), 240);
    EXPECT_EQ(extent.left(), 200);
    // With black edges on, the radius line is black, unlike the ring, which keeps the particle's
    // colour.
    EXPECT_EQ(PixelAt(picture, 200, 240), kBlack);

    // Three pixels off is not less than three: (197.6, 220.1) stays.
    scene.info.m_arrSteps[0]->m_listParticles[0].m_fAngle = static_cast<float>(std::numbers::pi / 2 + 0.12);
    // The distance is taken between whole pixels: 197.6 is cut to 197, which is 3 from 200.
    // Comparing 197.6 itself would give 2.4 and snap the line.
    EXPECT_EQ(ExtentOf(scene.Draw(), kBack), QRect(QPoint(197, 220), QPoint(200, 240)));
}

TEST(Draw2DPicture, DotIsFilledWithABlackOutline)
{
    CScene scene;
    scene.info.m_bShowDot = true;
    scene.info.m_nDotRadius = 4;
    scene.info.m_nForceKind = 2;   // no disc under the dot
    scene.AddParticle(200, 240, 40, kRed);
    const QImage picture = scene.Draw();
    EXPECT_EQ(PixelAt(picture, 200, 240), kRed);
    // The box ends at 204 and 244 exclusive, so the last pixels expected are 203 and 243.
    const QRect extent = ExtentOf(picture, kBack);   // box (196, 236, 204, 244)
    EXPECT_LE(std::abs(extent.left() - 196), 1);
    EXPECT_LE(std::abs(extent.right() - 203), 1);
    EXPECT_LE(std::abs(extent.top() - 236), 1);
    EXPECT_LE(std::abs(extent.bottom() - 243), 1);
    EXPECT_EQ(PixelAt(picture, 200, extent.top()), kBlack);
    EXPECT_EQ(PixelAt(picture, extent.left(), 240), kBlack);
}

TEST(Draw2DPicture, LegendRangeFollowsTheColourMode)
{
    struct Case { int mode; int forceKind; bool outline; bool particles; double lo, hi; };
    // Modes 1, 2 and 7 have a range to show; the other modes give 0 and 0. The range is also 0 and
    // 0 when no particle is visited, whatever the mode, as the three rows after Part show
    // together: rings under forces visit particles and bring the range back.
    const Case cases[] = {
        {1, 0, false, true, 0.5, 7.5},   // Speed
        {2, 0, false, true, 2, 30},      // Diameter
        {3, 0, false, true, 0, 0},
        {4, 0, false, true, 0, 0},
        {5, 0, false, true, 0, 0},
        {6, 0, false, true, 0, 0},
        {7, 0, false, true, 1, 4},       // Part
        {1, 1, false, true, 0, 0},       // forces without C, O, R: no particle visited
        {2, 1, true, true, 2, 30},       // forces with rings
        {1, 0, false, false, 0, 0},      // a step without particles
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " force " << c.forceKind);
        CScene scene;
        // The three ranges share no value, so a legend taken from the wrong pair cannot pass.
        scene.info.m_fSpeedMin = 0.5f;
        scene.info.m_fSpeedMax = 7.5f;
        scene.info.m_fDiameterMin = 2;
        scene.info.m_fDiameterMax = 30;
        scene.info.m_nPartMin = 1;
        scene.info.m_nPartMax = 4;
        scene.info.m_nColorMode = c.mode;
        scene.info.m_nForceKind = c.forceKind;
        scene.info.m_bShowOutline = c.outline;
        if (c.particles)
            scene.AddParticle(100, 100, 10, kRed);
        // Starts from values no case expects, so a legend that was not written at all fails too.
        scene.legend = {-1, -1};
        scene.Draw();
        EXPECT_EQ(scene.legend.dMin, c.lo);
        EXPECT_EQ(scene.legend.dMax, c.hi);
    }
}

TEST(Draw2DPicture, ParticleColourFollowsTheColourMode)
{
    CScene scene;
    // The reference stays in use below for the expected colours, so no other particle is added to
    // this scene.
    C2DBallInfo& p = scene.AddParticle(200, 240, 40, kRed);
    p.m_crSpeed = RGB(1, 2, 3);
    p.m_crDiameter = RGB(4, 5, 6);
    p.m_crX = RGB(7, 7, 7);
    p.m_crY = RGB(8, 8, 8);
    p.m_crCoord = RGB(9, 10, 122);
    p.m_crPart = RGB(11, 12, 13);
    scene.info.m_crConstant = RGB(128, 64, 64);
    // Ordered by mode, so mode m is at m - 1. Every entry differs from the others and from kRed,
    // which makes any mix-up visible.
    const ColorRef expected[] = {p.m_crSpeed, p.m_crDiameter, scene.info.m_crConstant,
                                 p.m_crX, p.m_crY, p.m_crCoord, p.m_crPart};
    for (int mode = 1; mode <= 7; ++mode) {
        scene.info.m_nColorMode = mode;
        EXPECT_EQ(PixelAt(scene.Draw(), 200, 240), expected[mode - 1]) << mode;
    }
}

TEST(Draw2DPicture, ForceLineWidth)
{
    // A vertical contact line from b (150, 50) to a (150, 250); forces range
    // 10 ... 30 except where the range is empty.
    struct Case { bool scale; double width, widthScale; float force, lo, hi; int pixels; };
    // The scaled rows fit width * (1 + widthScale * t), where t is the place of the force in its
    // range. For force 20 in 10 ... 30, t = 0.5 and 2 * (1 + 1 * 0.5) = 3. The result is cut to
    // whole pixels, 7.9 to 7, and is at least 1, so 0.2 still draws a line.
    const Case cases[] = {
        {false, 0.2, 0, 30, 10, 30, 1},   // the initial 0.2: one pixel
        {true, 0.2, 1, 30, 10, 30, 1},
        {false, 2, 1, 30, 10, 30, 2},     // "A" off: the force does not count
        {true, 2, 0, 30, 10, 30, 2},
        {true, 2, 1, 30, 10, 30, 4},      // top of the range
        {true, 2, 1, 10, 10, 30, 2},      // bottom of the range
        {true, 2, 1, 20, 10, 30, 3},
        {true, 2, 1, 11, 10, 10, 4},      // empty range counts as 1.0
        {false, 7.9, 0, 0, 0, 0, 7},
    };
    // Kinds 1, 2 and 3 show FN, FT and F. Each has limits of its own, so all three pairs are set
    // below and the table must hold for every kind.
    for (int kind = 1; kind <= 3; ++kind) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " width " << c.width << " scale "
                                            << c.widthScale << " force " << c.force);
            CScene scene;
            scene.AddParticle(150, 250, 10, kRed);
            scene.AddParticle(150, 50, 10, kRed);
            scene.AddContact(0, 1, 2, QPointF(150, 250), QPointF(150, 50), c.force);
            scene.info.m_nForceKind = kind;
            scene.info.m_bScaleForceWidth = c.scale;
            scene.info.m_dForceWidth = c.width;
            scene.info.m_dForceWidthScale = c.widthScale;
            scene.info.m_fMinFN = scene.info.m_fMinFT = scene.info.m_fMinF = c.lo;
            scene.info.m_fMaxFN = scene.info.m_fMaxFT = scene.info.m_fMaxF = c.hi;
            const QImage picture = scene.Draw();
            // The width is measured half way along the line; the two probes after it, 10 pixels
            // from either end, show that the line spans the contact.
            EXPECT_EQ(RunAcross(picture, 150, 150, kForce), c.pixels);
            EXPECT_EQ(PixelAt(picture, 150, 60), kForce);
            EXPECT_EQ(PixelAt(picture, 150, 240), kForce);
        }
    }
}

TEST(Draw2DPicture, ForceLinesUseTheColourOfTheForceShown)
{
    CScene scene;
    scene.AddParticle(100, 100, 10, kRed);
    scene.AddParticle(300, 100, 10, kRed);
    C2DForceInfo& q = scene.AddContact(0, 1, 2, QPointF(100, 100), QPointF(300, 100));
    q.m_crFN = RGB(10, 0, 0);
    q.m_crFT = RGB(0, 20, 0);
    q.m_crF = RGB(0, 0, 30);
    // Ordered by force kind, so kind k is at k - 1.
    const ColorRef expected[] = {q.m_crFN, q.m_crFT, q.m_crF};
    for (int kind = 1; kind <= 3; ++kind) {
        scene.info.m_nForceKind = kind;
        const QImage picture = scene.Draw();
        EXPECT_EQ(PixelAt(picture, 200, 100), expected[kind - 1]) << kind;
        // No particle is drawn under forces without "C", "O" or "R".
        EXPECT_EQ(PixelAt(picture, 100, 110), kBack);
    }
}

TEST(Draw2DPicture, StepWithoutForceListDrawsTheRest)
{
    CScene scene;
    scene.AddStep();
    scene.info.m_nForceKind = 1;
    scene.info.m_bShowOutline = true;
    // Both steps get the same particles, so the contact line is the only thing in which the two
    // pictures should differ.
    for (std::size_t k = 0; k < 2; ++k) {
        scene.AddParticle(100, 100, 20, kRed, k);
        scene.AddParticle(300, 100, 20, kRed, k);
    }
    scene.AddContact(0, 1, 2, QPointF(100, 100), QPointF(300, 100));   // for step 0 only
    scene.info.m_arrStaticShapes.push_back(CScene::Line(scene, QPointF(50, 200), QPointF(350, 200)));

    const QImage first = scene.Draw(0);
    EXPECT_EQ(PixelAt(first, 200, 100), kForce);
    // Step 1 lies past the end of the force array, which has one entry here. Only the line may be
    // lacking; rings and boundaries are still drawn.
    const QImage second = scene.Draw(1);
    EXPECT_EQ(PixelAt(second, 200, 100), kBack);
    EXPECT_EQ(PixelAt(second, 90, 100), kRed);            // the ring
    EXPECT_EQ(PixelAt(second, 200, 200), RGB(255, 255, 255));   // the boundary

    // A missing list in the middle of the array is no list either.
    scene.info.m_arrForceSteps.push_back(nullptr);
    // Both entries are null now while the array is long enough for step 0, so checking its size is
    // not sufficient and the pointer has to be tested as well.
    scene.info.m_arrForceSteps[0].reset();
    EXPECT_EQ(PixelAt(scene.Draw(0), 200, 100), kBack);
}

TEST(Draw2DPicture, ContactsWithoutBothParticlesAreNotDrawn)
{
    // Two particles; each contact's end points are set where a drawn line
    // would show.
    struct Case { int ia, ib; bool drawn; };
    // Particle numbers run from 1 to 2 here, in either order, so 0 and 3 are the first ones
    // outside. The extreme values matter because turning a number into an index by subtracting 1
    // would overflow an int at its minimum.
    const Case cases[] = {{1, 2, true}, {2, 1, true}, {0, 1, false}, {1, 0, false}, {3, 1, false},
                          {1, 3, false}, {-1, 2, false}, {2, std::numeric_limits<int>::min(), false},
                          {std::numeric_limits<int>::max(), 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ia " << c.ia << " ib " << c.ib);
        CScene scene;
        scene.info.m_nForceKind = 3;
        scene.AddParticle(100, 100, 10, kRed);
        scene.AddParticle(300, 100, 10, kRed);
        // A valid contact on row 50 proves that force lines are drawn at all; without it a blank
        // row 200 could also mean that nothing was drawn.
        scene.AddContact(0, 1, 2, QPointF(100, 50), QPointF(300, 50));   // a drawn one
        scene.AddContact(0, c.ia, c.ib, QPointF(100, 200), QPointF(300, 200));
        const QImage picture = scene.Draw();
        EXPECT_EQ(PixelAt(picture, 200, 50), kForce);
        EXPECT_EQ(PixelAt(picture, 200, 200), c.drawn ? kForce : kBack);
    }
}

TEST(Draw2DPicture, BoundariesAreDrawnOverParticlesAndForces)
{
    CScene scene;
    scene.info.m_crBoundary = kBlue;
    // Nine pixels centred on row 240 cover rows 236 to 244, so 244 is the last blue row and row
    // 250 shows the disc again.
    scene.info.m_nBoundaryWidth = 9;
    scene.AddParticle(200, 240, 40, kRed);
    scene.AddParticle(200, 100, 10, kRed);
    scene.AddContact(0, 1, 2, QPointF(200, 240), QPointF(200, 100));
    scene.info.m_arrStaticShapes.push_back(CScene::Line(scene, QPointF(150, 240), QPointF(250, 240)));
    // A dynamic boundary across the force line, one of another kind, and a
    // line short of its parameters: the last two draw nothing.
    C2DBallInfoList& step = *scene.info.m_arrSteps[0];
    step.m_arrDynamicShapes.push_back(CScene::Line(scene, QPointF(150, 160), QPointF(250, 160)));
    // This shape gets no kind but full parameters, and the next has a kind but one parameter too
    // few, so each fails for a single reason.
    step.m_arrDynamicShapes.push_back(std::make_unique<C2DShape>());
    step.m_arrDynamicShapes.back()->m_arrParams = {0, 0, 400, 320};
    step.m_arrDynamicShapes.push_back(CScene::Line(scene, QPointF(0, 0), QPointF(400, 320)));
    step.m_arrDynamicShapes.back()->m_arrParams.pop_back();
    // The count is a field of its own and includes the two shapes that draw nothing.
    step.m_nDynamicShapeCount = 3;

    // Drawn first with the force kind left alone, so the disc is there for the boundary to cover.
    QImage picture = scene.Draw();
    EXPECT_EQ(PixelAt(picture, 200, 240), kBlue);
    EXPECT_EQ(PixelAt(picture, 200, 244), kBlue);   // 9 pixels wide
    EXPECT_EQ(PixelAt(picture, 200, 250), kRed);
    EXPECT_EQ(PixelAt(picture, 300, 240), kBack);
    // Both unusable shapes would run from corner to corner, and that diagonal passes through (10,
    // 10 * 320 / 400) = (10, 8).
    EXPECT_EQ(PixelAt(picture, 10, 8), kBack);      // not on the diagonal of the others

    scene.info.m_nForceKind = 1;
    picture = scene.Draw();
    EXPECT_EQ(PixelAt(picture, 200, 160), kBlue);
    // Row 180 is clear of the dynamic boundary on rows 156 to 164, so the force line shows beside
    // it, while at row 160 the boundary lies on top.
    EXPECT_EQ(PixelAt(picture, 200, 180), kForce);

    scene.info.m_bShowBoundary = false;
    picture = scene.Draw();
    // With boundaries off, the force line comes through at the same pixel, so it had been covered
    // there and not left out.
    EXPECT_EQ(PixelAt(picture, 200, 160), kForce);
    EXPECT_EQ(PixelAt(picture, 170, 240), kBack);
}

TEST(Draw2DPicture, HostileValuesAreDrawnSafely)
{
    // Each case changes a store with one disc at (200, 240) and says whether
    // that disc still shows and whether the picture is then all one colour.
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr int kMaxInt = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures. They can still use kInf,
        // kNaN and kMaxInt because these are compile-time constants.
        void (*change)(CScene&);
        bool discShown;
    };
    const Case cases[] = {
        {"NaN position", [](CScene& s) { s.AddParticle(200, 100, 40, kRed).m_fX = kNaN; }, true},
        {"infinite position", [](CScene& s) { s.AddParticle(200, 100, 40, kRed).m_fY = -kInf; }, true},
        {"infinite diameter", [](CScene& s) { s.AddParticle(200, 100, kInf, kRed); }, true},
        {"NaN diameter", [](CScene& s) { s.AddParticle(200, 100, kNaN, kRed); }, true},
        {"huge diameter", [](CScene& s) { s.AddParticle(200, 100, 3e38f, kRed); }, true},
        {"far particle", [](CScene& s) { s.AddParticle(1e9, -1e9, 1e9f, kRed); }, true},
        {"negative diameter", [](CScene& s) { s.AddParticle(100, 100, -30, kRed); }, true},
        {"rings, huge ring pen",
         [](CScene& s) {
             // The widest pen an int can hold meets a ring that is itself far larger than the
             // picture, so neither size may be passed on unlimited.
             s.info.m_bShowOutline = true;
             s.info.m_nOutlineWidth = kMaxInt;
             s.AddParticle(100, 100, 3e7f, kRed);
         },
         false},
        {"rotation, NaN and infinite angles",
         [](CScene& s) {
             // The cosine and sine of NaN or infinity are NaN, and converting NaN to an int is
             // undefined in C++. The third particle has a usable angle but an end point far beyond
             // the int range.
             s.info.m_bShowRotation = true;
             s.AddParticle(100, 100, 40, kRed).m_fAngle = kNaN;
             s.AddParticle(120, 100, 40, kRed).m_fAngle = kInf;
             s.AddParticle(140, 100, 1e20f, kRed).m_fAngle = 1;
         },
         false},
        {"huge dot radius",
         [](CScene& s) {
             s.info.m_bShowDot = true;
             s.info.m_nDotRadius = kMaxInt;
         },
         true},
        {"huge boundary pen and coordinates",
         [](CScene& s) {
             // The disc must survive this pen, so none of the three lines may reach it: two have
             // coordinates that are absurdly large or NaN, and the third is finite but ten million
             // pixels to the left, too far for a capped pen.
             s.info.m_nBoundaryWidth = kMaxInt;
             s.info.m_arrStaticShapes.push_back(CScene::Line(s, QPointF(-1e300, 5), QPointF(1e300, 5)));
             s.info.m_arrStaticShapes.push_back(CScene::Line(s, QPointF(0, 5), QPointF(qQNaN(), 5)));
             s.info.m_arrStaticShapes.push_back(CScene::Line(s, QPointF(-1e7, -1e7), QPointF(-1e7, 1e7)));
         },
         true},
        {"huge force pens",
         [](CScene& s) {
             // Base width, scale and force are each beyond any sensible pen, so the limit has to
             // hold after they are combined. The contacts go from an infinite end point to merely
             // very long lines of 1e8 and 1e6.
             s.info.m_nForceKind = 1;
             s.info.m_bShowOutline = true;
             s.info.m_bScaleForceWidth = true;
             s.info.m_dForceWidth = 1e300;
             s.info.m_dForceWidthScale = std::numeric_limits<double>::infinity();
             s.info.m_fMaxFN = 1;
             s.AddParticle(100, 100, 10, kRed);
             s.AddContact(0, 1, 2, QPointF(100, 100), QPointF(kInf, 100), 1);
             s.AddContact(0, 2, 1, QPointF(-1e8, 100), QPointF(1e8, 100), 1e30f);
             s.AddContact(0, 2, 1, QPointF(-1e6, 100), QPointF(1e6, 100), 1e30f);
         },
         false},
        {"NaN force range and values",
         [](CScene& s) {
             s.info.m_nForceKind = 2;
             s.info.m_bShowOutline = true;
             s.info.m_bScaleForceWidth = true;
             s.info.m_dForceWidth = 3;
             s.info.m_dForceWidthScale = 2;
             // Comparisons with NaN are false, so a test such as "maximum above minimum" or a
             // simple clamp can let it through to the pen width.
             s.info.m_fMinFT = kNaN;
             s.info.m_fMaxFT = kInf;
             s.AddParticle(100, 100, 10, kRed);
             s.AddContact(0, 1, 2, QPointF(100, 100), QPointF(300, 100), kNaN);
             s.AddContact(0, 1, 2, QPointF(100, 100), QPointF(kNaN, 100), kInf);
         },
         false},
        {"unknown colour mode and force kind",
         [](CScene& s) {
             s.info.m_nColorMode = -5;
             s.info.m_nForceKind = 99;
             s.info.m_bShowDot = true;
             // Contact of particle 1 with itself: both numbers exist, so it is the unknown force
             // kind that is put to the test, not the particle check.
             s.AddContact(0, 1, 1, QPointF(10, 10), QPointF(300, 300));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScene scene;
        // Blue sets this disc apart from the red particles the cases add, so the check below
        // cannot be met by one of those.
        scene.AddParticle(200, 240, 40, kBlue);
        c.change(scene);
        const QImage picture = scene.Draw();
        ASSERT_EQ(picture.size(), QSize(400, 320));
        // False means that the pixel is not checked, not that the disc must be gone. Those cases
        // use rings, radius lines or forces, and what remains to check is that drawing returns
        // true with a picture of the full size.
        if (c.discShown) {
            EXPECT_EQ(PixelAt(picture, 200, 240), kBlue);
        }
    }
}

TEST(Draw2DPicture, HostileValuesDrawWhatTheyMean)
{
    // Pens are capped, not dropped: a boundary with a huge pen across the
    // picture covers all of it; particles with no finite place draw nothing.
    {
        CScene scene;
        scene.AddParticle(200, 240, 40, kRed);
        scene.info.m_nBoundaryWidth = std::numeric_limits<int>::max();
        scene.info.m_arrStaticShapes.push_back(CScene::Line(scene, QPointF(0, 160), QPointF(400, 160)));
        const QImage picture = scene.Draw();
        // A line along row 160 turns every pixel inside the frame white, the boundary colour this
        // store starts with, so the disc is covered as well.
        EXPECT_TRUE(ExtentOf(picture, RGB(255, 255, 255)).isNull());
    }
    {
        // Only the dot of the particle of infinite diameter has a place.
        CScene scene;
        // Dot, ring and radius line are all on, so each has to decide for itself whether it has a
        // finite place. The dot does not depend on the diameter; the other two do.
        scene.info.m_bShowDot = true;
        scene.info.m_bShowOutline = true;
        scene.info.m_bShowRotation = true;
        scene.AddParticle(200, 100, 40, kRed).m_fX = std::numeric_limits<float>::quiet_NaN();
        scene.AddParticle(200, 240, std::numeric_limits<float>::infinity(), kRed);
        const QRect extent = ExtentOf(scene.Draw(), kBack);
        EXPECT_TRUE(extent.contains(200, 240));
        // The narrow extent shows that no ring or line was drawn for the infinite diameter and
        // nothing at all for the particle at NaN.
        EXPECT_LE(extent.width(), 3);
        EXPECT_LE(extent.height(), 3);
    }
}

TEST(Draw2DPicture, EmptyAndHugeDomains)
{
    CScene empty(0, 300);
    empty.info.m_fSpeedMax = 5;
    empty.AddParticle(10, 10, 5, kRed);
    QImage picture(3, 3, QImage::Format_RGB32);
    // A domain without width is no failure: the call returns true, replaces the 3 x 3 picture with
    // a null one and still fills in the legend.
    EXPECT_TRUE(Draw2DPicture(empty.info, 0, picture, empty.legend));
    EXPECT_TRUE(picture.isNull());
    EXPECT_EQ(empty.legend.dMax, empty.info.m_fSpeedMax);

    CScene inverted;
    // A right edge 100 left of the left one counts as width 0 and gives a null picture in the same
    // way.
    inverted.info.m_nRight = inverted.info.m_nLeft - 100;
    EXPECT_TRUE(inverted.Draw().isNull());

    // A domain far too large for a picture is cut at its right and bottom.
    CScene huge;
    // The width from the lowest to the highest int is about 4.29e9, beyond what an int can hold.
    huge.info.m_nLeft = std::numeric_limits<int>::min();
    huge.info.m_nRight = std::numeric_limits<int>::max();
    huge.info.m_nTop = 0;
    huge.info.m_nBottom = 200;
    // Cutting at the right and bottom leaves the top-left corner in place, so a line starting at
    // picture x = 0 is still found in the middle column of the cut picture.
    huge.info.m_arrStaticShapes.push_back(CScene::Line(huge, QPointF(0, 100), QPointF(1e7, 100)));
    const QImage cut = huge.Draw();
    EXPECT_EQ(cut.size(), QSize(kMaxPictureSide, 200));
    EXPECT_EQ(PixelAt(cut, kMaxPictureSide / 2, 100), RGB(255, 255, 255));
}
