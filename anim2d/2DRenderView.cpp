/*
 * Plays a 2D animation in a widget and lets the user step, zoom, overlay forces and save what is
 * shown. DrawStep renders a step at full size and composes its zoom window m_rcSource into
 * m_rcDest on an off-screen surface, which paintEvent copies to the window. The timer calls
 * DrawStep directly, while stepping and zooming change the state and call Invalidate, so that the
 * next paint does the drawing. m_bSurfaceCurrent tells the paint which of the two happened.
 */
#include "anim2d/2DRenderView.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>

#include "anim2d/2DAnimationReader.h"
#include "anim2d/2DScene.h"
#include "common/Numeric.h"
#include "export/BitmapWriter.h"
#include "forces/ForceReader.h"
#include "frames/2DCommandView.h"
#include "frames/SplitterCells.h"
#include "platform/Platform.h"
#include "platform/Texts.h"
#include "platform/TextInput.h"

C2DRenderView::C2DRenderView(QWidget* parent) : QWidget(parent)
{
    // paintEvent covers the widget with the surface, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    setFocusPolicy(Qt::ClickFocus);
}

C2DRenderView::~C2DRenderView()
{
    StopPlayTimer();
    FreeAnimation();
}

C2DCommandView* C2DRenderView::CommandView() const { return SplitterCell<C2DCommandView>(this, 0); }

int C2DRenderView::PictureWidth() const { return PictureSize2D(m_info).width(); }
int C2DRenderView::PictureHeight() const { return PictureSize2D(m_info).height(); }

// The reader appends steps and boundaries to m_info, so an earlier animation must have been
// released with FreeAnimation.
bool C2DRenderView::ReadAnimation(std::string path)
{
    std::string message;
    if (!Read2DAnimationFile(path, m_info, m_dScale, message, m_nRefWidth, m_nRefHeight)) {
        Platform().ShowMessage(message, EMessageIcon::kWarning);
        return false;
    }
    m_nCurrentStep = 0;
    m_rcSource = QRect(0, 0, PictureWidth(), PictureHeight());
    // The last three arguments, step time and legend limits, stay zero until DrawStep has a step
    // to take them from.
    if (C2DCommandView* panel = CommandView())
        panel->ShowParameters(m_info.m_fConcentration, m_info.m_fShearRate, m_info.m_fRestitution,
                              m_info.m_fFriction, m_info.m_fSpeedMin, m_info.m_fSpeedMax,
                              m_info.m_fDiameterMin, m_info.m_fDiameterMax, 0, 0.0, 0.0);
    CenterPicture(width(), height());
    return true;
}

void C2DRenderView::FreeAnimation()
{
    m_info.m_arrSteps.clear();
    m_info.m_arrStaticShapes.clear();
    if (m_info.m_bForceLoaded)
        m_info.m_arrForceSteps.clear();
}

void C2DRenderView::CenterPicture(int width, int height)
{
    const int w = PictureWidth();
    const int h = PictureHeight();
    // A window smaller than the picture gives a negative offset: width 600 for a picture of 800
    // gives a = -100, which cuts 100 pixels off each side.
    const int a = (width - w) / 2;
    const int b = (height - h) / 2;
    m_rcDest = QRect(a, b, w, h);
}

void C2DRenderView::DrawStep(int index)
{
    // This is a normal case, not just a guard: Play and Stop leave the index at -1.
    if (index < 0 || index >= static_cast<int>(m_info.m_arrSteps.size()))
        return;
    QImage picture;
    C2DLegendRange legend;
    Draw2DPicture(m_info, index, picture, legend);
    const C2DBallInfoList& step = *m_info.m_arrSteps[static_cast<std::size_t>(index)];
    if (C2DCommandView* panel = CommandView())
        panel->ShowParameters(m_info.m_fConcentration, m_info.m_fShearRate, m_info.m_fRestitution,
                              m_info.m_fFriction, m_info.m_fSpeedMin, m_info.m_fSpeedMax,
                              m_info.m_fDiameterMin, m_info.m_fDiameterMax, step.m_nTime,
                              legend.dMin, legend.dMax);
    if (m_surface.size() != size())
        resizeEvent(nullptr);
    // A rubber band on show stays on top of the new picture.
    if (m_bDragging)
        XorBand(m_ptDragStart, m_ptDragEnd);
    // Composing replaces the pixels inside m_rcDest and can leave those outside as they were. The
    // band is therefore taken off first; otherwise the XOR below would erase its outer parts
    // instead of drawing them.
    Compose2DPicture(m_surface, m_rcDest, m_rcSource, picture, step.m_nTime);
    if (m_bDragging)
        XorBand(m_ptDragStart, m_ptDragEnd);
    // The recorder takes frames once it records (m_recorder.m_bRecording).
    if (!m_bInPaint)
        ShowSurface();
}

void C2DRenderView::ClearSurface() { m_surface.fill(palette().color(QPalette::Window)); }

void C2DRenderView::Invalidate(bool bErase)
{
    if (bErase)
        ClearSurface();
    // The next paint will draw the current step again, but only while m_bPlaying is set; otherwise
    // it shows the surface as it stands.
    m_bSurfaceCurrent = false;
    update();
}

void C2DRenderView::ShowSurface()
{
    m_bSurfaceCurrent = true;
    update();
}

void C2DRenderView::paintEvent(QPaintEvent*)
{
    // This comes before the test below because resizeEvent clears m_bSurfaceCurrent, so a resized
    // surface gets its step drawn anew during playback.
    if (m_surface.size() != size())
        resizeEvent(nullptr);
    // A repaint draws the step on show, unless the surface was just drawn
    // directly (a step, the rubber band, the wait text) and only needs showing.
    if (m_bPlaying && !m_bSurfaceCurrent) {
        // Keeps DrawStep from calling ShowSurface, whose update() would request another paint from
        // within this one.
        m_bInPaint = true;
        DrawStep(m_nCurrentStep);
        m_bInPaint = false;
    }
    // The mark holds for one paint; a later one that did not come through ShowSurface draws the
    // step again.
    m_bSurfaceCurrent = false;
    QPainter painter(this);
    painter.drawImage(0, 0, m_surface);
}

// DrawStep and paintEvent also call this with null when the surface lags behind the widget's size,
// so the event must stay unused. The surface is at least 1 by 1 because a QPainter cannot draw on
// a null image. m_rcDest is not recomputed here; that takes a call to CenterPicture.
void C2DRenderView::resizeEvent(QResizeEvent*)
{
    // What the window showed stays where it was; newly exposed parts show
    // the window background.
    QImage surface(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    surface.fill(palette().color(QPalette::Window));
    if (!m_surface.isNull()) {
        QPainter p(&surface);
        p.drawImage(0, 0, m_surface);
    }
    m_surface = surface;
    m_bSurfaceCurrent = false;
}

QImage C2DRenderView::CaptureRect(const QRect& rc) const
{
    // A rectangle without width or height gives a null image, which is returned as it is.
    QImage image(rc.size().expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::black);
    QPainter p(&image);
    p.drawImage(-rc.topLeft(), m_surface);
    return image;
}

void C2DRenderView::StartPlayTimer()
{
    // Ends a running timer first, so that its id is not lost and two timers never drive the
    // playback together.
    StopPlayTimer();
    m_nTimerId = startTimer(std::max(0, m_nTimerPeriod), Qt::PreciseTimer);
}

void C2DRenderView::StopPlayTimer()
{
    if (m_nTimerId != 0)
        killTimer(m_nTimerId);
    m_nTimerId = 0;
}

void C2DRenderView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_nTimerId && m_nTimerId != 0)
        OnTimer(kPlayTimer);
    else
        QWidget::timerEvent(event);
}

// Moves on before drawing, so with 3 steps the ticks after Play draw 0, 1 and 2, and the fourth
// stops the timer. m_bPlaying stays set, so paints keep drawing the last step. The count is signed
// so that an empty store compares -1 >= -1 and stops at the first tick.
void C2DRenderView::OnTimer(int nIDEvent)
{
    if (nIDEvent != kPlayTimer)
        return;
    const int n = static_cast<int>(m_info.m_arrSteps.size());
    if (m_nCurrentStep >= n - 1) {
        StopPlayTimer();
        emit StateChanged();
        return;
    }
    ++m_nCurrentStep;
    DrawStep(m_nCurrentStep);
}

void C2DRenderView::Play()
{
    StopPlayTimer();
    // One before the first step, because OnTimer increments the index before it draws.
    m_nCurrentStep = -1;
    StartPlayTimer();
    m_bPlaying = true;
    m_bPaused = false;
    m_rcSource = QRect(0, 0, PictureWidth(), PictureHeight());
    emit StateChanged();
}

// Requests no repaint: with m_bPlaying off, later paints go on showing the picture already on the
// surface.
void C2DRenderView::Stop()
{
    StopPlayTimer();
    m_nCurrentStep = -1;
    m_bPlaying = false;
    m_bPaused = false;
    emit StateChanged();
}

void C2DRenderView::Pause()
{
    if (!m_bPlaying)
        return;
    if (m_bPaused)
        StartPlayTimer();
    else
        StopPlayTimer();
    // m_bPlaying stays set during a pause, so repaints, stepping and zooming still draw the
    // current step.
    m_bPaused = !m_bPaused;
    emit StateChanged();
}

void C2DRenderView::StepBack()
{
    if (!m_bPlaying)
        return;
    if (m_nCurrentStep > 0)
        --m_nCurrentStep;
    Invalidate();
}

void C2DRenderView::StepForward()
{
    if (!m_bPlaying)
        return;
    // From -1, right after Play, this goes to step 0; at the last step the index stays put and the
    // step is just repainted.
    if (m_nCurrentStep + 1 < static_cast<int>(m_info.m_arrSteps.size()))
        ++m_nCurrentStep;
    Invalidate();
}

// A running Qt timer keeps the interval it was started with, so a change of m_nTimerPeriod takes
// effect only through a new start. A paused playback picks it up when Pause resumes it.
void C2DRenderView::RestartTimer()
{
    if (m_bPlaying && !m_bPaused)
        StartPlayTimer();
}

void C2DRenderView::ResetZoom()
{
    m_rcSource = QRect(0, 0, PictureWidth(), PictureHeight());
    Invalidate();
}

void C2DRenderView::ToggleRecording()
{
    // Video recording is not available yet; the command keeps its place.
}

bool C2DRenderView::LoadForceFile()
{
    if (m_info.m_bForceLoaded)
        return true;
    CFileChooserRequest request;
    request.strDefaultExt = "dat";
    request.strFilter = kForceFileFilter;
    request.strInitialFolder = Platform().CurrentFolder();
    std::string path;
    if (!Platform().ChooseFile(request, path))
        return false;
    if (ReadFirstWord(path, 11) != "2DF:") {
        Platform().ShowMessage(kMsgNot2DFile, EMessageIcon::kWarning);
        return false;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        QPainter p(&m_surface);
        p.setFont(font());
        const QString text = QString::fromUtf8(kLoadingForceFile);
        const QRect box = p.fontMetrics().boundingRect(text).translated(0, 0);
        QRect r(0, 0, box.width() + 2, p.fontMetrics().height());
        p.fillRect(r, palette().color(QPalette::Base));
        p.setPen(palette().color(QPalette::Text));
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop, text);
    }
    // Without this mark, the repaint during playback would draw the step over the wait text.
    // repaint() paints at once, whereas update() would wait for the event loop, which the reading
    // below holds up.
    m_bSurfaceCurrent = true;
    repaint();

    std::string message;
    const bool read = Read2DForceFile(path, m_info, message);
    // Clears the whole surface because the wait text sits in the window's corner, which may lie
    // outside m_rcDest, where composing does not reach.
    Invalidate(true);
    QApplication::restoreOverrideCursor();
    if (!read) {
        // The tag was checked above; only a file that vanished meanwhile gets here.
        Platform().ShowMessage(message, EMessageIcon::kWarning);
        return false;
    }
    return true;
}

void C2DRenderView::SaveBitmap()
{
    CFileChooserRequest request;
    request.bSave = true;
    request.strTitle = kSaveBitmapTitle;
    request.strInitialName = kBitmapInitialName;
    request.strFilter = kBitmapFilter;
    std::string path;
    if (!Platform().ChooseFile(request, path))
        return;
    // Brings the surface to the current step before it is copied. After Stop the index is -1, so
    // nothing is drawn and the surface is saved as it stands.
    DrawStep(m_nCurrentStep);
    if (path.empty())
        return;
    WriteBitmapFile(path, CaptureRect(m_rcDest));
}

// The band's height follows from its width, so it keeps the picture's proportions and the mouse's
// y is ignored. For an 800 by 600 picture and a start at (100, 100), x = 300 gives 200 * 600 / 800
// + 100 = 250. Dragging left moves the end upwards.
int C2DRenderView::DragEndY(int x) const
{
    const int w = PictureWidth();
    if (w == 0)
        return m_ptDragStart.y();
    return TruncToInt(double(x - m_ptDragStart.x()) * PictureHeight() / w + m_ptDragStart.y());
}

// XORs a 2-pixel outline of the rectangle between a and b into the surface;
// XORing the same rectangle again restores it. A band without size (the
// one a press starts with) has no outline.
void C2DRenderView::XorBand(const QPoint& a, const QPoint& b)
{
    if (a == b)
        return;
    // The top byte is masked out so that XORing leaves it untouched; Format_RGB32 expects it to
    // stay 0xFF.
    const QRgb pen = qRgb(120, 120, 200) & 0x00FFFFFF;
    const int l = std::min(a.x(), b.x()), r = std::max(a.x(), b.x());
    const int t = std::min(a.y(), b.y()), btm = std::max(a.y(), b.y());
    const int w = m_surface.width(), h = m_surface.height();
    // Each pixel is visited once, so corners are not toggled twice. With l = 10 and r = 20 the
    // edge columns are 9, 10, 19 and 20. Only the loop limits are clipped, not the edge tests, so
    // a side beyond the surface does not show up at its border.
    for (int y = std::max(t - 1, 0); y <= std::min(btm, h - 1); ++y) {
        auto* row = reinterpret_cast<QRgb*>(m_surface.scanLine(y));
        const bool edgeRow = y <= t || y >= btm - 1;
        for (int x = std::max(l - 1, 0); x <= std::min(r, w - 1); ++x) {
            const bool edgeCol = x <= l || x >= r - 1;
            if (edgeRow || edgeCol)
                row[x] ^= pen;
        }
    }
}

void C2DRenderView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (m_rcDest.contains(pt)) {
            m_bDragging = true;
            m_ptDragStart = m_ptDragEnd = pt;
        }
    } else if (event->button() == Qt::RightButton) {
        ResetZoom();
    }
    QWidget::mousePressEvent(event);
}

void C2DRenderView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    const QPoint end(pt.x(), DragEndY(pt.x()));
    if (m_bDragging) {
        // Erasing needs exactly the points last drawn, so m_ptDragEnd has to change after this
        // call and match the band drawn next; DrawStep relies on the same pair.
        XorBand(m_ptDragStart, m_ptDragEnd);
        XorBand(m_ptDragStart, end);
        m_ptDragEnd = end;
        ShowSurface();
    }
    QWidget::mouseMoveEvent(event);
}

void C2DRenderView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint pt = event->position().toPoint();
    const int yEnd = DragEndY(pt.x());
    if (!m_rcDest.contains(pt)) {
        m_bDragging = false;
        // Letting go outside the picture cancels the zoom; clearing the surface removes the band
        // as well.
        Invalidate(true);
        return;
    }
    if (m_bDragging) {
        // The band goes; the repaint does not reach what lies outside the
        // picture, and draws nothing before playback.
        XorBand(m_ptDragStart, m_ptDragEnd);
        // Picture pixels per window pixel; it is 1 when CenterPicture has given m_rcDest the
        // picture's size.
        const double k = m_rcDest.width() > 0 ? double(PictureWidth()) / m_rcDest.width() : 1.0;
        const int l = TruncToInt((std::min(m_ptDragStart.x(), pt.x()) - m_rcDest.left()) * k);
        const int t = TruncToInt((std::min(m_ptDragStart.y(), yEnd) - m_rcDest.top()) * k);
        const int w = TruncToInt(std::abs(pt.x() - m_ptDragStart.x()) * k);
        const int h = TruncToInt(std::abs(yEnd - m_ptDragStart.y()) * k);
        // With m_rcDest at (100, 50), 800 by 600 and k = 1, a drag from (300, 200) to x = 500 ends
        // at y = 350 and gives a zoom window at (200, 150) of 200 by 150.
        m_rcSource = QRect(l, t, w, h);
        m_bDragging = false;
        Invalidate();
        QWidget::mouseReleaseEvent(event);
    }
}
