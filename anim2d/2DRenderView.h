#pragma once
// The 2D render view: owns one animation (store and display settings), its
// playback state and timer, the zoom window and the mouse handling.
//
// The view keeps a picture of its client area that stands for the window's
// surface: drawing a step composes into it (stretched copy of the zoom window,
// then the time number), the rubber band is XORed into it, snapshots read
// from it, and the paint event only shows it. What the window shows and what
// a snapshot holds are the same pixels.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <string>

#include "anim2d/2DRenderInfo.h"
#include "export/AviRecorder.h"

class C2DCommandView;

class C2DRenderView : public QWidget
{
    Q_OBJECT

public:
    explicit C2DRenderView(QWidget* parent = nullptr);
    ~C2DRenderView() override;

    // Reads a 2DA file into the store; on refusal shows the reader's message
    // and returns false.
    bool ReadAnimation(std::string path);
    // Sets m_rcDest so the picture is centred in a client area of that size.
    void CenterPicture(int width, int height);
    // Draws step `index` (nothing when it is not a step).
    void DrawStep(int index);
    // Reads a force file on first use (asks for it); true when forces are
    // available.
    bool LoadForceFile();
    void FreeAnimation();

    void Play();
    void Stop();
    void Pause();
    void StepBack();
    void StepForward();
    void RestartTimer();
    void ResetZoom();
    void SaveBitmap();
    void ToggleRecording();

    // The playback timer's tick (the timer of id 1; other ids are ignored).
    void OnTimer(int nIDEvent);

    // Repaint of the whole view; with bErase the surface is first cleared to
    // the window background.
    void Invalidate(bool bErase = false);

    // The surface as the window shows it, and a copy of one of its
    // rectangles (parts outside the surface come out black).
    const QImage& Surface() const { return m_surface; }
    QImage CaptureRect(const QRect& rc) const;

    // Picture size in pixels.
    int PictureWidth() const;
    int PictureHeight() const;
    bool IsTimerRunning() const { return m_nTimerId != 0; }

    C2DRenderInfo m_info;

    int m_nCurrentStep = 0;
    bool m_bPlaying = false;
    QRect m_rcDest;     // window pixels (left, top, width, height)
    QRect m_rcSource;   // picture pixels, the zoom window
    int m_nTimerPeriod = 10;
    bool m_bPaused = false;
    CAviRecorder m_recorder{-1, -1};
    bool m_bDragging = false;
    QPoint m_ptDragStart;
    QPoint m_ptDragEnd;
    double m_dScale = 1.0;
    int m_nRefWidth = 800;
    int m_nRefHeight = 650;

    static constexpr int kPlayTimer = 1;

signals:
    // Playing, paused or recording changed (for the frame's check marks).
    void StateChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    C2DCommandView* CommandView() const;
    void StartPlayTimer();
    void StopPlayTimer();
    int DragEndY(int x) const;
    void XorBand(const QPoint& a, const QPoint& b);
    void ClearSurface();
    // Shows the surface as it is, without drawing the step again.
    void ShowSurface();

    QImage m_surface;
    int m_nTimerId = 0;     // the platform timer behind the playback timer
    bool m_bInPaint = false;
    bool m_bSurfaceCurrent = false;   // the surface holds what must be shown
};
