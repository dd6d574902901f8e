// The 2D control panel, driven through its real widgets inside a real
// splitter, with a real render view in cell (0, 1) that has read a small 2DA
// file. The choosers are answered by the scripted platform.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "anim2d/2DRenderView.h"
#include "frames/2DCommandView.h"
#include "platform/ScriptedPlatform.h"
#include "tests/support/CommaLocale.h"

namespace {

// Two steps of two particles in a 10 x 5 domain (scale 80: an 800 x 400
// picture). Particle 1 lies at picture pixel (200, 200) with speed 1, the
// slowest of the file, so it is blue in mode Speed.
const char* const kAnimation =
    "2DA:\n"
    "0 10 0 5\n"
    "0.5 0.00123 0.9 0.3\n"
    "0\n"
    "1 2 0\n"
    "1 2.5 2.5 1.0 0 1 0 0 1\n"
    "2 7.5 2.5 1.0 0 3 0 0 2\n"
    "2 2 0\n"
    "1 2.5 2.5 1.0 0 1 0 0 1\n"
    "2 7.5 2.5 1.0 0 3 0 0 2\n";

// Force data with two steps, as many as the animation has. The first line tells the two kinds of
// file apart: forceBoxWithoutForces offers the 2DA file where this one is wanted and expects a
// refusal.
const char* const kForces =
    "2DF:\n"
    "1 1\n"
    "1 1 2 10.0 5.0\n"
    "2 1\n"
    "1 1 2 20.0 -5.0\n";

// Counts the paint events a widget receives.
class CPaintCounter : public QObject
{
public:
    // Tests wait for this to rise above 0, set it back to 0, and then wait again for the paint
    // caused by their own action.
    int m_nPaints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_nPaints;
        // Returning false passes the event on, so the watched widget still paints itself.
        return false;
    }
};

// The playback timer of the view: its period, or -1 when none runs.
int TimerPeriodOf(QObject* view)
{
    // Asks the event dispatcher instead of the view, so the tests see whether a timer really runs
    // and not just which period is stored. Only the first timer is looked at, which presumes that
    // the view has no more than one.
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(view);
    return timers.isEmpty() ? -1 : timers.first().interval;
}

QRgb Rgb(ColorRef color)
{
    // ColorRef keeps red in the low byte and QRgb keeps it above green and blue. 0x00404080 is red
    // 0x80, green 0x40, blue 0x40 and becomes 0xFF804040.
    return qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

// The settings of a view set to values no panel writes, so that every
// write shows.
void SetSentinels(C2DRenderView& view)
{
    // Each flag gets the opposite of the panel's initial check box: the five boxes that start off
    // are set to true, the boundary that starts on to false. The numbers lie outside what the
    // controls can send, for example -1 for sizes whose sliders start at 0 or 1. Whether forces
    // are loaded is left alone.
    C2DRenderInfo& info = view.m_info;
    info.m_crConstant = info.m_crBackground = info.m_crBoundary = 0x00010203;
    info.m_nColorMode = -1;
    info.m_bShowOutline = info.m_bShowDot = info.m_bShowRotation = info.m_bBlackEdge = true;
    info.m_bShowBoundary = false;
    info.m_bScaleForceWidth = true;
    info.m_nForceKind = 7;
    info.m_nBoundaryWidth = info.m_nDotRadius = info.m_nOutlineWidth = -1;
    info.m_dForceWidth = info.m_dForceWidthScale = -1.0;
    view.m_nTimerPeriod = -1;
}

// Makes a comma-decimal C locale current for LC_NUMERIC. False when there
// is none and none can be made.
bool UseCommaLocale(const QString& folder)
{
    // The change holds for the whole process, so the caller has to restore the earlier locale;
    // showParameters does it with a guard object.
    const std::string name = CommaLocale(folder.toStdString());
    return !name.empty() && std::setlocale(LC_NUMERIC, name.c_str()) != nullptr;
}

} // namespace

// Qt Test runs the private slots as tests and takes the rows for a test from the slot of the same
// name ending in _data. init and cleanup run around every row, so each one gets a fresh splitter,
// panel, view, platform and folder. Open is a separate step because some tests must see the panel
// before or without an animation. Controls are found by their numeric ids through Control.
class C2DCommandViewTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void initialState_data();
    void initialState();
    void layout();
    void colorModes_data();
    void colorModes();
    void checkBoxes_data();
    void checkBoxes();
    void modeSwitchRedrawsTheStepOnShow();
    void redrawWithoutErasing_data();
    void redrawWithoutErasing();
    void viewDefaultsHoldUntilASliderMoves();
    void sliders_data();
    void sliders();
    void sliderEndOfMovement();
    void timestepRestartsARunningTimer();
    void forceBoxWithoutForces_data();
    void forceBoxWithoutForces();
    void forceBoxesWithForces();
    void swatches_data();
    void swatches();
    void clickJustOutsideASwatch();
    void labelsFollowTheView();
    void showParameters_data();
    void showParameters();
    void panelWithoutRenderView();

private:
    // Initial update, then the view reads the animation.
    void Open();
    // Gives null when the control has another class than T. The tests use the result at once, so T
    // has to match the id.
    template <class T> T* Get(int nId) { return qobject_cast<T*>(m_pPanel->Control(nId)); }
    QPoint ParticlePixel() const
    {
        // The picture does not start at the corner of the view, so its position is added. With
        // m_rcDest at (50, 60), particle 1 would be looked up at (250, 260).
        return QPoint(m_pView->m_rcDest.x() + 200, m_pView->m_rcDest.y() + 200);
    }
    // A click of the left button at a point of the panel, delivered as the
    // window system delivers it (to whatever widget lies there).
    void ClickPanel(const QPoint& ptPanel)
    {
        // Points are given in coordinates of the panel's content widget, the same that geometry()
        // of a control uses here, and are mapped to the splitter because that is the window.
        // Sending the click to the window handle leaves it to Qt to find the widget below the
        // point.
        QWidget* content = m_pPanel->widget();
        const QPoint ptWindow = content->mapTo(m_pSplitter, ptPanel);
        QTest::mouseClick(m_pSplitter->windowHandle(), Qt::LeftButton, {}, ptWindow);
    }

    std::unique_ptr<QTemporaryDir> m_pDir;
    QString m_strAnimation, m_strForces;
    QString m_strFolder;
    // The scope is built on the platform object, so it has to go first. cleanup resets the two in
    // that order.
    std::unique_ptr<CScriptedPlatform> m_pPlatform;
    std::unique_ptr<CPlatformScope> m_pScope;
    // The splitter owns the panel and the view once they are added. These are plain pointers for
    // access, and deleting the splitter ends the life of all three.
    QSplitter* m_pSplitter = nullptr;
    C2DCommandView* m_pPanel = nullptr;
    C2DRenderView* m_pView = nullptr;
};

void C2DCommandViewTest::init()
{
    // Remembered before a test can change the folder, so that cleanup can go back to it. It also
    // has to leave the temporary folder before later tests run.
    m_strFolder = QDir::currentPath();
    m_pDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pDir->isValid());
    // Writes one input file and returns its path. The QFile is closed when the lambda returns, so
    // the text is on disk before a view opens it.
    const auto write = [this](const char* name, const char* text) {
        const QString path = m_pDir->filePath(QString::fromLatin1(name));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        return path;
    };
    m_strAnimation = write("anim.dat", kAnimation);
    m_strForces = write("forces.dat", kForces);

    m_pPlatform = std::make_unique<CScriptedPlatform>();
    m_pScope = std::make_unique<CPlatformScope>(*m_pPlatform);

    // As a 2D frame builds its panes: the panel in cell (0, 0), the render
    // view in cell (0, 1).
    m_pSplitter = new QSplitter(Qt::Horizontal);
    m_pPanel = new C2DCommandView;
    // The order of the two addWidget calls decides the cells: the panel gets index 0 and the view
    // index 1.
    m_pSplitter->addWidget(m_pPanel);
    m_pView = new C2DRenderView;
    m_pSplitter->addWidget(m_pView);
    m_pSplitter->resize(1100, 520);
    m_pSplitter->setSizes({190, 910});
    m_pSplitter->show();
    // Clicks are sent through the window handle, and paint events are counted and waited for, so
    // the window must be on screen before a test starts.
    QVERIFY(QTest::qWaitForWindowExposed(m_pSplitter));
}

void C2DCommandViewTest::cleanup()
{
    // The widgets go while the platform still exists; only then are the scope and the platform
    // released.
    delete m_pSplitter;
    m_pSplitter = nullptr;
    m_pScope.reset();
    m_pPlatform.reset();
    m_pDir.reset();
    // Force choosers move the current folder to the chosen file's folder.
    QDir::setCurrent(m_strFolder);
}

void C2DCommandViewTest::Open()
{
    // The panel is set up first, since reading the animation already reports parameters to its
    // labels; labelsFollowTheView relies on that.
    m_pPanel->OnInitialUpdate();
    QVERIFY(m_pView->ReadAnimation(m_strAnimation.toStdString()));
    // ParticlePixel measures from m_rcDest, so the picture is placed for the present size of the
    // pane before a test looks up a pixel.
    m_pView->CenterPicture(m_pView->width(), m_pView->height());
    QCOMPARE(m_pView->m_info.m_arrSteps.size(), std::size_t(2));
}

void C2DCommandViewTest::initialState_data()
{
    // One row describes one control. initialState looks at the class of the control and compares
    // just the columns that apply, so the zeros in button rows and the empty texts in slider rows
    // are fillers.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("minimum");   // sliders only
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");

    QTest::newRow("Speed") << 1006 << "Speed" << true << 0 << 0 << 0;
    QTest::newRow("Diameter") << 1003 << "Diameter" << false << 0 << 0 << 0;
    QTest::newRow("Constant") << 1005 << "Constant" << false << 0 << 0 << 0;
    QTest::newRow("CoordX") << 1010 << "CoordX" << false << 0 << 0 << 0;
    QTest::newRow("CoordY") << 1011 << "CoordY" << false << 0 << 0 << 0;
    QTest::newRow("Coord") << 1012 << "Coord" << false << 0 << 0 << 0;
    QTest::newRow("Part") << 1020 << "Part" << false << 0 << 0 << 0;
    QTest::newRow("N") << 1029 << "N" << false << 0 << 0 << 0;
    QTest::newRow("S") << 1030 << "S" << false << 0 << 0 << 0;
    QTest::newRow("T") << 1031 << "T" << false << 0 << 0 << 0;
    QTest::newRow("C") << 1032 << "C" << false << 0 << 0 << 0;
    QTest::newRow("O") << 1033 << "O" << false << 0 << 0 << 0;
    QTest::newRow("R") << 1034 << "R" << false << 0 << 0 << 0;
    QTest::newRow("B") << 1040 << "B" << false << 0 << 0 << 0;
    QTest::newRow("A") << 1035 << "A" << false << 0 << 0 << 0;
    QTest::newRow("boundary shown") << 1026 << "" << true << 0 << 0 << 0;
    // For sliders the three numbers are minimum, maximum and starting position. Other tests count
    // on these positions, for instance on force width 2 and scale 0 being sent when a different
    // slider moves.
    QTest::newRow("force width") << 1036 << "" << false << 0 << 20 << 2;
    QTest::newRow("force width scale") << 1037 << "" << false << 0 << 100 << 0;
    QTest::newRow("C Size") << 1009 << "" << false << 1 << 10 << 1;
    QTest::newRow("O Size") << 1008 << "" << false << 1 << 10 << 1;
    QTest::newRow("Boundary") << 1007 << "" << false << 0 << 30 << 5;
    QTest::newRow("Timestep") << 1002 << "" << false << 0 << 1000 << 100;
    // These seven labels show the parameters. They exist from the start but stay empty until
    // something is reported.
    for (const int id : {1013, 1014, 1015, 1016, 1017, 1038, 1039})
        QTest::addRow("label %d", id) << id << "" << false << 0 << 0 << 0;
}

void C2DCommandViewTest::initialState()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(bool, checked);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, position);

    // The view exists here already; the initial update still sends nothing.
    SetSentinels(*m_pView);
    m_pPanel->OnInitialUpdate();
    QCOMPARE(m_pView->m_info.m_nColorMode, -1);
    QCOMPARE(m_pView->m_info.m_nBoundaryWidth, -1);
    QCOMPARE(m_pView->m_info.m_dForceWidth, -1.0);
    QCOMPARE(m_pView->m_nTimerPeriod, -1);

    // The colours have blue in the high byte: 0x0080FF80 is red 0x80, green 0xFF, blue 0x80.
    QCOMPARE(m_pPanel->m_crBackground, ColorRef(0x0080FF80));
    QCOMPARE(m_pPanel->m_crConstant, ColorRef(0x00404080));
    QCOMPARE(m_pPanel->m_crBoundary, ColorRef(0x00FFFFFF));
    QCOMPARE(m_pPanel->m_nColorMode, 1);

    QWidget* control = m_pPanel->Control(id);
    QVERIFY(control);
    // The slider is tried first, then any button, and what is left must be a label, so a control
    // of an unforeseen class fails at the last check.
    if (auto* slider = qobject_cast<QSlider*>(control)) {
        QCOMPARE(slider->orientation(), Qt::Horizontal);
        QCOMPARE(slider->tickPosition(), QSlider::NoTicks);
        QCOMPARE(slider->minimum(), minimum);
        QCOMPARE(slider->maximum(), maximum);
        QCOMPARE(slider->value(), position);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        QCOMPARE(button->text(), text);
        QCOMPARE(button->isChecked(), checked);
        const bool radio = qobject_cast<QRadioButton*>(control) != nullptr;
        // The seven colour modes must be radio buttons; every other button in the table must be a
        // check box.
        QCOMPARE(radio, id == 1006 || id == 1003 || id == 1005 || id == 1010 || id == 1011 ||
                            id == 1012 || id == 1020);
        QVERIFY(radio || qobject_cast<QCheckBox*>(control));
    } else {
        auto* label = qobject_cast<QLabel*>(control);
        QVERIFY(label);
        QCOMPARE(label->text(), QString());
    }
}

void C2DCommandViewTest::layout()
{
    m_pPanel->OnInitialUpdate();
    QWidget* content = m_pPanel->widget();
    QVERIFY(content);
    // The width may differ by 4 pixels from the 190 that init gives to the panel's pane.
    QVERIFY2(content->width() >= 186 && content->width() <= 194,
             qPrintable(QString::number(content->width())));
    QCOMPARE(m_pPanel->sizeHint().width(), content->width());

    // The gaps are tested too: 1018, 1019, 1021 to 1025, 1027, 1028 and 1041 must yield null. A
    // new control with one of these ids needs a change here.
    for (int id = 1000; id <= 1041; ++id) {
        const bool exists = (id <= 1017) || id == 1020 || id == 1026 || (id >= 1029 && id <= 1040);
        QCOMPARE(m_pPanel->Control(id) != nullptr, exists);
        if (exists)
            QVERIFY2(content->rect().contains(m_pPanel->Control(id)->geometry()),
                     qPrintable(QString::number(id)));
    }

    QStringList groups;
    // The list is compared in order and letter by letter, so both the sequence in which
    // findChildren meets the boxes and the exact titles count.
    for (QGroupBox* box : content->findChildren<QGroupBox*>())
        groups << box->title();
    QCOMPARE(groups, (QStringList{"Colors", "C Size", "O Size", "Boundary", "Timestep", "Paremeter"}));
    QStringList names;
    // Labels without text are passed over. After the initial update this leaves out the seven
    // value labels, so the fixed captions remain.
    for (QLabel* label : content->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            names << label->text();
    QCOMPARE(names, (QStringList{"Background", "Concentration", "Shear rate", "Restitution",
                                 "Friction", "Time(i)"}));
    // The colour bar has no id in the tests; it is found by its object name, which must stay as it
    // is.
    auto* bar = content->findChild<QLabel*>(QStringLiteral("ColorBar"));
    QVERIFY(bar);
    QCOMPARE(bar->size(), QSize(139, 35));
    QCOMPARE(bar->pixmap().size(), QSize(139, 35));

    // A pane lower than the panel scrolls vertically.
    m_pSplitter->resize(1100, 300);
    // The scroll range follows from layout events, so it is waited for. At its maximum the lower
    // edge of the content meets the lower edge of the viewport.
    QTRY_VERIFY(m_pPanel->verticalScrollBar()->maximum() > 0);
    QCOMPARE(m_pPanel->verticalScrollBar()->maximum(), content->height() - m_pPanel->viewport()->height());
}

void C2DCommandViewTest::colorModes_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("mode");
    // The modes count from 1 to 7 in this order. The same numbers are expected in the panel and in
    // the render view.
    QTest::newRow("Speed") << 1006 << 1;
    QTest::newRow("Diameter") << 1003 << 2;
    QTest::newRow("Constant") << 1005 << 3;
    QTest::newRow("CoordX") << 1010 << 4;
    QTest::newRow("CoordY") << 1011 << 5;
    QTest::newRow("Coord") << 1012 << 6;
    QTest::newRow("Part") << 1020 << 7;
}

void C2DCommandViewTest::colorModes()
{
    QFETCH(int, id);
    QFETCH(int, mode);
    Open();
    // Set after Open, so that values found later can only stem from the click.
    SetSentinels(*m_pView);

    auto* radio = Get<QRadioButton>(id);
    radio->click();
    QCOMPARE(m_pPanel->m_nColorMode, mode);
    const C2DRenderInfo& info = m_pView->m_info;
    QCOMPARE(info.m_nColorMode, mode);
    // Choosing one mode must release the other six, whichever was selected before.
    for (const int other : {1006, 1003, 1005, 1010, 1011, 1012, 1020})
        QCOMPARE(Get<QRadioButton>(other)->isChecked(), other == id);
    // The whole state of the panel went over, the sliders excepted.
    QCOMPARE(info.m_crBackground, ColorRef(0x0080FF80));
    QCOMPARE(info.m_crConstant, ColorRef(0x00404080));
    QCOMPARE(info.m_crBoundary, ColorRef(0x00FFFFFF));
    QVERIFY(!info.m_bShowOutline && !info.m_bShowDot && !info.m_bShowRotation && !info.m_bBlackEdge);
    QVERIFY(info.m_bShowBoundary);
    QVERIFY(!info.m_bScaleForceWidth);
    QCOMPARE(info.m_nForceKind, 0);
    // The sliders' values still hold the sentinels: a button sends colours, flags, mode and force
    // kind, but no sizes, force widths or timer period.
    QCOMPARE(info.m_nBoundaryWidth, -1);
    QCOMPARE(info.m_dForceWidth, -1.0);
    QCOMPARE(m_pView->m_nTimerPeriod, -1);

    // Choosing the selected mode again sends it again.
    m_pView->m_info.m_nColorMode = -1;
    // The button is checked already, so its state does not change. A panel that reacted to the
    // change of state and not to the click would send nothing, and the mode would stay -1.
    radio->click();
    QVERIFY(radio->isChecked());
    QCOMPARE(m_pView->m_info.m_nColorMode, mode);
}

void C2DCommandViewTest::checkBoxes_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("field");   // index into the fields below
    QTest::newRow("C") << 1032 << 0;
    QTest::newRow("O") << 1033 << 1;
    QTest::newRow("R") << 1034 << 2;
    QTest::newRow("B") << 1040 << 3;
    QTest::newRow("A") << 1035 << 4;
    QTest::newRow("boundary") << 1026 << 5;
}

void C2DCommandViewTest::checkBoxes()
{
    QFETCH(int, id);
    QFETCH(int, field);
    Open();
    C2DRenderInfo& info = m_pView->m_info;
    // The order must match the field column of checkBoxes_data. Pointers let one loop test the
    // chosen flag and all the others.
    bool* const fields[] = {&info.m_bShowOutline, &info.m_bShowDot, &info.m_bShowRotation,
                            &info.m_bBlackEdge, &info.m_bScaleForceWidth, &info.m_bShowBoundary};
    auto* box = Get<QCheckBox>(id);
    const bool initially = box->isChecked();
    QCOMPARE(initially, id == 1026);

    // Two clicks, away from the initial state and back. For the boundary box that means false and
    // then true, for the others true and then false. The flag in the view is first set to the
    // opposite, so a click that sends nothing fails.
    for (const bool expected : {!initially, initially}) {
        *fields[field] = !expected;
        info.m_nColorMode = -1;
        box->click();
        QCOMPARE(box->isChecked(), expected);
        QCOMPARE(*fields[field], expected);
        QCOMPARE(info.m_nColorMode, 1);   // the whole state went over
        // The other flags must equal their own boxes, which nobody touched: index 5, the boundary,
        // is on and the rest are off.
        for (int i = 0; i < 6; ++i)
            if (i != field)
                QCOMPARE(*fields[i], i == 5);
    }
    // Asking for a file is left to the N, S and T boxes; none of the boxes here may open a
    // chooser.
    QCOMPARE(m_pPlatform->m_arrFileRequests.size(), std::size_t(0));
}

void C2DCommandViewTest::modeSwitchRedrawsTheStepOnShow()
{
    Open();
    // Play, Pause and one step forward leave the view on step 0 with no timer running, so a later
    // change of the picture comes from the mode switch and not from playback.
    m_pView->Play();
    m_pView->Pause();
    m_pView->StepForward();   // step 0, paused
    const QPoint pt = ParticlePixel();
    // Blue marks the slowest particle: its speed is 1 and the file's range is 1 to 3. The drawing
    // happens in a paint event, hence the waiting comparison.
    QTRY_COMPARE(m_pView->Surface().pixel(pt), qRgb(0, 0, 255));

    Get<QRadioButton>(1005)->click();   // "Constant"
    QTRY_COMPARE(m_pView->Surface().pixel(pt), Rgb(0x00404080));
    Get<QRadioButton>(1006)->click();   // back to "Speed"
    QTRY_COMPARE(m_pView->Surface().pixel(pt), qRgb(0, 0, 255));
    // The same step was drawn again in new colours; switching modes must not advance the
    // animation.
    QCOMPARE(m_pView->m_nCurrentStep, 0);
}

void C2DCommandViewTest::redrawWithoutErasing_data()
{
    // The number selects the case in the switch of redrawWithoutErasing.
    QTest::addColumn<int>("action");
    QTest::newRow("radio button") << 0;
    QTest::newRow("check box") << 1;
    QTest::newRow("slider") << 2;
    QTest::newRow("Timestep slider") << 3;
    QTest::newRow("swatch") << 4;
}

void C2DCommandViewTest::redrawWithoutErasing()
{
    QFETCH(int, action);
    Open();
    // Not playing: a repaint shows the surface as it is, so a step drawn
    // into it stays unless the view is erased.
    m_pView->DrawStep(0);
    const QPoint pt = ParticlePixel();
    QCOMPARE(m_pView->Surface().pixel(pt), qRgb(0, 0, 255));
    CPaintCounter counter;
    m_pView->installEventFilter(&counter);
    // The paint that is still due from showing the view or drawing the step must come first.
    // Without this wait it could be counted as the effect of the action below.
    QTRY_VERIFY(counter.m_nPaints > 0);
    counter.m_nPaints = 0;

    switch (action) {
    case 0: Get<QRadioButton>(1003)->click(); break;
    case 1: Get<QCheckBox>(1033)->click(); break;
    case 2: Get<QSlider>(1008)->setValue(3); break;
    case 3: Get<QSlider>(1002)->setValue(20); break;
    case 4:
        // The answer is queued before the click because the chooser is answered while the click is
        // being handled. The check afterwards shows that it was used, so the click did reach the
        // swatch.
        m_pPlatform->AnswerColor(RGB(1, 2, 3));
        ClickPanel(m_pPanel->Control(1001)->geometry().center());
        QCOMPARE(m_pPlatform->PendingColorAnswers(), std::size_t(0));
        break;
    }
    QTRY_VERIFY(counter.m_nPaints > 0);
    // A paint has arrived and the particle is still there, so the view was not erased. Nothing was
    // played here, so even the switch to mode Diameter leaves the pixel blue, unlike in
    // modeSwitchRedrawsTheStepOnShow.
    QCOMPARE(m_pView->Surface().pixel(pt), qRgb(0, 0, 255));
    m_pView->removeEventFilter(&counter);
}

void C2DCommandViewTest::viewDefaultsHoldUntilASliderMoves()
{
    Open();
    Get<QRadioButton>(1003)->click();
    Get<QCheckBox>(1032)->click();
    Get<QCheckBox>(1026)->click();
    // The view starts with period 10 and force width 0.2 while the sliders stand at 100 and 2.
    // Clicks on buttons send everything but the sliders, so this difference lasts.
    QCOMPARE(m_pView->m_nTimerPeriod, 10);
    QCOMPARE(m_pView->m_info.m_dForceWidth, 0.2);
    QCOMPARE(Get<QSlider>(1002)->value(), 100);
    QCOMPARE(Get<QSlider>(1036)->value(), 2);

    // Only the Boundary slider moves (one step to the right, by keyboard).
    QTest::keyClick(Get<QSlider>(1007), Qt::Key_Right);
    // The step takes the boundary from 5 to 6 and sends both force widths along with it, which
    // turns 0.2 into 2.0. The timer period keeps its 10, because only the Timestep slider sends
    // it.
    QCOMPARE(m_pView->m_info.m_nBoundaryWidth, 6);
    QCOMPARE(m_pView->m_info.m_dForceWidth, 2.0);
    QCOMPARE(m_pView->m_info.m_dForceWidthScale, 0.0);
    QCOMPARE(m_pView->m_nTimerPeriod, 10);
}

void C2DCommandViewTest::sliders_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("field");   // index into the integer fields below; -1 none
    QTest::addColumn<double>("forceWidth");
    QTest::addColumn<double>("forceWidthScale");
    // The last two columns are what the view must hold afterwards. Every slider sends both force
    // widths, so rows for other sliders expect the starting positions, 2.0 and 0.0.
    QTest::newRow("Timestep") << 1002 << 0 << 0 << 2.0 << 0.0;
    QTest::newRow("Boundary") << 1007 << 30 << 1 << 2.0 << 0.0;
    QTest::newRow("O Size") << 1008 << 10 << 2 << 2.0 << 0.0;
    QTest::newRow("C Size") << 1009 << 4 << 3 << 2.0 << 0.0;
    QTest::newRow("force width") << 1036 << 17 << -1 << 17.0 << 0.0;
    QTest::newRow("force width scale") << 1037 << 55 << -1 << 2.0 << 55.0;
}

void C2DCommandViewTest::sliders()
{
    QFETCH(int, id);
    QFETCH(int, position);
    QFETCH(int, field);
    QFETCH(double, forceWidth);
    QFETCH(double, forceWidthScale);
    Open();
    SetSentinels(*m_pView);
    C2DRenderInfo& info = m_pView->m_info;
    // The order matches the field column: period, boundary width, dot radius, outline width. O
    // Size therefore sets the dot radius and C Size the outline width.
    const int* const fields[] = {&m_pView->m_nTimerPeriod, &info.m_nBoundaryWidth,
                                 &info.m_nDotRadius, &info.m_nOutlineWidth};

    Get<QSlider>(id)->setValue(position);
    // Just the moved slider's own integer may change. For Boundary at 30, index 1 is 30 and the
    // other three are still -1; the force sliders have field -1, so all four must stay.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(*fields[i], i == field ? position : -1);
    QCOMPARE(info.m_dForceWidth, forceWidth);
    QCOMPARE(info.m_dForceWidthScale, forceWidthScale);
    // Slider values are theirs alone: nothing else went over.
    QCOMPARE(info.m_nColorMode, -1);
    QCOMPARE(info.m_nForceKind, 7);
}

void C2DCommandViewTest::sliderEndOfMovement()
{
    Open();
    SetSentinels(*m_pView);
    auto* slider = Get<QSlider>(1008);
    // The style needs range, value and orientation to tell where the handle lies. The slider's own
    // method for filling the option is protected, so the fields are copied by hand.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.subControls = QStyle::SC_All;
    const QRect handle =
        slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    QVERIFY(!handle.isEmpty());

    // Pressing the handle and letting go without moving changes no position;
    // the end of the movement alone writes the values.
    const QPoint pt = slider->mapTo(m_pSplitter, handle.center());
    // The press goes through the window like a real one. The dot radius must still be -1 while the
    // handle is held, which proves that the later write belongs to the release.
    QTest::mousePress(m_pSplitter->windowHandle(), Qt::LeftButton, {}, pt);
    QTRY_VERIFY(slider->isSliderDown());
    QCOMPARE(m_pView->m_info.m_nDotRadius, -1);
    QTest::mouseRelease(m_pSplitter->windowHandle(), Qt::LeftButton, {}, pt);
    // The value written is 1, the position the slider had all along. A panel that listened to
    // value changes alone would leave -1 here.
    QTRY_COMPARE(m_pView->m_info.m_nDotRadius, 1);
    QCOMPARE(slider->value(), 1);
    QCOMPARE(m_pView->m_info.m_dForceWidth, 2.0);
    QCOMPARE(m_pView->m_info.m_dForceWidthScale, 0.0);
    // Letting go of the O Size slider must not send a period either; that belongs to the Timestep
    // slider.
    QCOMPARE(m_pView->m_nTimerPeriod, -1);
}

void C2DCommandViewTest::timestepRestartsARunningTimer()
{
    Open();
    auto* timestep = Get<QSlider>(1002);
    timestep->setValue(40);   // before Play: no timer is started
    QCOMPARE(m_pView->m_nTimerPeriod, 40);
    QCOMPARE(TimerPeriodOf(m_pView), -1);

    // Play starts the timer with the period stored earlier, 40 and not the view's default of 10.
    m_pView->Play();
    QCOMPARE(TimerPeriodOf(m_pView), 40);
    // While the animation runs, the new period has to reach the timer itself; storing it in the
    // view alone would leave the timer at 40.
    timestep->setValue(250);
    QCOMPARE(m_pView->m_nTimerPeriod, 250);
    QCOMPARE(TimerPeriodOf(m_pView), 250);

    m_pView->Pause();
    timestep->setValue(300);   // paused: the new period waits for the resume
    QCOMPARE(m_pView->m_nTimerPeriod, 300);
    QCOMPARE(TimerPeriodOf(m_pView), -1);
    // The second Pause resumes. The timer then starts with 300, the period set during the pause.
    m_pView->Pause();
    QCOMPARE(TimerPeriodOf(m_pView), 300);
    // Ends playback, so no timer is left running when cleanup deletes the widgets.
    m_pView->Stop();
}

void C2DCommandViewTest::forceBoxWithoutForces_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("refused");   // a file that is no 2DF file, or cancel
    // Three boxes with two outcomes each give six rows.
    for (const int id : {1029, 1030, 1031}) {
        QTest::addRow("%d cancelled", id) << id << false;
        QTest::addRow("%d refused", id) << id << true;
    }
}

void C2DCommandViewTest::forceBoxWithoutForces()
{
    QFETCH(int, id);
    QFETCH(bool, refused);
    Open();
    // The sentinels 7 and -1 must outlast both attempts: a failed choice sends neither a force
    // kind nor the rest of the panel's state.
    SetSentinels(*m_pView);
    auto* box = Get<QCheckBox>(id);

    // The box must fall back to unchecked after a failure. That makes the second click an attempt
    // to switch on again, which has to ask for a file once more.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        if (refused)
            m_pPlatform->AnswerFile(m_strAnimation.toStdString());
        else
            m_pPlatform->CancelFile();
        box->click();
        QVERIFY(!box->isChecked());
        // Every attempt asks again.
        QCOMPARE(m_pPlatform->m_arrFileRequests.size(), std::size_t(attempt));
        QCOMPARE(m_pPlatform->m_arrFileRequests.back().strDefaultExt, std::string("dat"));
        // A refused file brings one warning per attempt, and cancelling brings none.
        QCOMPARE(m_pPlatform->m_arrMessages.size(), std::size_t(refused ? attempt : 0));
        if (refused)
            QCOMPARE(m_pPlatform->m_arrMessages.back(),
                     (CScriptedPlatform::CShownMessage{"This is not a 2D file", EMessageIcon::kWarning}));
        QVERIFY(!m_pView->m_info.m_bForceLoaded);
        QCOMPARE(m_pView->m_info.m_nForceKind, 7);
        QCOMPARE(m_pView->m_info.m_nColorMode, -1);
    }
    QCOMPARE(m_pPlatform->m_nUnexpectedRequests, 0);
}

void C2DCommandViewTest::forceBoxesWithForces()
{
    Open();
    auto* n = Get<QCheckBox>(1029);
    auto* s = Get<QCheckBox>(1030);
    auto* t = Get<QCheckBox>(1031);
    // Puts the three boxes and the force kind of the view into one text, such as "N-- 1", so each
    // check covers both and a mismatch shows the whole state.
    const auto state = [&] {
        return QString("%1%2%3 %4")
            .arg(n->isChecked() ? 'N' : '-')
            .arg(s->isChecked() ? 'S' : '-')
            .arg(t->isChecked() ? 'T' : '-')
            .arg(m_pView->m_info.m_nForceKind);
    };

    // One answer is queued for the five clicks below. A second request would find none.
    m_pPlatform->AnswerFile(m_strForces.toStdString());
    n->click();
    QVERIFY(m_pView->m_info.m_bForceLoaded);
    QCOMPARE(m_pView->m_info.m_arrForceSteps.size(), std::size_t(2));
    QCOMPARE(state(), QString("N-- 1"));
    // The boxes act like radio buttons that can also be switched off: S releases N and sets kind
    // 2, and a second click on S gives kind 0. N, S and T stand for 1, 2 and 3.
    s->click();
    QCOMPARE(state(), QString("-S- 2"));
    s->click();
    QCOMPARE(state(), QString("--- 0"));
    t->click();
    QCOMPARE(state(), QString("--T 3"));
    // Going from T straight to N needs no click on T first, and the loaded forces are used again.
    n->click();
    QCOMPARE(state(), QString("N-- 1"));
    // Only the first click asked for the file.
    QCOMPARE(m_pPlatform->m_arrFileRequests.size(), std::size_t(1));
    QCOMPARE(m_pPlatform->m_nUnexpectedRequests, 0);
    QVERIFY(m_pPlatform->m_arrMessages.empty());
}

void C2DCommandViewTest::swatches_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<ColorRef>("initial");
    QTest::newRow("Background") << 1000 << true << ColorRef(0x0080FF80);
    QTest::newRow("Constant") << 1001 << true << ColorRef(0x00404080);
    QTest::newRow("Boundary") << 1004 << true << ColorRef(0x00FFFFFF);
    QTest::newRow("Background cancelled") << 1000 << false << ColorRef(0x0080FF80);
    QTest::newRow("Boundary cancelled") << 1004 << false << ColorRef(0x00FFFFFF);
}

void C2DCommandViewTest::swatches()
{
    QFETCH(int, id);
    QFETCH(bool, confirmed);
    QFETCH(ColorRef, initial);
    Open();
    SetSentinels(*m_pView);
    // The id picks the same colour in the panel and in the view, so one test body serves all three
    // swatches. Any id other than 1000 and 1001 means the boundary.
    ColorRef& panelField = id == 1000 ? m_pPanel->m_crBackground
                           : id == 1001 ? m_pPanel->m_crConstant
                                        : m_pPanel->m_crBoundary;
    ColorRef& viewField = id == 1000 ? m_pView->m_info.m_crBackground
                          : id == 1001 ? m_pView->m_info.m_crConstant
                                       : m_pView->m_info.m_crBoundary;
    // The three parts differ, so a mix-up of red and blue would show. The value is 0x00C8140A,
    // which has to be painted as red 10, green 20, blue 200.
    const ColorRef chosen = RGB(10, 20, 200);   // blue in the high byte
    if (confirmed)
        m_pPlatform->AnswerColor(chosen);
    else
        m_pPlatform->CancelColor();

    const QRect rc = m_pPanel->Control(id)->geometry();
    ClickPanel(rc.center());
    // The chooser must open once and start with the colour the panel has at that moment.
    QCOMPARE(m_pPlatform->m_arrColorRequests, std::vector<ColorRef>{initial});
    QCOMPARE(panelField, confirmed ? chosen : initial);
    // After cancelling, the view keeps its sentinel colour and mode -1: nothing was sent. A
    // confirmed colour sends the whole state, so the mode arrives as 1.
    QCOMPARE(viewField, confirmed ? chosen : ColorRef(0x00010203));
    QCOMPARE(m_pView->m_info.m_nColorMode, confirmed ? 1 : -1);

    // The panel paints the inside of the swatch with its colour.
    QWidget* content = m_pPanel->widget();
    QTRY_COMPARE(content->grab().toImage().pixel(rc.center()), Rgb(panelField));
    QImage picture(content->size(), QImage::Format_RGB32);
    // Rendering into an image of a known format tests the painting a second time, without going
    // through the pixmap that grab returns.
    content->render(&picture);
    QCOMPARE(picture.pixel(rc.center()), Rgb(panelField));
}

void C2DCommandViewTest::clickJustOutsideASwatch()
{
    Open();
    for (const int id : {1000, 1001, 1004}) {
        // The points lie one pixel beyond each edge. A QRect with left 10 and width 20 covers
        // columns 10 to 29, so left - 1 = 9 and left + width = 30 are the nearest outside.
        const QRect rc = m_pPanel->Control(id)->geometry();
        const QPoint c = rc.center();
        for (const QPoint& pt : {QPoint(rc.left() - 1, c.y()), QPoint(rc.left() + rc.width(), c.y()),
                                 QPoint(c.x(), rc.top() - 1), QPoint(c.x(), rc.top() + rc.height())})
            ClickPanel(pt);
    }
    QVERIFY(m_pPlatform->m_arrColorRequests.empty());
    QCOMPARE(m_pPlatform->m_nUnexpectedRequests, 0);

    // The corners themselves are inside.
    m_pPlatform->CancelColor();
    // The same kind of click now hits the swatch, which shows that the clicks above failed to open
    // a chooser because of their position and not because they were lost.
    ClickPanel(m_pPanel->Control(1004)->geometry().topLeft());
    QCOMPARE(m_pPlatform->m_arrColorRequests, std::vector<ColorRef>{0x00FFFFFF});
}

void C2DCommandViewTest::labelsFollowTheView()
{
    const auto texts = [this] {
        // Joins the seven labels in a fixed order: concentration, shear rate, restitution,
        // friction, time, lower and upper end of the range.
        QStringList list;
        for (const int id : {1013, 1014, 1015, 1016, 1017, 1038, 1039})
            list << Get<QLabel>(id)->text();
        return list.join(' ');
    };
    Open();   // the reader reports the parameters
    // The first four come from the second line of the animation file, with 5 decimals for the
    // shear rate and 3 for the others. No step has been drawn, so time and range are 0.
    QCOMPARE(texts(), QString("0.500 0.00123 0.900 0.300 0 0.0000 0.0000"));
    m_pView->DrawStep(1);   // Speed: the speed range of the file
    // Step 1 shows time 2, and the range is that of the two particles' speeds, 1 and 3.
    QCOMPARE(texts(), QString("0.500 0.00123 0.900 0.300 2 1.0000 3.0000"));
    Get<QRadioButton>(1010)->click();   // CoordX: no range
    m_pView->DrawStep(0);
    // The labels change when a step is drawn, so step 0 is drawn after the switch. Time goes to 1
    // and the range back to zeros.
    QCOMPARE(texts(), QString("0.500 0.00123 0.900 0.300 1 0.0000 0.0000"));
}

void C2DCommandViewTest::showParameters_data()
{
    QTest::addColumn<float>("concentration");
    QTest::addColumn<float>("shearRate");
    QTest::addColumn<float>("restitution");
    QTest::addColumn<float>("friction");
    QTest::addColumn<int>("time");
    QTest::addColumn<double>("rangeMin");
    QTest::addColumn<double>("rangeMax");
    QTest::addColumn<bool>("commaLocale");
    QTest::addColumn<QString>("expected");

    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("header values") << 0.5f << 0.00123f << 0.9f << 0.3f << 0 << 0.0 << 0.0 << false
                                   << "0.500 0.00123 0.900 0.300 0 0.0000 0.0000";
    // 0.9995f is 0.99949997... as a double: it rounds down.
    QTest::newRow("rounding of widened floats")
        << 0.12345f << 1.234567f << 0.9995f << -0.25f << -7 << -1.23456 << 12345.678901 << false
        << "0.123 1.23457 0.999 -0.250 -7 -1.2346 12345.6789";
    // Large numbers must appear in full without an exponent. 1.0e20 and 3.0e9f are held exactly,
    // so only zeros follow. 0.00005 as a double lies slightly above the half and rounds up to
    // 0.0001.
    QTest::newRow("large")
        << 1.0e6f << 3.0e9f << 0.0f << 1.0f << std::numeric_limits<int>::max() << -1.0e20 << 0.00005
        << false << "1000000.000 3000000000.00000 0.000 1.000 2147483647 -100000000000000000000.0000 0.0001";
    // Values that are not finite appear as lower-case words with no decimals, and the sign of a
    // negative infinity is kept.
    QTest::newRow("not finite") << std::nanf("") << inf << -inf << 0.0f << 0
                                << std::numeric_limits<double>::infinity() << 0.0 << false
                                << "nan inf -inf 0.000 0 inf 0.0000";
    // The expected text has decimal points although the process uses a comma: the labels must not
    // depend on the locale.
    QTest::newRow("comma-decimal C locale")
        << 0.5f << 0.00123f << 0.9f << 0.3f << 12 << -0.5 << 2.25 << true
        << "0.500 0.00123 0.900 0.300 12 -0.5000 2.2500";
}

void C2DCommandViewTest::showParameters()
{
    QFETCH(float, concentration);
    QFETCH(float, shearRate);
    QFETCH(float, restitution);
    QFETCH(float, friction);
    QFETCH(int, time);
    QFETCH(double, rangeMin);
    QFETCH(double, rangeMax);
    QFETCH(bool, commaLocale);
    QFETCH(QString, expected);

    // Copied into a string at once, since a later setlocale call may overwrite the buffer behind
    // the returned pointer.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const QByteArray previousLocPath = qgetenv("LOCPATH");
    // Kept apart from the value because qgetenv gives the same empty result for a variable that is
    // unset and one that is empty.
    const bool hadLocPath = qEnvironmentVariableIsSet("LOCPATH");
    // A guard object, because QCOMPARE and QSKIP leave the function early. Its destructor restores
    // the locale and LOCPATH on every way out, so later tests are not affected.
    struct CRestore
    {
        std::string strLocale;
        QByteArray locPath;
        bool bHad;
        ~CRestore()
        {
            std::setlocale(LC_NUMERIC, strLocale.c_str());
            if (bHad)
                qputenv("LOCPATH", locPath);
            else
                qunsetenv("LOCPATH");
        }
    } restore{previous, previousLocPath, hadLocPath};
    if (commaLocale) {
        if (!UseCommaLocale(m_pDir->path()))
            QSKIP("no comma-decimal locale available");
        // Proves that the C library now writes a comma; without it the row could pass with the
        // locale not in effect.
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 0.5);
        QCOMPARE(QString::fromLatin1(text), QString("0,5"));   // the locale is in force
        // Qt keeps its own default locale apart from the C one. Setting both exposes a comma
        // whichever of them the formatting goes through.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    m_pPanel->OnInitialUpdate();
    // The values 9, 99, 8 and 88 have no label of their own. They differ from the others, so an
    // argument shown in the wrong place would appear in the text.
    m_pPanel->ShowParameters(concentration, shearRate, restitution, friction, 9.0f, 99.0f, 8.0f,
                             88.0f, time, rangeMin, rangeMax);
    // Put back before the comparison, which may return early; the guard object does not cover Qt's
    // default locale.
    QLocale::setDefault(QLocale::c());
    QStringList list;
    for (const int id : {1013, 1014, 1015, 1016, 1017, 1038, 1039})
        list << Get<QLabel>(id)->text();
    QCOMPARE(list.join(' '), expected);
}

void C2DCommandViewTest::panelWithoutRenderView()
{
    // A panel whose splitter has no render view yet: nothing is sent and
    // nothing fails.
    QSplitter splitter;
    // Separate from the panel that init built. The local splitter takes ownership, so the panel
    // goes with it at the end of the test.
    auto* panel = new C2DCommandView;
    splitter.addWidget(panel);
    panel->OnInitialUpdate();
    qobject_cast<QAbstractButton*>(panel->Control(1005))->click();
    // The panel keeps its own state even when there is nobody to send it to.
    QCOMPARE(panel->m_nColorMode, 3);
    auto* n = qobject_cast<QAbstractButton*>(panel->Control(1029));
    n->click();
    // Without a view there is nothing to load forces into, so the box goes off again and, as the
    // last check shows, no file is asked for.
    QVERIFY(!n->isChecked());
    qobject_cast<QSlider*>(panel->Control(1002))->setValue(500);
    m_pPlatform->AnswerColor(RGB(9, 9, 9));
    // This splitter is never shown, so the click goes straight to the content widget and not
    // through a window as in ClickPanel.
    QTest::mouseClick(panel->widget(), Qt::LeftButton, {}, panel->Control(1000)->geometry().center());
    QCOMPARE(panel->m_crBackground, RGB(9, 9, 9));
    QVERIFY(m_pPlatform->m_arrFileRequests.empty());
}

int main(int argc, char** argv)
{
    // Without a display (and without a platform chosen) the offscreen one
    // serves.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen when the application object is built, so the variable has to
    // be set before this line.
    QApplication app(argc, argv);
    C2DCommandViewTest test;
    // The result is the number of failed tests, so 0 as the exit code means success.
    return QTest::qExec(&test, argc, argv);
}

#include "2DCommandViewTest.moc"
