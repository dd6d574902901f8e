#pragma once
// The 2D control panel: the left pane of a 2D frame. Its controls are the
// state; after every change it copies them into the render view in cell
// (0, 1) and asks it to redraw. The render view fills its labels through
// ShowParameters.
#include <QHash>
#include <QScrollArea>
#include <QSize>

#include "common/Color.h"

class C2DRenderView;
class QAbstractButton;
class QLabel;
class QPainter;
class QPoint;
class QSlider;

class C2DCommandView : public QScrollArea
{
    Q_OBJECT

public:
    explicit C2DCommandView(QWidget* parent = nullptr);

    // Sets up the controls; runs once, before the render view exists.
    void OnInitialUpdate();
    void UpdateRenderSettings();
    void ShowParameters(float fConcentration, float fShearRate, float fRestitution, float fFriction,
                        float fSpeedMin, float fSpeedMax, float fDiameterMin, float fDiameterMax,
                        int nTime, double dRangeMin, double dRangeMax);

    // The control with the given identifier (1000 ... 1041), or null.
    QWidget* Control(int nId) const;

    // The panel's own size (the template converted to pixels) plus the
    // scroll area's frame.
    QSize sizeHint() const override;

    ColorRef m_crBackground = 0x0080FF80;
    ColorRef m_crConstant = 0x00404080;
    ColorRef m_crBoundary = 0x00FFFFFF;
    int m_nColorMode = 1;

private:
    friend class C2DCommandPanel;

    void CreateControls();
    C2DRenderView* RenderView() const;
    QAbstractButton* Button(int nId) const;
    QSlider* Slider(int nId) const;
    QLabel* Label(int nId) const;

    // Handlers of the controls and of the panel's left-button release (a
    // point in the panel's client coordinates).
    void OnColorMode(int nMode);
    void OnForceCheck(int nId);
    void OnHScroll(int nSenderId);
    void OnLButtonUp(const QPoint& point);
    // Fills the three swatches with their colours; `painter` works in the
    // panel's client coordinates. Each swatch runs it when it is painted.
    void OnPaint(QPainter& painter) const;

    QWidget* m_pPanel = nullptr;         // the content of the scroll area, template 134
    QHash<int, QWidget*> m_controls;     // by control identifier
};
