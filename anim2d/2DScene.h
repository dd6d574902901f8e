#pragma once
// Drawing of one 2D time step without a window: the picture itself, and the
// composition of the picture onto a window-sized surface (stretched copy of
// the zoom window plus the time number), so that the render view, snapshots
// and the command-line renderer produce the same pixels.
//
// Rectangles: the view keeps its rectangles as (left, top, right, bottom)
// with right and bottom exclusive. The QRect parameters below are built from
// them as QRect(left, top, right - left, bottom - top), i.e. by position and
// size; never read them back with QRect::right() / QRect::bottom(), which are
// inclusive (left + width - 1).
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include "anim2d/2DRenderInfo.h"

// Legend range of the colour scale for the step drawn.
struct C2DLegendRange
{
    double dMin = 0.0;
    double dMax = 0.0;
};

// Limits that keep a hostile file from asking for an absurd picture: no side
// is longer than kMaxPictureSide pixels and the picture holds at most
// kMaxPicturePixels pixels (64 MiB at 4 bytes a pixel). A larger picture is
// cut at its right and bottom; the top-left corner stays where it is.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr long long kMaxPicturePixels = 16LL * 1024 * 1024;

// Pens are never wider than this many pixels, whatever the settings or the
// data say.
inline constexpr int kMaxPenWidth = 4096;

// A shape with a coordinate (in picture pixels) farther than this from the
// picture's corner, or one that is not a finite number, is not drawn.
inline constexpr double kMaxPictureCoordinate = 16777216.0;

// Width and height of the picture in pixels: m_nRight - m_nLeft and
// m_nBottom - m_nTop, zero when negative, within the limits above.
QSize PictureSize2D(const C2DRenderInfo& info);

// The colour range of the legend for the current colour mode: the speed,
// diameter or particle-type range, or 0, 0 for the other modes.
C2DLegendRange LegendRangeOf(const C2DRenderInfo& info);

// Draws step `index` of `info` into `picture`, which is made a
// QImage::Format_RGB32 image of PictureSize2D (reused when it already is one):
// background with a black frame, particle pass, force pass, boundary pass,
// without antialiasing. `legend` receives the legend range: that of the
// colour mode when the particle pass visited at least one particle, else 0, 0.
// An empty picture size leaves `picture` null (the legend is still set).
// Returns true; an index outside the steps draws nothing, leaves `picture`
// and `legend` untouched and returns false.
bool Draw2DPicture(const C2DRenderInfo& info, int index, QImage& picture, C2DLegendRange& legend);

// Replaces rcDest of `surface` with the rcSource part of `picture`, stretched
// without smoothing: a destination pixel whose source lies outside the
// picture (or all of rcDest when rcSource is empty) shows crOutside. Then
// writes nTime as a decimal number with the top-left corner of its text at
// (rcDest.x() + 15, rcDest.y() + 10), black on an opaque white box, in the
// application's default font (QGuiApplication::font()). The text is drawn
// only when a QGuiApplication exists. Everything outside `surface` is
// clipped; rcDest and rcSource may lie anywhere.
void Compose2DPicture(QImage& surface, const QRect& rcDest, const QRect& rcSource,
                      const QImage& picture, int nTime,
                      const QColor& crOutside = QColor(0, 0, 0));
