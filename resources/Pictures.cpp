// Every picture of the user interface, drawn here. The toolbar images are
// pixel-exact (no antialiasing), so that they stay crisp at 16 x 15; the
// icons, the splash and the logos are small scenes of discs in a box, the
// program's subject. The disc patterns come from a fixed sequence, so every
// picture is the same each time it is drawn (the splash title takes the
// installed sans-serif font).
#include "resources/Resources.h"

#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPointF>
#include <QRectF>

#include <array>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/Color.h"
#include "common/ColorRamp.h"

namespace {

// ---------------------------------------------------------------- helpers

QColor ToQColor(ColorRef c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A small linear congruential generator, so that the "random" placement of
// the discs is the same on every platform and library.
class CPattern
{
public:
    explicit CPattern(std::uint32_t seed) : m_nState(seed) {}
    // A value in [0, 1).
    double Next()
    {
        m_nState = m_nState * 1664525u + 1013904223u;
        return static_cast<double>(m_nState >> 8) / 16777216.0;
    }

private:
    std::uint32_t m_nState;
};

void FillPixels(QImage& img, int x, int y, int w, int h, QRgb colour)
{
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            if (img.valid(xx, yy))
                img.setPixel(xx, yy, colour);
}

// A solid triangle whose flat side is the column `baseX` (rows centre-5 to
// centre+5) and whose tip lies `dir` * 5 columns away; dir = +1 points right.
void FillTriangle(QImage& img, int baseX, int centreY, int dir, QRgb colour)
{
    for (int i = 0; i <= 5; ++i)
    {
        const int half = 5 - i;
        FillPixels(img, baseX + dir * i, centreY - half, 1, 2 * half + 1, colour);
    }
}

// ---------------------------------------------------------- toolbar images

constexpr QRgb kInk = 0xFF000000;         // opaque black
constexpr QRgb kRed = 0xFFFF0000;         // opaque pure red
constexpr QRgb kDarkRed = 0xFF800000;
constexpr QRgb kNavy = 0xFF000080;
constexpr QRgb kSilver = 0xFFC0C0C0;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kGrey = 0xFF808080;

QImage BlankButton()
{
    QImage img(kToolbarImageWidth, kToolbarImageHeight, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

void DrawDiskette(QImage& img)
{
    // Body with the cut corner at the top right.
    FillPixels(img, 1, 1, 14, 13, kNavy);
    img.setPixel(14, 1, qRgba(0, 0, 0, 0));
    // Metal shutter with its slot.
    FillPixels(img, 4, 1, 8, 5, kSilver);
    FillPixels(img, 9, 2, 2, 3, kNavy);
    // Label with two written lines.
    FillPixels(img, 3, 8, 10, 6, kWhite);
    FillPixels(img, 4, 9, 8, 1, kGrey);
    FillPixels(img, 4, 11, 8, 1, kGrey);
}

void DrawRecordDot(QImage& img)
{
    // A disc of radius 5 around (7.5, 7), rimmed in dark red.
    for (int y = 0; y < kToolbarImageHeight; ++y)
        for (int x = 0; x < kToolbarImageWidth; ++x)
        {
            const double dx = x - 7.5, dy = y - 7.0;
            const double r2 = dx * dx + dy * dy;
            if (r2 <= 4.3 * 4.3)
                img.setPixel(x, y, kRed);
            else if (r2 <= 5.4 * 5.4)
                img.setPixel(x, y, kDarkRed);
        }
}

void DrawLetterR(QImage& img)
{
    static constexpr std::array<const char*, kToolbarImageHeight> kRows = {
        "................",
        "................",
        "...########.....",
        "...#########....",
        "...##.....###...",
        "...##......##...",
        "...##......##...",
        "...##.....###...",
        "...#########....",
        "...########.....",
        "...##....###....",
        "...##.....###...",
        "...##......###..",
        "...##.......##..",
        "................",
    };
    for (int y = 0; y < kToolbarImageHeight; ++y)
        for (int x = 0; x < kToolbarImageWidth; ++x)
            if (kRows[y][x] == '#')
                img.setPixel(x, y, kInk);
}

constexpr std::array<EToolbarButton, 7> kStrip2D = {
    EToolbarButton::kPlay,  EToolbarButton::kStop,        EToolbarButton::kStepBack,
    EToolbarButton::kPause, EToolbarButton::kStepForward, EToolbarButton::kSaveBitmap,
    EToolbarButton::kRecord,
};
constexpr std::array<EToolbarButton, 8> kStrip3D = {
    EToolbarButton::kPlay,       EToolbarButton::kStop,        EToolbarButton::kStepBack,
    EToolbarButton::kPause,      EToolbarButton::kStepForward, EToolbarButton::kSaveBitmap,
    EToolbarButton::kRecord,     EToolbarButton::kRotate,
};

template <std::size_t N>
QImage MakeStrip(const std::array<EToolbarButton, N>& buttons)
{
    QImage strip(static_cast<int>(N) * kToolbarImageWidth, kToolbarImageHeight, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (std::size_t i = 0; i < N; ++i)
        p.drawImage(static_cast<int>(i) * kToolbarImageWidth, 0, ToolbarImage(buttons[i]));
    p.end();
    return strip;
}

// ------------------------------------------------------- discs in a box

struct CDiscBoxStyle
{
    QColor background;
    QColor frame;
    bool rampColours;   // discs coloured by height with the particle ramp
    QColor constant;    // otherwise this colour
};

// A box of side `size` with three rows of discs settled at its bottom,
// packed hexagonally: 4 - 3 - 4 discs at 32 pixels, 3 - 2 - 3 at 16.
QImage DiscBox(int size, const CDiscBoxStyle& style)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);

    const double wall = size >= 32 ? 2.0 : 1.0;
    const QRectF outer(0.5 * wall, 0.5 * wall, size - wall, size - wall);
    p.setPen(Qt::NoPen);
    p.setBrush(style.background);
    p.drawRect(outer);

    const int columns = size >= 32 ? 4 : 3;
    const double inner = size - 2.0 * wall;
    const double d = inner / columns;
    const double rowStep = d * 0.866;
    const int rows = 3;
    p.setPen(size >= 32 ? QPen(Qt::black, 1.0) : QPen(Qt::NoPen));
    for (int r = 0; r < rows; ++r)
    {
        const bool shifted = (r % 2) != 0;
        const int count = shifted ? columns - 1 : columns;
        const double x0 = wall + (shifted ? d / 2.0 : 0.0);
        const double y = size - wall - d - r * rowStep;
        p.setBrush(style.rampColours ? ToQColor(ParticleRamp(r, 0, rows - 1)) : style.constant);
        for (int i = 0; i < count; ++i)
            p.drawEllipse(QRectF(x0 + i * d, y, d, d).adjusted(0.5, 0.5, -0.5, -0.5));
    }

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(style.frame, wall, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(outer);
    p.end();
    return img;
}

QIcon DiscBoxIcon(const CDiscBoxStyle& style)
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(DiscBox(32, style)));
    icon.addPixmap(QPixmap::fromImage(DiscBox(16, style)));
    return icon;
}

// ------------------------------------------------------------- the splash

void DrawSplashDiscs(QPainter& p, const QRectF& floorBox)
{
    // Discs of slightly different sizes, settled row by row on the floor of
    // the box; the heap slopes down from left to right. Coloured by height,
    // as a flow coloured by speed would be, fastest at the free surface.
    CPattern pattern(20240611u);
    const double meanD = 17.0;
    const double rowStep = meanD * 0.87;
    const int rows = 13;
    for (int r = 0; r < rows; ++r)
    {
        const double yCentre = floorBox.bottom() - meanD / 2.0 - r * rowStep;
        const double xStart = floorBox.left() + meanD / 2.0 + (r % 2 ? meanD / 2.0 : 0.0);
        // Surface of the heap: rows reach less far to the right as they rise.
        const double reach = floorBox.right() - meanD / 2.0 - r * r * 1.6;
        for (double x = xStart; x <= reach; x += meanD)
        {
            const double d = meanD - 3.0 + 3.0 * pattern.Next();
            const double jx = (pattern.Next() - 0.5) * 1.5;
            const double jy = (pattern.Next() - 0.5) * 1.5;
            const double height = r + pattern.Next() * 0.8;
            p.setBrush(ToQColor(ParticleRamp(height, 0.0, rows)));
            p.drawEllipse(QPointF(x + jx, yCentre + jy), d / 2.0, d / 2.0);
        }
    }
}

void DrawSplash(QImage& img)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    QLinearGradient sky(0, 0, 0, kSplashHeight);
    sky.setColorAt(0.0, QColor(12, 22, 58));
    sky.setColorAt(1.0, QColor(34, 58, 118));
    p.fillRect(img.rect(), sky);

    // Title.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(84);
    p.setFont(font);
    const QString title = QStringLiteral("Tessaflux");
    const QRect titleBox(0, 20, kSplashWidth, 120);
    p.setPen(QColor(0, 0, 0, 140));
    p.drawText(titleBox.translated(3, 3), Qt::AlignCenter, title);
    p.setPen(QColor(255, 255, 255));
    p.drawText(titleBox, Qt::AlignCenter, title);

    // An underline in the colours of the ramp.
    for (int x = 150; x < 450; ++x)
    {
        p.setPen(ToQColor(ParticleRamp(x, 150, 449)));
        p.drawLine(QPointF(x + 0.5, 146), QPointF(x + 0.5, 150));
    }

    // The box: an open container with thick walls, discs settled inside.
    const QRectF inside(104, 176, 392, 226);
    p.setPen(QPen(QColor(0, 0, 0), 1.0));
    DrawSplashDiscs(p, inside);
    p.setPen(QPen(QColor(210, 214, 224), 8.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF wall[] = {
        QPointF(inside.left() - 4, inside.top()),
        QPointF(inside.left() - 4, inside.bottom() + 4),
        QPointF(inside.right() + 4, inside.bottom() + 4),
        QPointF(inside.right() + 4, inside.top()),
    };
    p.drawPolyline(wall, 4);
    p.end();
}

// -------------------------------------------------------------- the logos

// Left logo: a small 2D scene, discs on the default background colour.
void DrawSceneLogo(QImage& img)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(img.rect(), QColor(0x80, 0xFF, 0x80));
    CPattern pattern(7u);
    const double d = 9.0;
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < 10; ++i)
        {
            const double x = 2.0 + d / 2.0 + i * d + (r % 2 ? d / 2.0 : 0.0);
            if (x + d / 2.0 > kPanelLogoWidth - 2)
                continue;
            const double y = kPanelLogoHeight - 2.0 - d / 2.0 - r * d * 0.87;
            p.setPen(QPen(Qt::black, 1.0));
            p.setBrush(ToQColor(ParticleRamp(pattern.Next(), 0.0, 1.0)));
            p.drawEllipse(QPointF(x, y), d / 2.0 - 0.5, d / 2.0 - 0.5);
        }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 2.0));
    p.drawRect(QRectF(1, 1, kPanelLogoWidth - 2, kPanelLogoHeight - 2));
    p.end();
}

// Right logo: a force network, contact lines between disc centres coloured
// by force, over outlined discs.
void DrawForceLogo(QImage& img)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(img.rect(), QColor(255, 255, 255));
    CPattern pattern(11u);
    const double d = 12.0;
    const int columns = 7, rows = 3;
    auto centre = [&](int i, int r) {
        return QPointF(4.0 + d / 2.0 + i * d + (r % 2 ? d / 2.0 : 0.0),
                       kPanelLogoHeight - 2.0 - d / 2.0 - r * d * 0.87);
    };
    std::vector<QPointF> centres;
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < columns - (r % 2); ++i)
            centres.push_back(centre(i, r));
    p.setPen(QPen(QColor(90, 90, 90), 1.0));
    p.setBrush(QColor(232, 232, 232));
    for (const QPointF& c : centres)
        p.drawEllipse(c, d / 2.0 - 0.5, d / 2.0 - 0.5);
    // Touching discs (centres one diameter apart) carry a contact force.
    for (std::size_t a = 0; a < centres.size(); ++a)
        for (std::size_t b = a + 1; b < centres.size(); ++b)
        {
            const QPointF gap = centres[b] - centres[a];
            if (std::hypot(gap.x(), gap.y()) > d * 1.05)
                continue;
            const double force = pattern.Next();
            p.setPen(QPen(ToQColor(ForceRamp(force, 0.0, 1.0)), 1.0 + 2.0 * force, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(centres[a], centres[b]);
        }
    p.end();
}

} // namespace

// ------------------------------------------------------------- public API

QImage ToolbarImage(EToolbarButton button)
{
    QImage img = BlankButton();
    switch (button)
    {
    case EToolbarButton::kPlay:
        FillTriangle(img, 5, 7, +1, kInk);
        break;
    case EToolbarButton::kStop:
        FillPixels(img, 3, 3, 9, 9, kInk);
        break;
    case EToolbarButton::kStepBack:
        FillPixels(img, 3, 2, 2, 11, kInk);
        FillTriangle(img, 11, 7, -1, kInk);
        break;
    case EToolbarButton::kPause:
        FillPixels(img, 4, 2, 3, 11, kInk);
        FillPixels(img, 9, 2, 3, 11, kInk);
        break;
    case EToolbarButton::kStepForward:
        FillTriangle(img, 4, 7, +1, kInk);
        FillPixels(img, 11, 2, 2, 11, kInk);
        break;
    case EToolbarButton::kSaveBitmap:
        DrawDiskette(img);
        break;
    case EToolbarButton::kRecord:
        DrawRecordDot(img);
        break;
    case EToolbarButton::kRotate:
        DrawLetterR(img);
        break;
    }
    return img;
}

QIcon ToolbarIcon(EToolbarButton button) { return QIcon(QPixmap::fromImage(ToolbarImage(button))); }

QImage ToolbarStrip2D() { return MakeStrip(kStrip2D); }
QImage ToolbarStrip3D() { return MakeStrip(kStrip3D); }

QIcon MainIcon()
{
    // White box, discs in the colours of the ramp.
    return DiscBoxIcon({QColor(255, 255, 255), QColor(0, 0, 128), true, QColor()});
}

QIcon FrameIcon()
{
    // The 2D view's default background and constant particle colour.
    return DiscBoxIcon({QColor(0x80, 0xFF, 0x80), QColor(0, 0, 0), false, QColor(0x80, 0x40, 0x40)});
}

QImage SplashPicture()
{
    QImage img(kSplashWidth, kSplashHeight, QImage::Format_RGB32);
    DrawSplash(img);
    return img.convertToFormat(QImage::Format_RGB888);
}

QImage ColorBarPicture()
{
    QImage img(kColorBarWidth, kColorBarHeight, QImage::Format_RGB32);
    for (int x = 0; x < kColorBarWidth; ++x)
    {
        const ColorRef c = ParticleRamp(x, 0, kColorBarWidth - 1);
        const QRgb rgb = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
        for (int y = 0; y < kColorBarHeight; ++y)
            img.setPixel(x, y, rgb);
    }
    return img;
}

QImage PanelLogo(int which)
{
    if (which != 0 && which != 1)
        return {};
    QImage img(kPanelLogoWidth, kPanelLogoHeight, QImage::Format_RGB32);
    if (which == 0)
        DrawSceneLogo(img);
    else
        DrawForceLogo(img);
    return img;
}
