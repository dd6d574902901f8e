#include "anim2d/2DScene.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/Numeric.h"

namespace {

QColor ToQColor(ColorRef c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A pixel coordinate from a real picture coordinate; false when the value is
// not finite or too far away to be drawn.
bool ToPixel(double v, int& pixel)
{
    if (!std::isfinite(v) || std::fabs(v) > kMaxPictureCoordinate)
        return false;
    pixel = TruncToInt(v);
    return true;
}

// The colour of particle p in the current colour mode. A mode outside the
// known ones takes the constant colour.
ColorRef ParticleColor(const C2DRenderInfo& info, const C2DBallInfo& p)
{
    switch (info.m_nColorMode) {
    case 1: return p.m_crSpeed;
    case 2: return p.m_crDiameter;
    case 3: return info.m_crConstant;
    case 4: return p.m_crX;
    case 5: return p.m_crY;
    case 6: return p.m_crCoord;
    case 7: return p.m_crPart;
    default: return info.m_crConstant;
    }
}

// The painter of one picture. Pens of width 0 and 1 are the same one-pixel
// line, which covers both of its end points; wider pens have round ends.
// The current pen and brush are only replaced when they change, and shapes
// entirely outside the picture are not handed to the painter at all.
class CPictureCanvas
{
public:
    explicit CPictureCanvas(QImage& picture)
        : m_painter(&picture), m_nWidth(picture.width()), m_nHeight(picture.height())
    {
        m_painter.setRenderHint(QPainter::Antialiasing, false);
    }

    void Frame(ColorRef crBackground)
    {
        m_painter.fillRect(QRect(0, 0, m_nWidth, m_nHeight), QColor(0, 0, 0));
        if (m_nWidth > 2 && m_nHeight > 2)
            m_painter.fillRect(QRect(1, 1, m_nWidth - 2, m_nHeight - 2), ToQColor(crBackground));
    }

    void SetPen(std::int64_t nWidth, ColorRef cr)
    {
        const int width = static_cast<int>(std::clamp<std::int64_t>(nWidth, 1, kMaxPenWidth));
        if (m_bPenSet && width == m_nPenWidth && cr == m_crPen)
            return;
        m_bPenSet = true;
        m_nPenWidth = width;
        m_crPen = cr;
        // Width 0 is Qt's one-pixel cosmetic pen.
        m_painter.setPen(QPen(ToQColor(cr), width <= 1 ? 0 : width, Qt::SolidLine, Qt::RoundCap,
                              Qt::RoundJoin));
    }

    void SetBrush(ColorRef cr)
    {
        if (m_bBrushSet && cr == m_crBrush)
            return;
        m_bBrushSet = true;
        m_crBrush = cr;
        m_painter.setBrush(ToQColor(cr));
    }

    // The ellipse inscribed in the box (l, t, r, b), right and bottom
    // exclusive, filled with the brush and outlined with the pen.
    void Ellipse(int l, int t, int r, int b)
    {
        if (l > r)
            std::swap(l, r);
        if (t > b)
            std::swap(t, b);
        const int w = r - l;
        const int h = b - t;
        if (w == 0 || h == 0 || !Touches(l, t, r, b))
            return;
        if (m_nPenWidth <= 1 && (w == 1 || h == 1)) {
            // Too thin for an inside: the outline is all there is.
            m_painter.fillRect(QRect(l, t, w, h), ToQColor(m_crPen));
            return;
        }
        // A one-pixel outline of QRect(x, y, w, h) covers x ... x + w.
        const QRect rect(l, t, w - 1, h - 1);
        // An ellipse much larger than the picture costs the painter time in
        // proportion to its size; when its outline misses the picture, the
        // picture is either all outside it or all inside its fill. The test
        // uses the circles around and inside the ellipse, widened and
        // narrowed by half the pen and a margin for rasterisation.
        const double cx = l + (w - 1) / 2.0;
        const double cy = t + (h - 1) / 2.0;
        const double reach = m_nPenWidth / 2.0 + 2.0;
        const double outer = std::max(w - 1, h - 1) / 2.0 + reach;
        const double dx = std::clamp(cx, 0.0, double(m_nWidth)) - cx;
        const double dy = std::clamp(cy, 0.0, double(m_nHeight)) - cy;
        if (dx * dx + dy * dy > outer * outer)
            return;
        const double inner = std::min(w - 1, h - 1) / 2.0 - reach;
        if (inner > 0.0) {
            const double fx = std::max(cx, m_nWidth - cx);   // farthest corner
            const double fy = std::max(cy, m_nHeight - cy);
            if (fx * fx + fy * fy < inner * inner) {
                m_painter.fillRect(QRect(0, 0, m_nWidth, m_nHeight), ToQColor(m_crBrush));
                return;
            }
        }
        m_painter.drawEllipse(rect);
    }

    void Line(int x1, int y1, int x2, int y2)
    {
        if (!Touches(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1))
            return;
        m_painter.drawLine(QPoint(x1, y1), QPoint(x2, y2));
    }

private:
    // Whether the box (right and bottom exclusive), widened by the pen,
    // reaches into the picture.
    bool Touches(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) const
    {
        const std::int64_t reach = m_nPenWidth + 1;
        return r + reach > 0 && b + reach > 0 && l - reach < m_nWidth && t - reach < m_nHeight;
    }

    QPainter m_painter;
    const int m_nWidth;
    const int m_nHeight;
    bool m_bPenSet = false;
    int m_nPenWidth = 1;
    ColorRef m_crPen = 0;
    bool m_bBrushSet = false;
    ColorRef m_crBrush = 0;
};

void DrawParticles(CPictureCanvas& canvas, const C2DRenderInfo& info, const C2DBallInfoList& step)
{
    const bool disc = info.m_nForceKind == 0 && !info.m_bShowRotation;
    const double r = info.m_nDotRadius;
    for (const C2DBallInfo& p : step.m_listParticles) {
        const double x = static_cast<double>(p.m_fX) - info.m_nLeft;
        const double y = static_cast<double>(p.m_fY) - info.m_nTop;
        const double d = p.m_fDiameter;
        const ColorRef cr = ParticleColor(info, p);
        const ColorRef crEdge = info.m_bBlackEdge ? RGB(0, 0, 0) : cr;
        const std::int64_t edgeWidth = TruncToInt(d / 50.0);

        int l = 0, t = 0, rt = 0, b = 0;
        const bool box = ToPixel(x - d / 2.0, l) && ToPixel(y - d / 2.0, t) &&
                         ToPixel(x + d / 2.0, rt) && ToPixel(y + d / 2.0, b);
        if (disc && box) {
            canvas.SetPen(edgeWidth, crEdge);
            canvas.SetBrush(cr);
            canvas.Ellipse(l, t, rt, b);
        }
        if (info.m_bShowOutline && box) {
            canvas.SetPen(info.m_nOutlineWidth, cr);
            canvas.SetBrush(info.m_crBackground);
            canvas.Ellipse(l, t, rt, b);
        }
        if (info.m_bShowRotation) {
            const std::int32_t h = TruncToInt(d) / 2;
            const double angle = p.m_fAngle;
            int sx = 0, sy = 0, ex = 0, ey = 0;
            if (ToPixel(x, sx) && ToPixel(y, sy) && ToPixel(x + std::cos(angle) * h, ex) &&
                ToPixel(y - std::sin(angle) * h, ey)) {
                if (std::abs(static_cast<std::int64_t>(ex) - sx) < 3)
                    ex = sx;
                if (std::abs(static_cast<std::int64_t>(ey) - sy) < 3)
                    ey = sy;
                canvas.SetPen(edgeWidth, crEdge);
                canvas.Line(sx, sy, ex, ey);
            }
        }
        if (info.m_bShowDot) {
            int dl = 0, dt = 0, dr = 0, db = 0;
            if (ToPixel(x - r, dl) && ToPixel(y - r, dt) && ToPixel(x + r, dr) && ToPixel(y + r, db)) {
                canvas.SetPen(1, RGB(0, 0, 0));
                canvas.SetBrush(cr);
                canvas.Ellipse(dl, dt, dr, db);
            }
        }
    }
}

void DrawForces(CPictureCanvas& canvas, const C2DRenderInfo& info, const C2DBallInfoList& step,
                const C2DForceInfoList& forces)
{
    for (const C2DForceInfo& q : forces.m_contacts) {
        // A contact with a particle the step does not have has no end points.
        if (!step.ParticleAt(q.m_ia) || !step.ParticleAt(q.m_ib))
            continue;
        double v = 0.0, lo = 0.0, hi = 0.0;
        ColorRef cr = 0;
        switch (info.m_nForceKind) {
        case 1: v = q.m_FN; lo = info.m_fMinFN; hi = info.m_fMaxFN; cr = q.m_crFN; break;
        case 2: v = q.m_FT; lo = info.m_fMinFT; hi = info.m_fMaxFT; cr = q.m_crFT; break;
        case 3: v = q.m_F; lo = info.m_fMinF; hi = info.m_fMaxF; cr = q.m_crF; break;
        default: return;
        }
        std::int64_t width = 0;
        if (!info.m_bScaleForceWidth) {
            width = TruncToInt(info.m_dForceWidth);
        } else {
            double range = hi - lo;
            if (range == 0.0)
                range = 1.0;
            width = TruncToInt(info.m_dForceWidth +
                               (v - lo) * info.m_dForceWidth / range * info.m_dForceWidthScale);
        }
        int xb = 0, yb = 0, xa = 0, ya = 0;
        if (!ToPixel(static_cast<double>(q.m_xb) - info.m_nLeft, xb) ||
            !ToPixel(static_cast<double>(q.m_yb) - info.m_nTop, yb) ||
            !ToPixel(static_cast<double>(q.m_xa) - info.m_nLeft, xa) ||
            !ToPixel(static_cast<double>(q.m_ya) - info.m_nTop, ya))
            continue;
        canvas.SetPen(width, cr);
        canvas.Line(xb, yb, xa, ya);
    }
}

void DrawShapes(CPictureCanvas& canvas, const C2DRenderInfo& info,
                const std::vector<std::unique_ptr<C2DShape>>& shapes)
{
    for (const auto& shape : shapes) {
        if (!shape || shape->m_strKind != "line" || shape->m_arrParams.size() < 4)
            continue;
        const std::vector<double>& a = shape->m_arrParams;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (ToPixel(a[0] - info.m_nLeft, x1) && ToPixel(a[1] - info.m_nTop, y1) &&
            ToPixel(a[2] - info.m_nLeft, x2) && ToPixel(a[3] - info.m_nTop, y2))
            canvas.Line(x1, y1, x2, y2);
    }
}

} // namespace

QSize PictureSize2D(const C2DRenderInfo& info)
{
    std::int64_t w = static_cast<std::int64_t>(info.m_nRight) - info.m_nLeft;
    std::int64_t h = static_cast<std::int64_t>(info.m_nBottom) - info.m_nTop;
    w = std::clamp<std::int64_t>(w, 0, kMaxPictureSide);
    h = std::clamp<std::int64_t>(h, 0, kMaxPictureSide);
    if (w > 0 && w * h > kMaxPicturePixels)
        h = kMaxPicturePixels / w;
    return QSize(static_cast<int>(w), static_cast<int>(h));
}

C2DLegendRange LegendRangeOf(const C2DRenderInfo& info)
{
    switch (info.m_nColorMode) {
    case 1: return {info.m_fSpeedMin, info.m_fSpeedMax};
    case 2: return {info.m_fDiameterMin, info.m_fDiameterMax};
    case 7: return {static_cast<double>(info.m_nPartMin), static_cast<double>(info.m_nPartMax)};
    default: return {};
    }
}

bool Draw2DPicture(const C2DRenderInfo& info, int index, QImage& picture, C2DLegendRange& legend)
{
    if (index < 0 || static_cast<std::size_t>(index) >= info.m_arrSteps.size() ||
        !info.m_arrSteps[static_cast<std::size_t>(index)])
        return false;
    const C2DBallInfoList& step = *info.m_arrSteps[static_cast<std::size_t>(index)];

    const bool particlePass = info.m_nForceKind == 0 || info.m_bShowOutline ||
                              info.m_bShowRotation || info.m_bShowDot;
    legend = (particlePass && !step.m_listParticles.empty()) ? LegendRangeOf(info) : C2DLegendRange{};

    const QSize size = PictureSize2D(info);
    if (size.isEmpty()) {
        picture = QImage();
        return true;
    }
    if (picture.size() != size || picture.format() != QImage::Format_RGB32)
        picture = QImage(size, QImage::Format_RGB32);
    if (picture.isNull())
        return true;   // out of memory: nothing to draw on

    CPictureCanvas canvas(picture);
    canvas.Frame(info.m_crBackground);
    if (particlePass)
        DrawParticles(canvas, info, step);
    if (info.m_nForceKind != 0)
        if (const C2DForceInfoList* forces = info.ForceStepAt(index))
            DrawForces(canvas, info, step, *forces);
    if (info.m_bShowBoundary) {
        canvas.SetPen(info.m_nBoundaryWidth, info.m_crBoundary);
        DrawShapes(canvas, info, info.m_arrStaticShapes);
        DrawShapes(canvas, info, step.m_arrDynamicShapes);
    }
    return true;
}

void Compose2DPicture(QImage& surface, const QRect& rcDest, const QRect& rcSource,
                      const QImage& picture, int nTime, const QColor& crOutside)
{
    if (surface.isNull())
        return;
    QPainter painter(&surface);
    if (!painter.isActive())
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);

    if (rcDest.width() > 0 && rcDest.height() > 0) {
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setClipRect(rcDest);
        painter.fillRect(rcDest, crOutside);
        const QRect inside = rcSource.intersected(picture.rect());
        if (rcSource.width() > 0 && rcSource.height() > 0 && !inside.isEmpty()) {
            const double fx = static_cast<double>(rcDest.width()) / rcSource.width();
            const double fy = static_cast<double>(rcDest.height()) / rcSource.height();
            const QRectF target(rcDest.x() + (static_cast<double>(inside.x()) - rcSource.x()) * fx,
                                rcDest.y() + (static_cast<double>(inside.y()) - rcSource.y()) * fy,
                                inside.width() * fx, inside.height() * fy);
            painter.drawImage(target, picture, QRectF(inside));
        }
        painter.restore();
    }

    // The font needs a running QGuiApplication; without one there is no text.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    const std::int64_t x = static_cast<std::int64_t>(rcDest.x()) + 15;
    const std::int64_t y = static_cast<std::int64_t>(rcDest.y()) + 10;
    if (x > surface.width() || y > surface.height())
        return;
    painter.setFont(QGuiApplication::font());
    const QFontMetrics metrics = painter.fontMetrics();
    const QString text = QString::number(nTime);
    const QRect box(static_cast<int>(x), static_cast<int>(y), metrics.horizontalAdvance(text),
                    metrics.height());
    painter.fillRect(box, QColor(255, 255, 255));
    painter.setPen(QColor(0, 0, 0));
    painter.drawText(box.x(), box.y() + metrics.ascent(), text);
}
