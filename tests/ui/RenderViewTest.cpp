// The 2D render view on its own: playback through its timer, the rubber
// band and the zoom with real mouse events, drawing onto its surface,
// snapshots and force files through the scripted choosers, and files that
// give it nothing sensible to show.
//
// The view is a 1000 x 600 window; the animations have a 10 x 5 domain, an
// 800 x 400 picture, so the picture lies at (100, 100, 900, 500).
#include <QAbstractEventDispatcher>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimerEvent>
#include <memory>
#include <string>

#include "UiTestSupport.h"
#include "anim2d/2DRenderView.h"
#include "anim2d/2DScene.h"
#include "platform/ScriptedPlatform.h"
#include "platform/Texts.h"

using namespace UiTest;

namespace {

// Long enough that the real timer never fires during a test: ticks come
// from the test.
constexpr int kLongPeriod = 987654;

// QRect takes x, y, width and height, so the last pixel inside is (899, 499), and x = 900 or y =
// 500 is already outside. The corner is (1000 - 800) / 2 and (600 - 400) / 2.
const QRect kDest(100, 100, 800, 400);

// The particles of the force tests: three in a row at picture pixels
// (160, 200), (400, 200) and (640, 200), 80 pixels across, in steps 0 and 1;
// step 2 has the first one only.
QByteArray ForceAnimation()
{
    // Ten units across 800 pixels make 80 pixels a unit: x = 2, 5 and 8 fall on 160, 400 and 640,
    // and y = 2.5 on 200, the middle of the height.
    const std::vector<CParticle> three = {{2, 2.5, 1, 1}, {5, 2.5, 1, 1}, {8, 2.5, 1, 1}};
    return Animation2D({three, three, {three[0]}});
}

// Reads four bytes, lowest first, by starting at the highest and shifting. The cast to an unsigned
// byte is needed because char may be signed, and a byte of 0xFF would otherwise fill the upper
// bits. Bytes 0x36 0 0 0 give 54. The caller has to make sure that offset + 3 is inside the data.
std::uint32_t U32At(const QByteArray& bytes, int offset)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
    return value;
}

// Same byte order as U32At, for two bytes.
std::uint16_t U16At(const QByteArray& bytes, int offset)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[offset]) |
                                      (static_cast<std::uint8_t>(bytes[offset + 1]) << 8));
}

// The period of the view's running platform timer, or -1.
int TimerPeriodOf(QObject* view)
{
    // Asks Qt's dispatcher and not the view, so it shows what really runs, independent of the
    // view's own IsTimerRunning. The first timer found is taken.
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(view);
    return timers.isEmpty() ? -1 : timers.first().interval;
}

int TimerIdOf(QObject* view)
{
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(view);
    // 0 stands for no timer, since the id of a running Qt timer is not 0.
    return timers.isEmpty() ? 0 : timers.first().timerId;
}

// Goes channel by channel and gives an opaque colour, so the result can be compared with
// QImage::pixel.
QRgb Rgb(ColorRef c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

} // namespace

// init gives each test function, and each data row, a new view without an animation; a test then
// calls Load, drives the view with RunScript or mouse events and compares its surface with a
// freshly drawn expectation. Mouse tests rest on the picture lying at kDest, which follows from
// the window size set in init.
class C2DRenderViewTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Playback.
    void playDrawsEveryStepThenStops();
    void playbackStates_data();
    void playbackStates();
    void repaints_data();
    void repaints();
    void platformTimer();
    void zoomSurvivesStopAndPauseButNotPlay();

    // Mouse.
    void dragZoom_data();
    void dragZoom();
    void zoomIsStretchedOverThePicture();
    void releaseOutsideCancels_data();
    void releaseOutsideCancels();
    void rightClickResetsZoom();
    void rubberBandIsXored();
    void bandGoesWithTheRelease_data();
    void bandGoesWithTheRelease();

    // Drawing.
    void centerPicture_data();
    void centerPicture();
    void pictureKeepsItsPlaceWhenResized();
    void drawStepShowsPictureAndTime();
    void saveBitmap_data();
    void saveBitmap();

    // Forces.
    void loadForceFile_data();
    void loadForceFile();
    void forcesOutsideTheData_data();
    void forcesOutsideTheData();

    // Files with nothing sensible to show.
    void nothingToShow_data();
    void nothingToShow();

private:
    // Writes the animation, has the view read it and makes ticks come from
    // the test only.
    bool Load(const QByteArray& animation);
    // Checks the headers and the pixels of a saved picture. A failed check leaves this method but
    // not the calling test, so a caller with more to do asks currentTestFailed afterwards.
    void CheckBitmapFile(const QString& path, const QImage& expected);
    static QString BandProblem(const QImage& now, const QImage& clean, const QRect& outline);

    // Owns the folder and the platform behind the next two pointers.
    std::unique_ptr<CUiTestEnvironment> m_pEnv;
    QTemporaryDir* m_pDir = nullptr;
    CScriptedPlatform* m_pPlatform = nullptr;
    // A top-level widget without a parent, so the test deletes it itself.
    C2DRenderView* m_pView = nullptr;
};

void C2DRenderViewTest::init()
{
    m_pEnv = std::make_unique<CUiTestEnvironment>();
    m_pDir = &m_pEnv->dir;
    m_pPlatform = &m_pEnv->platform;
    QVERIFY(m_pDir->isValid());
    m_pView = new C2DRenderView;
    m_pView->resize(1000, 600);
    m_pView->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pView));
    // The pixel positions in the tests hold for this size alone, so a window system that gives
    // another size has to stop the test here.
    QCOMPARE(m_pView->size(), QSize(1000, 600));
}

void C2DRenderViewTest::cleanup()
{
    // The view goes before the environment it was created in.
    delete m_pView;
    m_pView = nullptr;
    m_pEnv.reset();
}

bool C2DRenderViewTest::Load(const QByteArray& animation)
{
    // The same name is used each time; the folder is new for each test, so nothing is left over
    // from an earlier one.
    const QString path = WriteFile(*m_pDir, QStringLiteral("anim.dat"), animation);
    if (!m_pView->ReadAnimation(path.toStdString()))
        return false;
    // Set after reading and before playback, because a timer that already runs keeps the period it
    // was started with.
    m_pView->m_nTimerPeriod = kLongPeriod;
    return true;
}

// ---------------------------------------------------------------- playback

void C2DRenderViewTest::playDrawsEveryStepThenStops()
{
    QVERIFY(Load(MovingAnimation2D(5)));
    QCOMPARE(m_pView->m_rcDest, kDest);
    // What the view shows without a picture, as the reference for the states in which nothing has
    // been drawn.
    const QImage background = BackgroundOf(*m_pView);
    QVERIFY2(DiffOf(m_pView->Surface(), background).isEmpty(), "a read file shows nothing");

    RunScript(*m_pView, "play");
    QVERIFY(m_pView->IsTimerRunning());
    QCOMPARE(TimerPeriodOf(m_pView), kLongPeriod);
    // Play sets the step before the first one, so that the first tick can move on to step 0 like
    // any other tick.
    QCOMPARE(m_pView->m_nCurrentStep, -1);
    QVERIFY2(DiffOf(m_pView->Surface(), background).isEmpty(), "Play draws nothing at once");

    // Ticks one to five draw steps 0 to 4. The timer still runs after the last of them, because
    // the end is noticed by the tick that finds no further step.
    for (int k = 0; k < 5; ++k) {
        RunScript(*m_pView, "tick");
        QCOMPARE(m_pView->m_nCurrentStep, k);
        QVERIFY(m_pView->IsTimerRunning());
        const QString diff = DiffOf(m_pView->Surface(), ExpectedSurface(*m_pView, k));
        QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(k).arg(diff)));
        if (k > 0)   // the steps can be told apart
            QVERIFY(!DiffOf(m_pView->Surface(), ExpectedSurface(*m_pView, k - 1)).isEmpty());
    }
    // The sixth tick stops the timer; the last picture stays and every
    // repaint draws it again.
    RunScript(*m_pView, "tick");
    QVERIFY(!m_pView->IsTimerRunning());
    QCOMPARE(TimerPeriodOf(m_pView), -1);
    // Reaching the end is not a Stop: the view still counts as playing and stays at step 4. This
    // is why repaints and step commands still draw here.
    QVERIFY(m_pView->m_bPlaying);
    QVERIFY(!m_pView->m_bPaused);
    QCOMPARE(m_pView->m_nCurrentStep, 4);
    QVERIFY(DiffOf(m_pView->Surface(), ExpectedSurface(*m_pView, 4)).isEmpty());
    // With a new background colour a picture that was merely kept can be told from one drawn
    // again: ExpectedSurface uses the present settings, so the old pixels would no longer match.
    m_pView->m_info.m_crBackground = RGB(10, 20, 30);
    RunScript(*m_pView, "repaint");
    QVERIFY(DiffOf(m_pView->Surface(), ExpectedSurface(*m_pView, 4)).isEmpty());
}

void C2DRenderViewTest::playbackStates_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<bool>("timer");
    QTest::addColumn<int>("shown");   // the step on the surface, -1: only background

    // Not started: the step commands do nothing.
    QTest::newRow("loaded") << 5 << "" << 0 << false << false << false << -1;
    QTest::newRow("pause before play") << 5 << "pause" << 0 << false << false << false << -1;
    QTest::newRow("back, next before play") << 5 << "back next repaint" << 0 << false << false << false << -1;
    // Between Play and the first tick.
    QTest::newRow("play") << 5 << "play" << -1 << true << false << true << -1;
    QTest::newRow("back after play") << 5 << "play back repaint" << -1 << true << false << true << -1;
    QTest::newRow("next after play") << 5 << "play next" << 0 << true << false << true << 0;
    // The tick of a different timer must not advance the playback.
    QTest::newRow("another timer") << 5 << "play timer2" << -1 << true << false << true << -1;
    // Pause and the step commands.
    QTest::newRow("pause") << 5 << "play tick*2 pause" << 1 << true << true << false << 1;
    // The second pause takes the first one back: the timer runs again and the step is unchanged.
    QTest::newRow("pause twice") << 5 << "play tick*2 pause pause" << 1 << true << false << true << 1;
    QTest::newRow("next while paused") << 5 << "play tick*2 pause next next" << 3 << true << true << false << 3;
    // Two ticks give step 1, two next commands give 3, the second pause resumes, and the tick
    // moves on to 4. Resuming goes on from the step on show, not from the one where the pause
    // began.
    QTest::newRow("resumes two steps on") << 5 << "play tick*2 pause next next pause tick" << 4 << true << false << true << 4;
    QTest::newRow("back at step 0") << 5 << "play tick back" << 0 << true << false << true << 0;
    QTest::newRow("back while playing") << 5 << "play tick*3 back" << 1 << true << false << true << 1;
    QTest::newRow("tick after back") << 5 << "play tick*3 back tick" << 2 << true << false << true << 2;
    // There is no step 5, so the command stays at 4. Unlike a tick it leaves the timer running.
    QTest::newRow("next at the last step") << 5 << "play tick*5 next" << 4 << true << false << true << 4;
    // At the end.
    QTest::newRow("end") << 5 << "play tick*6" << 4 << true << false << false << 4;
    QTest::newRow("ticks after the end") << 5 << "play tick*9" << 4 << true << false << false << 4;
    QTest::newRow("pause at the end") << 5 << "play tick*6 pause" << 4 << true << true << false << 4;
    QTest::newRow("resume at the end") << 5 << "play tick*6 pause pause tick" << 4 << true << false << false << 4;
    // Restarting at the end starts the timer although no step is left; the tick in the next row is
    // the one that stops it.
    QTest::newRow("restart at the end") << 5 << "play tick*6 restart" << 4 << true << false << true << 4;
    QTest::newRow("restart, tick at the end") << 5 << "play tick*6 restart tick" << 4 << true << false << false << 4;
    // Six ticks end at step 4 with the timer off, back goes to 3, and restart sets the timer going
    // from there. The next two rows follow it to step 4 and to the stop one tick later.
    QTest::newRow("back at the end, restart") << 5 << "play tick*6 back restart" << 3 << true << false << true << 3;
    QTest::newRow("... one more step") << 5 << "play tick*6 back restart tick" << 4 << true << false << true << 4;
    QTest::newRow("... and stops") << 5 << "play tick*6 back restart tick*2" << 4 << true << false << false << 4;
    // Restarting is not resuming: a paused view stays paused and without a timer.
    QTest::newRow("restart while paused") << 5 << "play tick pause restart" << 0 << true << true << false << 0;
    // Stop keeps the last picture on the window.
    QTest::newRow("stop") << 5 << "play tick*2 stop" << -1 << false << false << false << 1;
    QTest::newRow("next after stop") << 5 << "play tick*2 stop next repaint" << -1 << false << false << false << 1;
    QTest::newRow("back, pause after stop") << 5 << "play tick*2 stop back pause" << -1 << false << false << false << 1;
    QTest::newRow("restart after stop") << 5 << "play tick*2 stop restart" << -1 << false << false << false << 1;
    QTest::newRow("stop while paused") << 5 << "play tick pause stop" << -1 << false << false << false << 0;
    QTest::newRow("play after stop") << 5 << "play tick*2 stop play" << -1 << true << false << true << 1;
    QTest::newRow("... first tick") << 5 << "play tick*2 stop play tick" << 0 << true << false << true << 0;
    QTest::newRow("play while playing") << 5 << "play tick*3 play tick" << 0 << true << false << true << 0;
    // Play clears the pause as well. The picture of step 2 stays until the first tick replaces it.
    QTest::newRow("play while paused") << 5 << "play tick*3 pause play" << -1 << true << false << true << 2;
    QTest::newRow("play at the end") << 5 << "play tick*6 play tick" << 0 << true << false << true << 0;
    // One step and no step at all.
    QTest::newRow("one step") << 1 << "play tick*2" << 0 << true << false << false << 0;
    QTest::newRow("no steps: play") << 0 << "play" << -1 << true << false << true << -1;
    // With no steps there is nothing to move to, so the step stays at -1 and the timer ends with
    // the first tick.
    QTest::newRow("no steps: first tick stops") << 0 << "play tick" << -1 << true << false << false << -1;
    QTest::newRow("no steps: everything") << 0 << "play next back pause pause tick repaint restart tick"
                                          << -1 << true << false << false << -1;
}

void C2DRenderViewTest::playbackStates()
{
    QFETCH(int, steps);
    QFETCH(QString, script);
    QFETCH(int, step);
    QFETCH(bool, playing);
    QFETCH(bool, paused);
    QFETCH(bool, timer);
    QFETCH(int, shown);

    QVERIFY(Load(MovingAnimation2D(steps)));
    // Confirms that the file was read with the number of steps the row is about, so the expected
    // end of the animation is the right one.
    QCOMPARE(m_pView->m_info.m_arrSteps.size(), std::size_t(steps));
    QVERIFY(RunScript(*m_pView, script));
    QCOMPARE(m_pView->m_nCurrentStep, step);
    QCOMPARE(m_pView->m_bPlaying, playing);
    QCOMPARE(m_pView->m_bPaused, paused);
    QCOMPARE(m_pView->IsTimerRunning(), timer);
    // The view's own idea of its timer and Qt's list of timers have to agree, in the period too.
    QCOMPARE(TimerPeriodOf(m_pView), timer ? kLongPeriod : -1);
    // shown is passed on as it is; -1 asks for the plain background.
    const QString diff = DiffOf(m_pView->Surface(), ExpectedSurface(*m_pView, shown));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void C2DRenderViewTest::repaints_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");     // run after the background colour changed
    QTest::addColumn<int>("redrawn");       // the step drawn again, -1: nothing drawn

    QTest::newRow("repaint, loaded") << "" << "repaint" << -1;
    QTest::newRow("repaint between play and tick") << "play" << "repaint" << -1;
    QTest::newRow("repaint, stopped") << "play tick*2 stop" << "repaint" << -1;
    QTest::newRow("next, stopped") << "play tick*2 stop" << "next" << -1;
    QTest::newRow("repaint, playing") << "play tick*2" << "repaint" << 1;
    QTest::newRow("repaint, paused") << "play tick pause" << "repaint" << 0;
    QTest::newRow("repaint, at the end") << "play tick*6" << "repaint" << 4;
    // There is no earlier step, yet the command draws step 0 again. The row after it is the same
    // case at the other end.
    QTest::newRow("back at step 0") << "play tick" << "back" << 0;
    QTest::newRow("next at the last step") << "play tick*5" << "next" << 4;
    QTest::newRow("pause does not draw") << "play tick*2" << "pause" << -1;
}

// What a repaint or a step command draws: the picture of the step on show
// with the settings of now, or nothing at all.
void C2DRenderViewTest::repaints()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, redrawn);

    QVERIFY(Load(MovingAnimation2D(5)));
    QVERIFY(RunScript(*m_pView, before));
    // A separate copy of the pixels, since the view goes on drawing on its surface.
    const QImage old = m_pView->Surface().copy();
    // Written straight into the settings, which draws nothing by itself. The new colour therefore
    // appears if and only if the second script draws.
    m_pView->m_info.m_crBackground = RGB(10, 20, 30);
    QVERIFY(RunScript(*m_pView, after));
    if (redrawn < 0) {
        QVERIFY2(DiffOf(m_pView->Surface(), old).isEmpty(), "nothing is drawn");
    } else {
        const QString diff = DiffOf(m_pView->Surface(), ExpectedSurface(*m_pView, redrawn));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        // Shows that the comparison above means something: the old picture and the new one really
        // differ.
        QVERIFY(!DiffOf(m_pView->Surface(), old).isEmpty());
    }
}

// The platform timer behind the playback timer: its period, its ticks,
// and a new period taken by RestartTimer.
void C2DRenderViewTest::platformTimer()
{
    QVERIFY(Load(MovingAnimation2D(5)));
    RunScript(*m_pView, "play");
    // The id is needed to build timer events that look like those of the running timer.
    const int id = TimerIdOf(m_pView);
    QVERIFY(id != 0);

    QTimerEvent tick(id);
    // sendEvent calls the view directly, so the step can be checked at once, without waiting for
    // the long period to pass.
    QCoreApplication::sendEvent(m_pView, &tick);
    QCOMPARE(m_pView->m_nCurrentStep, 0);
    QVERIFY(DiffOf(m_pView->Surface(), ExpectedSurface(*m_pView, 0)).isEmpty());
    // An id that does not belong to the playback timer; the step has to stay at 0.
    QTimerEvent other(id + 1000);
    QCoreApplication::sendEvent(m_pView, &other);
    QCOMPARE(m_pView->m_nCurrentStep, 0);

    // The new period has no effect until the timer is started again, here by restart and further
    // down by resuming from a pause.
    m_pView->m_nTimerPeriod = kLongPeriod + 1;
    RunScript(*m_pView, "restart");
    QCOMPARE(TimerPeriodOf(m_pView), kLongPeriod + 1);
    QCOMPARE(m_pView->m_nCurrentStep, 0);
    RunScript(*m_pView, "pause");
    QCOMPARE(TimerPeriodOf(m_pView), -1);
    m_pView->m_nTimerPeriod = kLongPeriod + 2;
    RunScript(*m_pView, "pause");
    QCOMPARE(TimerPeriodOf(m_pView), kLongPeriod + 2);
    // Stop leaves no timer behind.
    RunScript(*m_pView, "stop");
    QCOMPARE(TimerPeriodOf(m_pView), -1);
}

void C2DRenderViewTest::zoomSurvivesStopAndPauseButNotPlay()
{
    QVERIFY(Load(MovingAnimation2D(5)));
    const QRect whole(0, 0, 800, 400);
    QCOMPARE(m_pView->m_rcSource, whole);
    const QRect zoom(40, 20, 200, 100);

    RunScript(*m_pView, "play tick");
    // Set directly, which is simpler than a drag; the mouse tests cover how a drag arrives at such
    // a rectangle.
    m_pView->m_rcSource = zoom;
    // Pauses, resumes, draws one step and stops; none of these may touch the zoom. The Play that
    // follows is what brings back the whole picture.
    RunScript(*m_pView, "pause pause tick stop");
    QCOMPARE(m_pView->m_rcSource, zoom);
    RunScript(*m_pView, "play");
    QCOMPARE(m_pView->m_rcSource, whole);
    RunScript(*m_pView, "tick");
    QVERIFY(DiffOf(m_pView->Surface(), ExpectedSurface(*m_pView, 0)).isEmpty());
}

// ------------------------------------------------------------------- mouse

void C2DRenderViewTest::dragZoom_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("end");        // where the mouse is moved and released
    // False when the press lies outside the picture; the later moves and the release must then
    // change nothing.
    QTest::addColumn<bool>("drags");        // the press starts a band
    // The x comes from the mouse, the y from the picture's 2 : 1 shape: the start's y plus half
    // the distance moved in x.
    QTest::addColumn<QPoint>("bandEnd");
    // The band in picture coordinates, that is with the picture's corner (100, 100) taken off, and
    // with a positive width and height whichever way the mouse went.
    QTest::addColumn<QRect>("source");
    QTest::addColumn<bool>("zoomedFirst");

    const QRect whole(0, 0, 800, 400);
    // 200 pixels to the right give a height of 100, so the band ends at (300, 200) although the
    // mouse is at y = 180.
    QTest::newRow("left to right") << QPoint(100, 100) << QPoint(300, 180) << true << QPoint(300, 200)
                                   << QRect(0, 0, 200, 100) << false;
    // A move to the left makes the height negative: 100 - 100 = 0. The band thus leaves the
    // picture at the top and the zoom starts at y = -100. It still counts, because the release
    // point of the mouse is inside the picture.
    QTest::newRow("right to left runs upwards") << QPoint(300, 100) << QPoint(100, 180) << true << QPoint(100, 0)
                                                << QRect(0, -100, 200, 100) << false;
    QTest::newRow("the mouse's y is not used") << QPoint(100, 100) << QPoint(300, 450) << true << QPoint(300, 200)
                                               << QRect(0, 0, 200, 100) << false;
    QTest::newRow("from the middle") << QPoint(500, 300) << QPoint(700, 120) << true << QPoint(700, 400)
                                     << QRect(400, 200, 200, 100) << false;
    // 3 pixels in x give 1.5 in y; 101 + 1.5 = 102.5 is cut to 102, a height of 1.
    QTest::newRow("truncated") << QPoint(101, 101) << QPoint(104, 300) << true << QPoint(104, 102)
                               << QRect(1, 1, 3, 1) << false;
    // Here 101 - 1.5 = 99.5 is cut to 99, a height of 2. The cut is made on the end point; cutting
    // the height to 1 first would give 100.
    QTest::newRow("truncated toward zero") << QPoint(104, 101) << QPoint(101, 300) << true << QPoint(101, 99)
                                           << QRect(1, -1, 3, 2) << false;
    // The band is measured against the whole picture, not against the part on show, so the result
    // is the same as in the first row.
    QTest::newRow("a second zoom does not refine") << QPoint(100, 100) << QPoint(300, 180) << true << QPoint(300, 200)
                                                   << QRect(0, 0, 200, 100) << true;
    // A click alone leaves a zoom window without size. It is kept as the source, and the drawing
    // has to cope with it.
    QTest::newRow("click without moving") << QPoint(200, 150) << QPoint(200, 150) << true << QPoint(200, 150)
                                          << QRect(100, 50, 0, 0) << false;
    // 49 pixels to the left give 24.5 upwards: 499 - 24.5 = 474.5 becomes 474, so the height is
    // 25.
    QTest::newRow("last pixel inside") << QPoint(899, 499) << QPoint(850, 300) << true << QPoint(850, 474)
                                       << QRect(750, 374, 49, 25) << false;
    QTest::newRow("press left of the picture") << QPoint(99, 300) << QPoint(300, 300) << false << QPoint()
                                               << whole << false;
    // x = 900 is the first column past the picture; 899 in the row above still starts a band.
    QTest::newRow("press on the right edge") << QPoint(900, 300) << QPoint(600, 300) << false << QPoint()
                                             << whole << false;
    QTest::newRow("press on the bottom edge") << QPoint(300, 500) << QPoint(400, 300) << false << QPoint()
                                              << whole << false;
}

void C2DRenderViewTest::dragZoom()
{
    QFETCH(QPoint, start);
    QFETCH(QPoint, end);
    QFETCH(bool, drags);
    QFETCH(QPoint, bandEnd);
    QFETCH(QRect, source);
    QFETCH(bool, zoomedFirst);

    QVERIFY(Load(MovingAnimation2D(3)));
    QCOMPARE(m_pView->m_rcDest, kDest);
    RunScript(*m_pView, "play tick");
    // An earlier zoom put in place by hand, which a press outside the picture would leave as it
    // is.
    if (zoomedFirst)
        m_pView->m_rcSource = QRect(400, 200, 100, 50);
    const QRect before = m_pView->m_rcSource;

    QTest::mousePress(m_pView, Qt::LeftButton, {}, start);
    QCOMPARE(m_pView->m_bDragging, drags);
    if (drags) {
        // Start and end are equal after the press, so a release without a move gives the empty
        // band.
        QCOMPARE(m_pView->m_ptDragStart, start);
        QCOMPARE(m_pView->m_ptDragEnd, start);
    }
    QTest::mouseMove(m_pView, end);
    if (drags)
        QCOMPARE(m_pView->m_ptDragEnd, bandEnd);
    QTest::mouseRelease(m_pView, Qt::LeftButton, {}, end);
    QVERIFY(!m_pView->m_bDragging);
    // Without a band the source is compared with its value before the press.
    QCOMPARE(m_pView->m_rcSource, drags ? source : before);

    // The picture on show is the zoom window stretched over the picture
    // rectangle, the band is gone, and drawing goes on without harm however
    // odd the zoom window is.
    FlushPaints(m_pView);
    const QString diff = DiffOf(m_pView->Surface(), ExpectedSurface(*m_pView, 0));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    // The next step has to be drawn with the same zoom window, including the empty ones and those
    // reaching outside the picture.
    RunScript(*m_pView, "tick repaint");
    QVERIFY(DiffOf(m_pView->Surface(), ExpectedSurface(*m_pView, 1)).isEmpty());
}

// The zoom of the worked example shows picture pixel (i, j) as the 4 x 4
// block at (100 + 4i, 100 + 4j).
void C2DRenderViewTest::zoomIsStretchedOverThePicture()
{
    QVERIFY(Load(MovingAnimation2D(3)));
    RunScript(*m_pView, "play tick");
    QTest::mousePress(m_pView, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(m_pView, QPoint(300, 180));
    QTest::mouseRelease(m_pView, Qt::LeftButton, {}, QPoint(300, 180));
    // 200 x 100 picture pixels spread over 800 x 400 give the factor 4 used below.
    QCOMPARE(m_pView->m_rcSource, QRect(0, 0, 200, 100));
    FlushPaints(m_pView);

    QImage picture;
    C2DLegendRange legend;
    // Draws step 0 at its full size, without window or zoom, as the source of the expected
    // colours.
    QVERIFY(Draw2DPicture(m_pView->m_info, 0, picture, legend));
    const QFontMetrics metrics(QGuiApplication::font());
    // The time number is written over the zoomed picture, so the pixels under it, with a small
    // margin, say nothing about the stretching.
    const QRect text(115, 110, metrics.horizontalAdvance(QStringLiteral("100")) + 4, metrics.height() + 4);
    int nCompared = 0;
    for (int j = 0; j < 100; ++j)
        for (int i = 0; i < 200; ++i) {
            // Adding 2 samples inside the 4 x 4 block and not on its edge. Picture pixel (3, 2)
            // covers x 112..115 and y 108..111 and is read at (114, 110).
            const QPoint at(100 + 4 * i + 2, 100 + 4 * j + 2);
            if (text.contains(at))
                continue;
            ++nCompared;
            if (m_pView->Surface().pixel(at) != picture.pixel(i, j))
                QFAIL(qPrintable(QStringLiteral("picture pixel (%1, %2) is not at (%3, %4)")
                                     .arg(i).arg(j).arg(at.x()).arg(at.y())));
        }
    // Of 200 x 100 = 20000 samples at most 1000 may be lost to the time number, so an oversized
    // exclusion cannot make the test pass.
    QVERIFY(nCompared > 19000);
}

void C2DRenderViewTest::releaseOutsideCancels_data()
{
    QTest::addColumn<QPoint>("release");
    QTest::newRow("right of the picture") << QPoint(950, 300);
    // The band from (200, 200) ends at (300, 250), inside the picture, but the mouse is at y =
    // 550. The position of the mouse decides, not the end of the band.
    QTest::newRow("below the picture, band end inside") << QPoint(300, 550);
    // The right edge belongs to the outside for a release, as it does for a press.
    QTest::newRow("on the right edge") << QPoint(900, 300);
    QTest::newRow("left of the picture") << QPoint(50, 300);
}

void C2DRenderViewTest::releaseOutsideCancels()
{
    QFETCH(QPoint, release);
    QVERIFY(Load(MovingAnimation2D(3)));
    RunScript(*m_pView, "play tick");
    const QImage clean = m_pView->Surface().copy();

    QTest::mousePress(m_pView, Qt::LeftButton, {}, QPoint(200, 200));
    QTest::mouseMove(m_pView, QPoint(400, 300));
    FlushPaints(m_pView);
    // Without a band on show beforehand, its absence at the end would prove nothing.
    QVERIFY2(!DiffOf(m_pView->Surface(), clean).isEmpty(), "the band is on show");
    QTest::mouseMove(m_pView, release);
    QTest::mouseRelease(m_pView, Qt::LeftButton, {}, release);
    QVERIFY(!m_pView->m_bDragging);
    // The source is the whole picture, as before: a cancelled band leaves the zoom alone.
    QCOMPARE(m_pView->m_rcSource, QRect(0, 0, 800, 400));
    FlushPaints(m_pView);
    const QString diff = DiffOf(m_pView->Surface(), clean);
    QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("the band stays: ") + diff));
}

void C2DRenderViewTest::rightClickResetsZoom()
{
    QVERIFY(Load(MovingAnimation2D(3)));
    RunScript(*m_pView, "play tick");
    const QImage whole = m_pView->Surface().copy();
    // One click inside the picture and one outside it; unlike the left button, the right one works
    // anywhere in these two places.
    for (const QPoint click : {QPoint(300, 300), QPoint(10, 10)}) {
        QTest::mousePress(m_pView, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(m_pView, QPoint(300, 180));
        QTest::mouseRelease(m_pView, Qt::LeftButton, {}, QPoint(300, 180));
        QCOMPARE(m_pView->m_rcSource, QRect(0, 0, 200, 100));
        QTest::mouseClick(m_pView, Qt::RightButton, {}, click);
        QCOMPARE(m_pView->m_rcSource, QRect(0, 0, 800, 400));
        FlushPaints(m_pView);
        QVERIFY(DiffOf(m_pView->Surface(), whole).isEmpty());
    }
    // Also before playback: nothing is drawn then, the zoom is still undone.
    RunScript(*m_pView, "stop");
    // A zoom put in by hand, since after Stop the test is about the reset alone.
    m_pView->m_rcSource = QRect(1, 2, 3, 4);
    QTest::mouseClick(m_pView, Qt::RightButton, {}, QPoint(500, 300));
    QCOMPARE(m_pView->m_rcSource, QRect(0, 0, 800, 400));
}

// Empty when `now` is `clean` with the rubber band from one corner of
// `outline` to the other XORed onto it: every changed pixel is the XOR of
// the pen RGB(120, 120, 200) and lies within a pixel of the outline, and
// each side has its changed pixels. Else what is wrong.
QString C2DRenderViewTest::BandProblem(const QImage& now, const QImage& clean, const QRect& outline)
{
    // The alpha byte is masked off here and in the comparison, so the three colour channels
    // decide. On a pixel (128, 255, 128) this pen gives (248, 135, 72), and a second pass gives
    // the first colour back.
    const QRgb xorPen = qRgb(120, 120, 200) & 0xFFFFFF;
    // The far corner is x + width, which is where the line to the end point runs; QRect::right()
    // would be one less.
    const int right = outline.x() + outline.width(), bottom = outline.y() + outline.height();
    int sides[4] = {0, 0, 0, 0};
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x) {
            const QRgb a = now.pixel(x, y), b = clean.pixel(x, y);
            if (a == b)
                continue;
            if (((a ^ b) & 0xFFFFFF) != xorPen)
                return QStringLiteral("(%1, %2) is not XORed with the pen").arg(x).arg(y);
            // One pixel of tolerance to either side, as a drawn line need not lie exactly on the
            // computed outline.
            const bool nearLeft = std::abs(x - outline.x()) <= 1, nearRight = std::abs(x - right) <= 1;
            const bool nearTop = std::abs(y - outline.y()) <= 1, nearBottom = std::abs(y - bottom) <= 1;
            const bool withinX = x >= outline.x() - 1 && x <= right + 1;
            const bool withinY = y >= outline.y() - 1 && y <= bottom + 1;
            // A changed pixel must be near a side and within that side's length. This catches
            // pixels in the middle of the band and also what is left of an earlier band of another
            // size.
            if (!((nearLeft || nearRight) && withinY) && !((nearTop || nearBottom) && withinX))
                return QStringLiteral("(%1, %2) is off the band").arg(x).arg(y);
            // Each condition adds 0 or 1; a pixel at a corner counts for two sides.
            sides[0] += nearLeft && withinY;
            sides[1] += nearRight && withinY;
            sides[2] += nearTop && withinX;
            sides[3] += nearBottom && withinX;
        }
    // A side needs at least as many changed pixels as it is long: for a band of 200 x 100 that is
    // 100 on the left and right and 200 at the top and bottom.
    if (sides[0] < outline.height() || sides[1] < outline.height() || sides[2] < outline.width() ||
        sides[3] < outline.width())
        return QStringLiteral("a side of the band is missing");
    return QString();
}

// The band is XORed onto the window, stays on top while playback draws
// under it, and XORing the same rectangle again restores the pixels.
void C2DRenderViewTest::rubberBandIsXored()
{
    QVERIFY(Load(MovingAnimation2D(5)));
    // Paused at step 1, so that the picture under the band stands still until the test resumes.
    RunScript(*m_pView, "play tick*2 pause");
    const QImage clean = m_pView->Surface().copy();

    QTest::mousePress(m_pView, Qt::LeftButton, {}, QPoint(200, 150));
    FlushPaints(m_pView);
    QVERIFY2(DiffOf(m_pView->Surface(), clean).isEmpty(), "a press draws nothing");
    QTest::mouseMove(m_pView, QPoint(400, 100));
    FlushPaints(m_pView);
    // 200 pixels in x give 100 in y, from 150 to 250; the mouse's y of 100 is ignored.
    QCOMPARE(m_pView->m_ptDragEnd, QPoint(400, 250));
    QString problem = BandProblem(m_pView->Surface(), clean, QRect(200, 150, 200, 100));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QImage first = m_pView->Surface().copy();

    QTest::mouseMove(m_pView, QPoint(600, 100));
    FlushPaints(m_pView);
    // Still compared with the picture without a band: had the first band not been taken away, its
    // right side at x = 400 would be reported as off the band.
    problem = BandProblem(m_pView->Surface(), clean, QRect(200, 150, 400, 200));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Back to the earlier x. The y differs from the first time but plays no part, so the pixels
    // have to be the same.
    QTest::mouseMove(m_pView, QPoint(400, 300));
    FlushPaints(m_pView);
    QVERIFY2(DiffOf(m_pView->Surface(), first).isEmpty(), "the same band gives the same pixels");

    // Playback goes on under the band: one band, over the new step.
    RunScript(*m_pView, "pause tick");
    QCOMPARE(m_pView->m_nCurrentStep, 2);
    problem = BandProblem(m_pView->Surface(), ExpectedSurface(*m_pView, 2), QRect(200, 150, 200, 100));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Now left of the start: 100 pixels back give 50 upwards, a band from (200, 150) to (100,
    // 100).
    QTest::mouseMove(m_pView, QPoint(100, 300));
    FlushPaints(m_pView);
    problem = BandProblem(m_pView->Surface(), ExpectedSurface(*m_pView, 2), QRect(100, 100, 100, 50));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // Back at the start the band has no size: only the pen's own pixels at
    // the start point remain.
    QTest::mouseMove(m_pView, QPoint(200, 150));
    FlushPaints(m_pView);
    const QImage now = m_pView->Surface().copy();
    const QImage under = ExpectedSurface(*m_pView, 2);
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x)
            if (now.pixel(x, y) != under.pixel(x, y))
                QVERIFY2(std::abs(x - 200) <= 1 && std::abs(y - 150) <= 1,
                         qPrintable(QStringLiteral("(%1, %2) changed").arg(x).arg(y)));
    QTest::mouseRelease(m_pView, Qt::LeftButton, {}, QPoint(200, 150));
    // The empty band at (200, 150) becomes an empty source at (100, 50) in picture coordinates.
    QCOMPARE(m_pView->m_rcSource, QRect(100, 50, 0, 0));
}

void C2DRenderViewTest::bandGoesWithTheRelease_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("redrawn");   // the zoomed step is drawn after the release
    // Nothing is played here, so the release changes the zoom but draws no picture; the band still
    // has to vanish.
    QTest::newRow("loaded") << "" << false;
    QTest::newRow("playing") << "play tick" << true;
    QTest::newRow("paused") << "play tick*2 pause" << true;
    QTest::newRow("stopped") << "play tick*2 stop" << false;
}

// A band drawn upwards lies mostly outside the picture; once the button is
// released nothing of it is left, whether a picture is drawn or not.
void C2DRenderViewTest::bandGoesWithTheRelease()
{
    QFETCH(QString, script);
    QFETCH(bool, redrawn);
    QVERIFY(Load(MovingAnimation2D(5)));
    QVERIFY(RunScript(*m_pView, script));
    const QImage before = m_pView->Surface().copy();

    // 200 pixels to the left give 100 upwards, so the band ends at (100, 50), while the picture
    // begins at y = 100. Drawing the picture again would not wipe out the part above it.
    QTest::mousePress(m_pView, Qt::LeftButton, {}, QPoint(300, 150));
    QTest::mouseMove(m_pView, QPoint(100, 150));
    FlushPaints(m_pView);
    const QString problem = BandProblem(m_pView->Surface(), before, QRect(100, 50, 200, 100));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QTest::mouseRelease(m_pView, Qt::LeftButton, {}, QPoint(100, 150));
    QCOMPARE(m_pView->m_rcSource, QRect(0, -50, 200, 100));
    FlushPaints(m_pView);
    // Where a picture is drawn the expectation includes the new zoom; otherwise the surface must
    // be exactly what it was before the press.
    const QString diff =
        DiffOf(m_pView->Surface(), redrawn ? ExpectedSurface(*m_pView, m_pView->m_nCurrentStep) : before);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

// ----------------------------------------------------------------- drawing

void C2DRenderViewTest::centerPicture_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("dest");
    QTest::newRow("1000 x 700") << QSize(1000, 700) << QRect(100, 150, 800, 400);
    // The picture is larger than the client, so its corner is negative: (700 - 800) / 2 = -50 and
    // (300 - 400) / 2 = -50.
    QTest::newRow("700 x 300") << QSize(700, 300) << QRect(-50, -50, 800, 400);
    QTest::newRow("exact") << QSize(800, 400) << QRect(0, 0, 800, 400);
    QTest::newRow("one more") << QSize(801, 401) << QRect(0, 0, 800, 400);
    // -1 / 2 is 0 in C++ integer division, while rounding down would give -1. The next row tells
    // the two apart as well: -3 / 2 is -1, not -2.
    QTest::newRow("one less truncates toward zero") << QSize(799, 399) << QRect(0, 0, 800, 400);
    QTest::newRow("three less") << QSize(797, 397) << QRect(-1, -1, 800, 400);
    QTest::newRow("empty client") << QSize(0, 0) << QRect(-400, -200, 800, 400);
}

void C2DRenderViewTest::centerPicture()
{
    QFETCH(QSize, client);
    QFETCH(QRect, dest);
    QVERIFY(Load(MovingAnimation2D(2)));
    // Called directly with a size that the window does not have, so the place differs from the one
    // found when the file was read.
    m_pView->CenterPicture(client.width(), client.height());
    QCOMPARE(m_pView->m_rcDest, dest);
    // Drawing a picture that lies partly outside the window is harmless.
    RunScript(*m_pView, "play tick");
    QVERIFY(DiffOf(m_pView->Surface(), ExpectedSurface(*m_pView, 0)).isEmpty());
}

void C2DRenderViewTest::pictureKeepsItsPlaceWhenResized()
{
    QVERIFY(Load(MovingAnimation2D(2)));
    QCOMPARE(m_pView->m_rcDest, kDest);
    m_pView->resize(1200, 800);
    // The resize may arrive later through the event loop. Centred anew, the picture would move to
    // (200, 200); it has to stay at (100, 100).
    QTRY_COMPARE(m_pView->size(), QSize(1200, 800));
    QCOMPARE(m_pView->m_rcDest, kDest);
    RunScript(*m_pView, "play tick");
    // The surface follows the window although the picture does not.
    QCOMPARE(m_pView->Surface().size(), QSize(1200, 800));
    QVERIFY(DiffOf(m_pView->Surface(), ExpectedSurface(*m_pView, 0)).isEmpty());
}

// The picture lands on m_rcDest unscaled, the window around it keeps its
// background, and the time number sits 15 pixels right of and 10 below the
// picture's corner on a white box, also when zoomed.
void C2DRenderViewTest::drawStepShowsPictureAndTime()
{
    QVERIFY(Load(MovingAnimation2D(2)));
    RunScript(*m_pView, "play tick");
    QImage picture;
    C2DLegendRange legend;
    QVERIFY(Draw2DPicture(m_pView->m_info, 0, picture, legend));
    QCOMPARE(picture.size(), QSize(800, 400));

    const QFontMetrics metrics(QGuiApplication::font());
    // No margin here, unlike in the zoom test: the pixels right beside the number must already be
    // those of the picture.
    const QRect text(115, 110, metrics.horizontalAdvance(QStringLiteral("100")), metrics.height());
    const QImage& surface = m_pView->Surface();
    const QRgb window = WindowColor(*m_pView);
    int nDark = 0;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            const QRgb pixel = surface.pixel(x, y);
            if (!kDest.contains(x, y)) {
                if (pixel != window)
                    QFAIL(qPrintable(QStringLiteral("(%1, %2) outside the picture changed").arg(x).arg(y)));
            } else if (text.contains(x, y)) {
                // Under the number the pixels are not compared, since they depend on the font;
                // dark ones are counted as a sign that something is written there.
                nDark += qGray(pixel) < 100;
            } else if (pixel != picture.pixel(x - 100, y - 100)) {
                QFAIL(qPrintable(QStringLiteral("(%1, %2) is not the picture").arg(x).arg(y)));
            }
        }
    QVERIFY2(nDark > 5, "the time number is written");
    // The top left pixel of the box, which has to be white and not a picture colour.
    QCOMPARE(surface.pixel(115, 110), qRgb(255, 255, 255));

    // Zoomed: the number is still at the picture rectangle's corner.
    QTest::mousePress(m_pView, Qt::LeftButton, {}, QPoint(500, 300));
    QTest::mouseMove(m_pView, QPoint(700, 300));
    QTest::mouseRelease(m_pView, Qt::LeftButton, {}, QPoint(700, 300));
    QCOMPARE(m_pView->m_rcSource, QRect(400, 200, 200, 100));
    FlushPaints(m_pView);
    QCOMPARE(m_pView->Surface().pixel(115, 110), qRgb(255, 255, 255));
    // Counted anew, now for the zoomed picture; with the old count the check below would pass by
    // itself.
    nDark = 0;
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right(); ++x)
            nDark += qGray(m_pView->Surface().pixel(x, y)) < 100;
    QVERIFY(nDark > 5);
}

void C2DRenderViewTest::CheckBitmapFile(const QString& path, const QImage& expected)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray bytes = file.readAll();
    // The expected picture supplies the size, so the same checks serve any picture rectangle.
    const int w = expected.width(), h = expected.height();
    // 14 bytes of file header, 40 of picture header and 4 bytes a pixel; 800 x 400 pixels make
    // 1280054 bytes. Rows of 32 bit pixels need no padding.
    QCOMPARE(bytes.size(), 54 + 4 * w * h);
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    // From here on the header fields are read one by one: file size, start of the pixels, size of
    // the picture header, width, height, planes, bits a pixel and compression. The size check
    // above makes sure that these offsets exist.
    QCOMPARE(U32At(bytes, 2), std::uint32_t(54 + 4 * w * h));
    QCOMPARE(U32At(bytes, 10), std::uint32_t(54));
    QCOMPARE(U32At(bytes, 14), std::uint32_t(40));
    QCOMPARE(U32At(bytes, 18), std::uint32_t(w));
    QCOMPARE(U32At(bytes, 22), std::uint32_t(h));
    QCOMPARE(U16At(bytes, 26), std::uint16_t(1));
    QCOMPARE(U16At(bytes, 28), std::uint16_t(32));
    QCOMPARE(U32At(bytes, 30), std::uint32_t(0));
    QImage image;
    // Reading the file back with Qt's own decoder covers the order of rows and channels, which the
    // header fields alone do not prove.
    QVERIFY(image.loadFromData(bytes, "BMP"));
    const QString diff = DiffOf(image, expected);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void C2DRenderViewTest::saveBitmap_data()
{
    QTest::addColumn<QString>("script");    // before the snapshot
    QTest::addColumn<QRect>("zoom");        // set before the snapshot when valid
    QTest::addColumn<QString>("answer");    // the chosen name; "<cancel>": the chooser is cancelled
    QTest::addColumn<int>("drawn");         // the step drawn by the snapshot, -1: none
    QTest::addColumn<bool>("written");

    // Nothing has been drawn yet, so the snapshot draws step 0 itself, both into the file and onto
    // the window.
    QTest::newRow("before play: step 0") << "" << QRect() << "snap.bmp" << 0 << true;
    QTest::newRow("playing") << "play tick*2" << QRect() << "snap.bmp" << 1 << true;
    QTest::newRow("paused") << "play tick*3 pause" << QRect() << "snap.bmp" << 2 << true;
    QTest::newRow("zoomed") << "play tick" << QRect(40, 20, 200, 100) << "snap.bmp" << 0 << true;
    // After Stop there is no current step to draw; the file holds the picture that is still on the
    // window.
    QTest::newRow("stopped: what the window shows") << "play tick*2 stop" << QRect() << "snap.bmp" << -1 << true;
    QTest::newRow("between play and tick") << "play" << QRect() << "snap.bmp" << -1 << true;
    QTest::newRow("name without extension") << "" << QRect() << "snapshot" << 0 << true;
    QTest::newRow("existing file replaced") << "" << QRect() << "old.bmp" << 0 << true;
    // A cancelled chooser must not draw either, in contrast to the empty path in the next row.
    QTest::newRow("cancelled") << "" << QRect() << "<cancel>" << -1 << false;
    QTest::newRow("empty path: drawn, not saved") << "" << QRect() << "" << 0 << false;
    QTest::newRow("folder missing") << "" << QRect() << "missing/snap.bmp" << 0 << false;
}

void C2DRenderViewTest::saveBitmap()
{
    QFETCH(QString, script);
    QFETCH(QRect, zoom);
    QFETCH(QString, answer);
    QFETCH(int, drawn);
    QFETCH(bool, written);

    QVERIFY(Load(MovingAnimation2D(5)));
    QVERIFY(RunScript(*m_pView, script));
    // A default QRect is invalid and stands for no zoom, which leaves the source rectangle of the
    // view alone.
    if (zoom.isValid())
        m_pView->m_rcSource = zoom;
    // Written for each row and before the folder is listed, so the listing below contains it
    // whatever name the row chooses.
    WriteFile(*m_pDir, QStringLiteral("old.bmp"), "not a bitmap");
    const QImage before = m_pView->Surface().copy();
    const QStringList entriesBefore = QDir(m_pDir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // An empty answer is passed on as an empty path; joined with the folder it would name the
    // folder instead.
    const QString path = answer.isEmpty() ? QString() : m_pDir->filePath(answer);
    if (answer == u"<cancel>")
        m_pPlatform->CancelFile();
    else
        m_pPlatform->AnswerFile(path.toStdString());

    m_pView->SaveBitmap();

    QCOMPARE(m_pPlatform->m_arrFileRequests.size(), std::size_t(1));
    CFileChooserRequest expected;
    // Fields not named here keep their defaults, and the comparison covers them too, so the
    // request may not carry anything else.
    expected.bSave = true;
    expected.strTitle = "Save Bitmap Dialog";
    expected.strInitialName = "*.bmp";
    expected.strFilter = "Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*||";
    QVERIFY(m_pPlatform->m_arrFileRequests[0] == expected);
    // Holds for the rows in which nothing can be written as well: the view reports nothing through
    // the platform.
    QVERIFY(m_pPlatform->m_arrMessages.empty());

    FlushPaints(m_pView);
    const QImage& surface = m_pView->Surface();
    if (drawn >= 0)
        QVERIFY(DiffOf(surface, ExpectedSurface(*m_pView, drawn)).isEmpty());
    else
        QVERIFY2(DiffOf(surface, before).isEmpty(), "nothing is drawn");
    // Playback goes on.
    QCOMPARE(m_pView->IsTimerRunning(), script.startsWith(u"play") && !script.contains(u"pause") &&
                                            !script.contains(u"stop"));

    if (written) {
        CheckBitmapFile(path, surface.copy(m_pView->m_rcDest));
        // Needed because a failed check in CheckBitmapFile ends that method alone.
        if (QTest::currentTestFailed())
            return;
    }
    // The new file is taken off the list if it was not there before, so what remains must match
    // the old listing. A stray or half-written file would show up here; a replaced old.bmp changes
    // no entry.
    QStringList entries = QDir(m_pDir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    if (written && !entriesBefore.contains(answer))
        entries.removeOne(answer);
    QCOMPARE(entries, entriesBefore);
}

// ------------------------------------------------------------------ forces

void C2DRenderViewTest::loadForceFile_data()
{
    QTest::addColumn<QByteArray>("content");   // "<cancel>": the chooser is cancelled; "<missing>": no file
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("message");

    QTest::newRow("cancelled") << QByteArray("<cancel>") << false << QString();
    // An animation file lacks the 2DF tag, and so do the contents in the following rows; the tag
    // is compared with regard to case.
    QTest::newRow("the animation itself") << MovingAnimation2D(2) << false << "This is not a 2D file";
    QTest::newRow("3DF file") << QByteArray("3DF:\n1 1\n1 1 2 10.0 5.0\n") << false << "This is not a 2D file";
    QTest::newRow("lower-case tag") << QByteArray("2df:\n1 1\n1 1 2 10.0 5.0\n") << false << "This is not a 2D file";
    QTest::newRow("empty file") << QByteArray() << false << "This is not a 2D file";
    QTest::newRow("missing file") << QByteArray("<missing>") << false << "This is not a 2D file";
    // Two lists with one contact each, which is where the 2 in the check of m_arrForceSteps comes
    // from.
    QTest::newRow("2DF file") << QByteArray("2DF:\n1 1\n1 1 2 10.0 5.0\n2 1\n1 1 2 20.0 -5.0\n")
                              << true << QString();
}

void C2DRenderViewTest::loadForceFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, result);
    QFETCH(QString, message);

    QVERIFY(Load(MovingAnimation2D(2)));
    RunScript(*m_pView, "play tick");
    // The chooser is expected to open in the current folder, so it is noted before the call.
    const std::string folder = QDir::currentPath().toStdString();
    const QString path = m_pDir->filePath(QStringLiteral("forces/f.dat"));
    if (content == "<cancel>") {
        m_pPlatform->CancelFile();
    } else {
        // For a missing file the folder is still made, so that the file is the one thing that is
        // not there.
        if (content != "<missing>")
            WriteFile(*m_pDir, QStringLiteral("forces/f.dat"), content);
        else
            QDir().mkpath(m_pDir->filePath(QStringLiteral("forces")));
        m_pPlatform->AnswerFile(path.toStdString());
    }

    QCOMPARE(m_pView->LoadForceFile(), result);
    QCOMPARE(m_pPlatform->m_arrFileRequests.size(), std::size_t(1));
    CFileChooserRequest expected;
    expected.strDefaultExt = "dat";
    expected.strFilter = kForceFileFilter;
    expected.strInitialFolder = folder;
    // bSave and the title are left at their defaults in the expected request.
    QVERIFY(m_pPlatform->m_arrFileRequests[0] == expected);
    if (message.isEmpty()) {
        QVERIFY(m_pPlatform->m_arrMessages.empty());
    } else {
        QCOMPARE(m_pPlatform->m_arrMessages.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(m_pPlatform->m_arrMessages[0].strText), message);
        QVERIFY(m_pPlatform->m_arrMessages[0].icon == EMessageIcon::kWarning);
    }
    QCOMPARE(m_pView->m_info.m_bForceLoaded, result);
    // A refused or cancelled file leaves no lists behind.
    QCOMPARE(m_pView->m_info.m_arrForceSteps.size(), std::size_t(result ? 2 : 0));
    // The wait text is gone again and the step on show is back.
    FlushPaints(m_pView);
    QVERIFY(DiffOf(m_pView->Surface(), ExpectedSurface(*m_pView, 0)).isEmpty());

    // Once loaded, nothing is asked again; otherwise the next use asks again.
    m_pPlatform->CancelFile();
    QCOMPARE(m_pView->LoadForceFile(), result);
    QCOMPARE(m_pPlatform->m_arrFileRequests.size(), std::size_t(result ? 1 : 2));
}

void C2DRenderViewTest::forcesOutsideTheData_data()
{
    // Per step, the force line between particles 1 and 2 (seen at picture
    // pixel (280, 200)) and between 2 and 3 (at (520, 200)): 'b' blue (the
    // smallest FN of the file), 'g' green, 'r' red (the largest), '-' none.
    QTest::addColumn<QByteArray>("forces");
    QTest::addColumn<QString>("line12");
    QTest::addColumn<QString>("line23");

    // In step 0 one contact of four joins two existing particles; 99, 0 and -5 are no particle
    // numbers. In step 2 the contact 1-2 has no line because that step has just one particle. The
    // forces run from 10 to 30, so 10 is blue and 30 is red.
    QTest::newRow("particles outside the step")
        << QByteArray("2DF:\n"
                      "0 4\n1 1 2 10 0\n2 1 99 20 0\n3 0 2 30 0\n4 -5 3 20 0\n"
                      "1 1\n1 2 3 30 0\n"
                      "2 1\n1 1 2 20 0\n")
        << "b--" << "-r-";
    // Steps 1 and 2 have no list and therefore show no lines.
    QTest::newRow("fewer lists than steps")
        << QByteArray("2DF:\n0 2\n1 1 2 10 0\n2 2 3 30 0\n") << "b--" << "r--";
    // The lists for steps 3 and 4 belong to no step of the animation. The list of step 2 joins
    // particle 1 to itself, which must not show at either place that is looked at.
    QTest::newRow("more lists than steps")
        << QByteArray("2DF:\n"
                      "0 1\n1 1 2 10 0\n"
                      "1 1\n1 2 3 30 0\n"
                      "2 1\n1 1 1 20 0\n"
                      "3 1\n1 1 2 20 0\n"
                      "4 2\n1 2 3 20 0\n2 1 2 20 0\n")
        << "b--" << "-r-";
    // A list with a count of 0 is followed directly by the next list, so step 1 must still get its
    // own two contacts.
    QTest::newRow("a list with no contacts")
        << QByteArray("2DF:\n0 0\n1 2\n1 1 2 10 0\n2 2 3 30 0\n2 0\n") << "-b-" << "-r-";
}

void C2DRenderViewTest::forcesOutsideTheData()
{
    QFETCH(QByteArray, forces);
    QFETCH(QString, line12);
    QFETCH(QString, line23);

    QVERIFY(Load(ForceAnimation()));
    m_pPlatform->AnswerFile(WriteFile(*m_pDir, QStringLiteral("f.dat"), forces).toStdString());
    QVERIFY(m_pView->LoadForceFile());
    // A reference to the view's own settings: the changes below act on the pictures drawn from
    // Play on.
    C2DRenderInfo& info = m_pView->m_info;
    info.m_nForceKind = 1;
    info.m_bShowOutline = true;     // rings, so that the particles are drawn under the forces
    info.m_nColorMode = 3;
    // A colour that neither the force lines nor the background use, so ring pixels can be counted
    // by their colour.
    info.m_crConstant = RGB(255, 0, 255);
    info.m_bShowBoundary = false;

    const auto colorOf = [](QChar c) {
        switch (c.unicode()) {
        case 'b': return qRgb(0, 0, 255);
        case 'g': return qRgb(0, 255, 0);
        case 'r': return qRgb(255, 0, 0);
        default: return qRgb(128, 255, 128);   // the picture's background
        }
    };
    const QPoint centres[3] = {{160, 200}, {400, 200}, {640, 200}};
    // The number of particles in each step, as ForceAnimation writes them.
    const int particles[3] = {3, 3, 1};
    RunScript(*m_pView, "play");
    for (int k = 0; k < 3; ++k) {
        RunScript(*m_pView, "tick");
        QCOMPARE(m_pView->m_nCurrentStep, k);
        const QImage& surface = m_pView->Surface();
        QVERIFY(DiffOf(surface, ExpectedSurface(*m_pView, k)).isEmpty());
        // Takes picture coordinates and adds the corner of the picture on the window.
        const auto at = [&](int x, int y) { return surface.pixel(kDest.x() + x, kDest.y() + y); };
        // (280, 200) is halfway between the centres at 160 and 400. The rings have a radius of 40
        // and end at 200 and 360, so just a force line can colour this pixel; (520, 200) is the
        // same between 400 and 640.
        QCOMPARE(at(280, 200), colorOf(line12[k]));
        QCOMPARE(at(520, 200), colorOf(line23[k]));
        // No line runs to a particle that is not there: towards the
        // picture's corner, or from particle 1 or 2 beyond particle 3.
        for (const QPoint p : {QPoint(80, 100), QPoint(200, 100), QPoint(40, 50), QPoint(720, 200)})
            QCOMPARE(at(p.x(), p.y()), colorOf(u'-'));
        // The particles of the step are drawn, and only those.
        for (int n = 0; n < 3; ++n) {
            int nRing = 0;
            // The square reaches one pixel past the radius of 40, so the whole ring lies inside
            // it.
            for (int y = centres[n].y() - 41; y <= centres[n].y() + 41; ++y)
                for (int x = centres[n].x() - 41; x <= centres[n].x() + 41; ++x)
                    nRing += at(x, y) == Rgb(RGB(255, 0, 255));
            // A circle 80 pixels across is about 251 pixels round, so 100 leaves room for parts
            // hidden by force lines, while an absent particle gives 0.
            QVERIFY2((nRing > 100) == (n < particles[k]),
                     qPrintable(QStringLiteral("step %1, particle %2: %3 ring pixels").arg(k).arg(n + 1).arg(nRing)));
        }
    }
    // No result is compared: it drives the drawing with these forces through the end of the
    // animation and back over the first step.
    RunScript(*m_pView, "tick back back back next repaint");
}

// --------------------------------------------------------- nothing to show

void C2DRenderViewTest::nothingToShow_data()
{
    QTest::addColumn<QByteArray>("animation");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QSize>("picture");

    const std::vector<CParticle> one = {{1, 1, 0.5, 1}};
    // Without an extent of its own the animation has the usual 10 x 5 domain, hence the 800 x 400
    // picture.
    QTest::newRow("no steps") << Animation2D({}) << 0 << QSize(800, 400);
    QTest::newRow("no extent") << Animation2D({one, one}, "0 0 0 0") << 2 << QSize(0, 0);
    // The four numbers are left, right, bottom and top, as this row and the next two show: 5 and 5
    // leave no width, 0 and -10 are the wrong way round, and so are 5 and 0 for bottom and top.
    QTest::newRow("no width") << Animation2D({one, one}, "5 5 0 5") << 2 << QSize(0, 650);
    QTest::newRow("left above right") << Animation2D({one, one}, "0 -10 0 5") << 2 << QSize(0, 650);
    QTest::newRow("top below bottom") << Animation2D({one, one}, "0 10 5 0") << 2 << QSize(0, 650);
    QTest::newRow("no extent, no steps") << Animation2D({}, "3 3 3 3") << 0 << QSize(0, 0);
}

// Playback, mouse and snapshot on files that give nothing sensible to
// draw: nothing breaks, and the snapshot is a well-formed file.
void C2DRenderViewTest::nothingToShow()
{
    QFETCH(QByteArray, animation);
    QFETCH(int, steps);
    QFETCH(QSize, picture);

    QVERIFY(Load(animation));
    QCOMPARE(m_pView->m_info.m_arrSteps.size(), std::size_t(steps));
    QCOMPARE(QSize(m_pView->PictureWidth(), m_pView->PictureHeight()), picture);
    // The rectangle on the window has the same size, even when it has no pixels.
    QCOMPARE(m_pView->m_rcDest.size(), picture);

    QVERIFY(RunScript(*m_pView, "play tick*4 next back pause pause repaint restart tick"));
    // With two steps: ticks one and two reach step 1, the others find the end, next stays, back
    // goes to 0, and after the restart the last tick returns to 1. Without steps it remains at -1,
    // which is also steps - 1.
    QCOMPARE(m_pView->m_nCurrentStep, steps - 1);
    if (steps == 0)
        QVERIFY(DiffOf(m_pView->Surface(), BackgroundOf(*m_pView)).isEmpty());
    const QPoint corner = m_pView->m_rcDest.topLeft();
    // A rectangle without pixels contains no point, so for most rows the press starts no band; the
    // move, the release and the right click are sent all the same.
    QTest::mousePress(m_pView, Qt::LeftButton, {}, corner);
    QTest::mouseMove(m_pView, corner + QPoint(30, 30));
    QTest::mouseRelease(m_pView, Qt::LeftButton, {}, corner + QPoint(30, 30));
    QTest::mouseClick(m_pView, Qt::RightButton, {}, corner);
    QVERIFY(RunScript(*m_pView, "repaint"));

    const QString path = m_pDir->filePath(QStringLiteral("snap.bmp"));
    m_pPlatform->AnswerFile(path.toStdString());
    m_pView->SaveBitmap();
    // isEmpty is true as soon as one side is 0, so 0 x 650 goes to the branch that expects no
    // pixel data.
    if (!m_pView->m_rcDest.isEmpty()) {
        CheckBitmapFile(path, m_pView->Surface().copy(m_pView->m_rcDest));
    } else {
        // A picture rectangle without pixels: the headers alone.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.size(), 54);
        QCOMPARE(bytes.left(2), QByteArray("BM"));
        QCOMPARE(U32At(bytes, 2), std::uint32_t(54));
        QCOMPARE(U32At(bytes, 10), std::uint32_t(54));
        QCOMPARE(U16At(bytes, 28), std::uint16_t(32));
        // One of the two sides must be 0, whichever it is. The product is formed in 64 bits,
        // because in 32 bits two large values could wrap round to 0 and pass.
        QCOMPARE(std::uint64_t(U32At(bytes, 18)) * U32At(bytes, 22), std::uint64_t(0));
    }
}

TESSAFLUX_UI_TEST_MAIN(QApplication, C2DRenderViewTest)

#include "RenderViewTest.moc"
