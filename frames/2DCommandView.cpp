/*
 * Builds the control column of a 2D frame and carries its settings to the render view beside it.
 * CreateControls makes the widgets, files them by identifier and connects their signals;
 * OnInitialUpdate then gives them their starting values. After that, buttons and colours travel
 * through UpdateRenderSettings, while slider positions travel through OnHScroll. The render view
 * is looked up anew each time, and the handlers cope with its absence. The swatches are only
 * painted frames: the panel beneath them receives the click, and OnLButtonUp finds the swatch by
 * its rectangle.
 */
#include "frames/2DCommandView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <charconv>
#include <functional>
#include <iterator>
#include <utility>
#include <system_error>

#include "anim2d/2DRenderView.h"
#include "frames/SplitterCells.h"
#include "platform/Ids.h"
#include "platform/Platform.h"
#include "platform/QtTemplateUnits.h"
#include "platform/Texts.h"
#include "resources/Resources.h"

using namespace Ctl2D;

// The content of the scroll area: template 134. It hands its left-button
// release events to the panel.
class C2DCommandPanel : public QWidget
{
public:
    C2DCommandPanel(C2DCommandView* view, QWidget* parent) : QWidget(parent), m_pView(view) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Taking the press keeps the release here.
        if (event->button() == Qt::LeftButton)
            event->accept();
        else
            QWidget::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The position is relative to the panel, which is also what the swatch geometries are
        // relative to, so OnLButtonUp can compare them directly.
        if (event->button() == Qt::LeftButton)
            m_pView->OnLButtonUp(event->position().toPoint());
        QWidget::mouseReleaseEvent(event);
    }

private:
    C2DCommandView* m_pView;
};

namespace {

// The panel is laid out in the base units of the panels' font stand-in,
// whatever fonts the machine has, so that it fits its column.
const CBaseUnits& Base()
{
    // Worked out on first use and then shared, so that all template rectangles are converted with
    // the same units.
    static const CBaseUnits base = PanelBaseUnits();
    return base;
}

QRect Rect(int nLeft, int nTop, int nWidth, int nHeight)
{
    return TemplateRectToQRect(Base(), nLeft, nTop, nWidth, nHeight);
}

QColor ToQColor(ColorRef color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// "%.<precision>f" in the C locale, whatever the process's locale says.
QString Fixed(double value, int nPrecision)
{
    // The largest double has 309 digits before the point. With a sign, the point and the at most 5
    // decimals asked for here, that makes 316 characters, so the buffer has room.
    char text[400];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, nPrecision);
    if (result.ec != std::errc())
        return QString();
    // to_chars writes no terminating zero, so the length has to come from the end pointer.
    return QString::fromLatin1(text, static_cast<qsizetype>(result.ptr - text));
}

// A colour swatch: an empty frame with a sunken edge and a black line inside
// it. It takes no clicks. Its inside is filled by the panel's paint handler,
// which it runs in its own paint pass with the panel's coordinates, so that
// no group box drawn over the panel covers the colour.
class CSwatchFrame : public QFrame
{
public:
    CSwatchFrame(std::function<void(QPainter&)> paintPanel, QWidget* parent)
        : QFrame(parent), m_paintPanel(std::move(paintPanel))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.save();
        // Moves the origin to the panel's corner. For a swatch at x = 100, the panel's x = 100
        // then lands on the swatch's own x = 0. The callback fills all three swatch rectangles,
        // but clipping to this widget leaves only its own visible.
        p.translate(-pos());
        m_paintPanel(p);
        p.restore();
        // After the restore, coordinates count from the swatch's own corner again.
        const QRect r = rect();
        if (r.width() < 2 || r.height() < 2)
            return;
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        if (r.width() >= 4 && r.height() >= 4) {
            p.setPen(Qt::black);
            p.setBrush(Qt::NoBrush);
            // An outline drawn with a one-pixel pen covers one pixel more than the rectangle's
            // width. In a swatch 10 pixels wide the adjusted rectangle is 7 wide and starts at 1,
            // so the line runs from 1 to 8, just inside the edges at 0 and 9.
            p.drawRect(r.adjusted(1, 1, -2, -2));
        }
    }

private:
    std::function<void(QPainter&)> m_paintPanel;
};

// The colour modes of the seven radio buttons.
struct CModeButton
{
    int nId;
    const char* szText;
    // The value stored in m_nColorMode and copied to the render view.
    int nMode;
};

// The order matters: CreateControls pairs these entries with modeRects by index, so a new or moved
// entry needs the same change there.
constexpr CModeButton kModeButtons[] = {
    {kRadioSpeed, kTextSpeed, 1},   {kRadioDiameter, kTextDiameter, 2},
    {kRadioConstant, kTextConstant, 3}, {kRadioCoordX, kTextCoordX, 4},
    {kRadioCoordY, kTextCoordY, 5}, {kRadioCoord, kTextCoord, 6},
    {kRadioPart, kTextPart, 7},
};

// At most one of these is meant to be checked at a time; OnForceCheck clears the others.
constexpr int kForceChecks[] = {kCheckForceNormal, kCheckForceTangential, kCheckForceMagnitude};

// CreateControls connects exactly these sliders to OnHScroll. A slider left out would move without
// telling the render view.
constexpr int kSliders[] = {kSliderForceWidth, kSliderForceWidthScale, kSliderOutlineWidth,
                            kSliderDotRadius,  kSliderBoundaryWidth,   kSliderTimestep};

constexpr int kSwatches[] = {kSwatchBackground, kSwatchConstant, kSwatchBoundary};

} // namespace

C2DCommandView::C2DCommandView(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // The panel keeps the fixed size it gets in CreateControls instead of being stretched to the
    // viewport.
    setWidgetResizable(false);
    // The panel fills its column's width; only a pane lower than the panel
    // scrolls.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CreateControls();
}

// Lays out the controls by template units and connects them. Ranges and starting values are not
// set here but in OnInitialUpdate, which therefore runs with the signals already connected.
void C2DCommandView::CreateControls()
{
    // Created without a parent; setWidget at the end hands it to the scroll area, which then owns
    // it and its child controls.
    auto* panel = new C2DCommandPanel(this, nullptr);
    m_pPanel = panel;
    panel->setFont(PanelFont());
    panel->setAutoFillBackground(true);
    panel->setBackgroundRole(QPalette::Window);
    panel->setFixedSize(TemplateXToPixels(127, Base()), TemplateYToPixels(430, Base()));

    const auto place = [](QWidget* w, const QRect& rc) {
        w->setGeometry(rc);
        return w;
    };
    // Group boxes are mere decoration: they are not filed under an identifier, and they let mouse
    // events through to the panel.
    const auto group = [&](const char* text, const QRect& rc) {
        auto* box = new QGroupBox(QString::fromUtf8(text), panel);
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        place(box, rc);
    };
    const auto label = [&](const char* text, const QRect& rc) {
        auto* l = new QLabel(QString::fromUtf8(text), panel);
        l->setTextFormat(Qt::PlainText);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A name is not cut where the font stand-in is a little wider than
        // the template's font: each name has room before the next control.
        place(l, QRect(rc.topLeft(), QSize(std::max(rc.width(), l->sizeHint().width()), rc.height())));
        return l;
    };
    // Files a control under its identifier. Control and the typed lookups built on it find only
    // what has passed through here.
    const auto add = [&](int nId, QWidget* w, const QRect& rc) {
        w->setObjectName(QString::number(nId));
        place(w, rc);
        m_controls.insert(nId, w);
    };
    const auto valueLabel = [&](int nId, const QRect& rc) {
        auto* l = new QLabel(panel);
        l->setTextFormat(Qt::PlainText);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        add(nId, l, rc);
    };
    const auto swatch = [&](int nId, const QRect& rc) {
        // The swatch calls back into OnPaint, so it shows the current colour members and holds no
        // colour of its own.
        add(nId, new CSwatchFrame([this](QPainter& p) { OnPaint(p); }, panel), rc);
    };
    const auto check = [&](int nId, const char* text, const QRect& rc) {
        auto* box = new QCheckBox(QString::fromUtf8(text), panel);
        add(nId, box, rc);
    };
    const auto slider = [&](int nId, const QRect& rc) {
        auto* s = new QSlider(Qt::Horizontal, panel);
        s->setTickPosition(QSlider::NoTicks);
        add(nId, s, rc);
    };
    // Only the position is converted from template units; the size is the image's own in pixels,
    // so the picture is not scaled.
    const auto picture = [&](const QImage& image, int nLeft, int nTop, const char* name) {
        auto* l = new QLabel(panel);
        l->setObjectName(QString::fromLatin1(name));
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->setPixmap(QPixmap::fromImage(image));
        l->setGeometry(QRect(QPoint(TemplateXToPixels(nLeft, Base()), TemplateYToPixels(nTop, Base())),
                             image.size()));
    };

    // Group boxes first, so that the controls inside them lie above them.
    group(kTextColors, Rect(5, 3, 115, 84));
    group(kTextOutlineSize, Rect(5, 149, 115, 25));
    group(kTextDotSize, Rect(5, 180, 115, 25));
    group(kTextBoundary, Rect(5, 210, 115, 26));
    group(kTextTimestep, Rect(5, 237, 115, 24));
    group(kTextParameters, Rect(5, 263, 115, 137));

    label(kTextBackground, Rect(19, 13, 40, 10));
    swatch(kSwatchBackground, Rect(68, 13, 40, 10));

    auto* modes = new QButtonGroup(this);
    modes->setExclusive(true);
    // One rectangle for each entry of kModeButtons, in the same order.
    const QRect modeRects[] = {Rect(8, 29, 43, 10), Rect(63, 29, 47, 10), Rect(8, 43, 47, 10),
                               Rect(8, 57, 44, 10), Rect(61, 57, 44, 10), Rect(8, 71, 44, 10),
                               Rect(61, 72, 44, 10)};
    for (std::size_t i = 0; i < std::size(kModeButtons); ++i) {
        const CModeButton& mode = kModeButtons[i];
        auto* radio = new QRadioButton(QString::fromUtf8(mode.szText), panel);
        add(mode.nId, radio, modeRects[i]);
        modes->addButton(radio, mode.nId);
        // Copied out so that the handler holds the plain number rather than a reference to the
        // loop's table entry.
        const int nMode = mode.nMode;
        // clicked, not toggled: choosing the mode already chosen sends it again.
        connect(radio, &QAbstractButton::clicked, this, [this, nMode] { OnColorMode(nMode); });
    }
    swatch(kSwatchConstant, Rect(63, 43, 40, 10));

    check(kCheckForceNormal, kTextForceNormal, Rect(15, 93, 19, 10));
    check(kCheckForceTangential, kTextForceTangential, Rect(41, 94, 20, 10));
    check(kCheckForceMagnitude, kTextForceMagnitude, Rect(69, 94, 20, 10));
    check(kCheckOutline, kTextOutline, Rect(15, 111, 20, 10));
    check(kCheckDot, kTextDot, Rect(41, 111, 22, 10));
    check(kCheckRotation, kTextRotation, Rect(69, 111, 24, 10));
    check(kCheckBlackEdge, kTextBlackEdge, Rect(94, 111, 20, 10));
    check(kCheckScaleForceWidth, kTextScaleForceWidth, Rect(2, 132, 20, 10));
    slider(kSliderForceWidth, Rect(22, 130, 100, 8));
    slider(kSliderForceWidthScale, Rect(22, 140, 100, 8));

    slider(kSliderOutlineWidth, Rect(16, 159, 94, 12));
    slider(kSliderDotRadius, Rect(16, 190, 94, 12));

    check(kCheckBoundary, "", Rect(10, 221, 8, 8));
    swatch(kSwatchBoundary, Rect(23, 219, 12, 10));
    slider(kSliderBoundaryWidth, Rect(38, 219, 78, 12));

    slider(kSliderTimestep, Rect(16, 246, 94, 12));

    struct CParameterRow
    {
        const char* szName;
        int nId;
        int nTop;
    };
    // The last number is the row's top in template units. Names start at 10 and values at 72, so
    // the two columns line up.
    constexpr CParameterRow rows[] = {{kTextConcentration, kLabelConcentration, 280},
                                      {kTextShearRate, kLabelShearRate, 296},
                                      {kTextRestitution, kLabelRestitution, 310},
                                      {kTextFriction, kLabelFriction, 325},
                                      {kTextTime, kLabelTime, 340}};
    for (const CParameterRow& row : rows) {
        label(row.szName, Rect(10, row.nTop, 60, 8));
        valueLabel(row.nId, Rect(72, row.nTop, 40, 8));
    }

    picture(ColorBarPicture(), 15, 357, "ColorBar");
    valueLabel(kLabelRangeMin, Rect(18, 387, 41, 8));
    valueLabel(kLabelRangeMax, Rect(64, 387, 44, 8));
    picture(PanelLogo(0), 1, 403, "LogoLeft");
    picture(PanelLogo(1), 62, 403, "LogoRight");

    // These boxes need no work beyond copying the state. The force boxes are connected separately
    // because a force file has to be loaded first.
    for (const int nId : {kCheckOutline, kCheckDot, kCheckRotation, kCheckBlackEdge,
                          kCheckScaleForceWidth, kCheckBoundary})
        connect(Button(nId), &QAbstractButton::clicked, this, [this] { UpdateRenderSettings(); });
    for (const int nId : kForceChecks)
        connect(Button(nId), &QAbstractButton::clicked, this, [this, nId] { OnForceCheck(nId); });
    for (const int nId : kSliders) {
        QSlider* s = Slider(nId);
        // valueChanged reports movement by mouse, keys or code. sliderReleased sends the position
        // once more when a drag ends, even if the value has not changed since.
        connect(s, &QSlider::valueChanged, this, [this, nId] { OnHScroll(nId); });
        connect(s, &QSlider::sliderReleased, this, [this, nId] { OnHScroll(nId); });
    }

    setWidget(panel);
}

// Since the constructor sets NoFrame, frameWidth is 0 and the hint equals the panel's size.
QSize C2DCommandView::sizeHint() const
{
    const int f = 2 * frameWidth();
    return m_pPanel->size() + QSize(f, f);
}

QWidget* C2DCommandView::Control(int nId) const
{
    return m_controls.value(nId, nullptr);
}

// Gives null for an unknown identifier and also for a control of another kind. The callers here
// use the result unchecked, so the identifier must be one that CreateControls filed as a button;
// the same rule holds for Slider and Label.
QAbstractButton* C2DCommandView::Button(int nId) const
{
    return qobject_cast<QAbstractButton*>(Control(nId));
}

QSlider* C2DCommandView::Slider(int nId) const
{
    return qobject_cast<QSlider*>(Control(nId));
}

QLabel* C2DCommandView::Label(int nId) const
{
    return qobject_cast<QLabel*>(Control(nId));
}

// Cell 1 is the pane to the right of this one. It is empty while the frame is being built, so
// callers test for null.
C2DRenderView* C2DCommandView::RenderView() const
{
    return SplitterCell<C2DRenderView>(this, 1);
}

void C2DCommandView::OnInitialUpdate()
{
    m_crConstant = 0x00404080;
    m_crBackground = 0x0080FF80;
    m_crBoundary = 0x00FFFFFF;

    // setChecked does not emit clicked, so OnColorMode does not run and the matching mode has to
    // be set by hand.
    Button(kRadioSpeed)->setChecked(true);
    m_nColorMode = 1;

    // Nothing reaches a render view from here, even if one existed already.
    const auto setSlider = [this](int nId, int nMin, int nMax, int nPos) {
        QSlider* s = Slider(nId);
        // setRange and setValue can both emit valueChanged, which would run OnHScroll in the
        // middle of the setup. The signals are blocked until the lambda returns.
        const QSignalBlocker blocker(s);
        s->setRange(nMin, nMax);
        s->setSingleStep(1);
        // A page is a fifth of the range: 200 for 0 to 1000 and 6 for 0 to 30. For 1 to 10, 9 / 5
        // rounds down to 1, and the lower bound of 1 keeps a narrower range from getting a page of
        // 0.
        s->setPageStep(std::max(1, (nMax - nMin) / 5));
        s->setValue(nPos);
    };
    setSlider(kSliderTimestep, 0, 1000, 100);
    setSlider(kSliderBoundaryWidth, 0, 30, 5);
    Button(kCheckBoundary)->setChecked(true);
    setSlider(kSliderDotRadius, 1, 10, 1);
    setSlider(kSliderOutlineWidth, 1, 10, 1);
    setSlider(kSliderForceWidth, 0, 20, 2);
    setSlider(kSliderForceWidthScale, 0, 100, 0);

    m_pPanel->update();
}

// Copies the colours, the colour mode and the check boxes into the render view and asks for a
// redraw. Slider positions are not included; they go through OnHScroll.
void C2DCommandView::UpdateRenderSettings()
{
    C2DRenderView* view = RenderView();
    if (!view)
        return;
    C2DRenderInfo& info = view->m_info;

    info.m_crConstant = m_crConstant;
    info.m_crBackground = m_crBackground;
    info.m_crBoundary = m_crBoundary;
    info.m_nColorMode = m_nColorMode;

    info.m_bShowOutline = Button(kCheckOutline)->isChecked();
    info.m_bShowDot = Button(kCheckDot)->isChecked();
    info.m_bShowRotation = Button(kCheckRotation)->isChecked();
    info.m_bShowBoundary = Button(kCheckBoundary)->isChecked();
    info.m_bBlackEdge = Button(kCheckBlackEdge)->isChecked();

    // No checked box leaves 0, meaning no force kind is chosen. The later tests win, so if several
    // boxes were checked, magnitude would give 3.
    info.m_nForceKind = 0;
    if (Button(kCheckForceNormal)->isChecked())
        info.m_nForceKind = 1;
    if (Button(kCheckForceTangential)->isChecked())
        info.m_nForceKind = 2;
    if (Button(kCheckForceMagnitude)->isChecked())
        info.m_nForceKind = 3;

    info.m_bScaleForceWidth = Button(kCheckScaleForceWidth)->isChecked();

    view->Invalidate(false);
}

void C2DCommandView::OnColorMode(int nMode)
{
    m_nColorMode = nMode;
    UpdateRenderSettings();
}

// Runs after Qt has already toggled the box, for checking as well as unchecking. The force file is
// asked for first, and the new state is passed on only if that succeeds.
void C2DCommandView::OnForceCheck(int nId)
{
    QAbstractButton* clicked = Button(nId);
    C2DRenderView* view = RenderView();
    // Without a render view there are no forces to show either.
    if (!view || !view->LoadForceFile()) {
        // Undoes the user's tick. The other boxes keep their state and no settings are sent.
        clicked->setChecked(false);
        return;
    }
    // Checking one box clears the other two. Unchecking leaves all three clear, so the force kind
    // becomes 0. setChecked emits no clicked signal, so this handler is not entered again.
    if (clicked->isChecked()) {
        for (const int nOther : kForceChecks)
            if (nOther != nId)
                Button(nOther)->setChecked(false);
    }
    UpdateRenderSettings();
}

// Handles both movement and release for every slider in kSliders. Without a render view the slider
// simply keeps its position.
void C2DCommandView::OnHScroll(int nSenderId)
{
    C2DRenderView* view = RenderView();
    if (!view)
        return;
    C2DRenderInfo& info = view->m_info;
    const int nPos = Slider(nSenderId)->value();
    switch (nSenderId) {
    case kSliderTimestep:
        // The period is stored before the restart, so that the timer can start again with the new
        // value.
        view->m_nTimerPeriod = nPos;
        view->RestartTimer();
        break;
    case kSliderBoundaryWidth:
        info.m_nBoundaryWidth = nPos;
        break;
    case kSliderDotRadius:
        info.m_nDotRadius = nPos;
        break;
    case kSliderOutlineWidth:
        info.m_nOutlineWidth = nPos;
        break;
    // The two force width sliders end up here because their values are read below on every call,
    // whichever slider moved.
    default:
        break;
    }
    info.m_dForceWidth = static_cast<double>(Slider(kSliderForceWidth)->value());
    // Dividing by 1.0 only turns the position into a double: 35 becomes 35.0.
    info.m_dForceWidthScale = Slider(kSliderForceWidthScale)->value() / 1.0;
    view->Invalidate(false);
}

// Finds the swatch under the released button and lets the user choose a new colour for it. A
// release elsewhere on the panel does nothing.
void C2DCommandView::OnLButtonUp(const QPoint& point)
{
    for (const int nId : kSwatches) {
        const QRect rc = Control(nId)->geometry();
        if (!rc.contains(point))
            continue;
        // A reference, so the accepted colour goes straight into the member that belongs to this
        // swatch.
        ColorRef& field = nId == kSwatchBackground ? m_crBackground
                          : nId == kSwatchConstant ? m_crConstant
                                                   : m_crBoundary;
        // Starts as the current colour and is copied back only on acceptance, so a cancelled
        // choice changes nothing.
        ColorRef chosen = field;
        if (Platform().ChooseColor(field, chosen)) {
            field = chosen;
            // Repaints the swatch's area of the panel; the swatch lying there then fetches the new
            // colour through OnPaint.
            m_pPanel->update(rc);
            UpdateRenderSettings();
        }
        break;   // the swatches do not overlap
    }
}

void C2DCommandView::OnPaint(QPainter& painter) const
{
    painter.fillRect(Control(kSwatchBackground)->geometry(), ToQColor(m_crBackground));
    painter.fillRect(Control(kSwatchConstant)->geometry(), ToQColor(m_crConstant));
    painter.fillRect(Control(kSwatchBoundary)->geometry(), ToQColor(m_crBoundary));
}

// The four unnamed values are the speed and diameter limits, which have no label of their own
// here. The two range labels show the limits passed at the end.
void C2DCommandView::ShowParameters(float fConcentration, float fShearRate, float fRestitution,
                                    float fFriction, float, float, float, float, int nTime,
                                    double dRangeMin, double dRangeMax)
{
    Label(kLabelConcentration)->setText(Fixed(static_cast<double>(fConcentration), 3));
    // Shear rate gets five decimals where its neighbours get three: 0.00125 would otherwise appear
    // as 0.001.
    Label(kLabelShearRate)->setText(Fixed(static_cast<double>(fShearRate), 5));
    Label(kLabelRestitution)->setText(Fixed(static_cast<double>(fRestitution), 3));
    Label(kLabelFriction)->setText(Fixed(static_cast<double>(fFriction), 3));
    Label(kLabelTime)->setText(QString::number(nTime));
    Label(kLabelRangeMin)->setText(Fixed(dRangeMin, 4));
    Label(kLabelRangeMax)->setText(Fixed(dRangeMax, 4));
}
