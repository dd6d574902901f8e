// The 2D child frame inside a real main window, opened through the Open
// command: its menu and toolbar, the routing of every command to its own
// render view, the check marks, and the splitter.
#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>
#include <string>

#include "UiTestSupport.h"
#include "anim2d/2DRenderView.h"
#include "app/MainFrm.h"
#include "frames/2DCommandView.h"
#include "frames/2DFrame.h"
#include "platform/ScriptedPlatform.h"

using namespace UiTest;

namespace {

// Long enough that the real timer never fires during a test.
constexpr int kLongPeriod = 987654;

// The render view is the right pane, index 1; the command panel is index 0. The result is null
// when another kind of widget sits there, while the frame itself must not be null.
C2DRenderView* ViewOf(C2DFrame* frame)
{
    return qobject_cast<C2DRenderView*>(frame->m_wndSplitter->widget(1));
}

// A separator has no useful text, so it is shown as "-" and a list of titles can also state where
// the separators are.
QStringList TitlesOf(const QList<QAction*>& actions)
{
    QStringList titles;
    for (const QAction* action : actions)
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return titles;
}

} // namespace

// Qt Test calls init and cleanup around each test function and around each row of commands_data,
// so a test starts with a new environment and main window and opens its own frames with OpenFrame.
// The test object itself lives through the whole run.
class C2DFrameTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menu132();
    void toolbar138();
    void commands_data();
    void commands();
    void pauseCheckMark();
    void recordCheckMark();
    void splitter();

private:
    // Opens a file of nSteps steps through the Open command.
    C2DFrame* OpenFrame(int nSteps);
    // Null when the command has no toolbar button, as for 32790; commands() uses this to choose
    // between a click and a direct trigger.
    QToolButton* Button(C2DFrame* frame, int nID) const
    {
        return qobject_cast<QToolButton*>(frame->m_wndToolBar->widgetForAction(frame->CommandAction(nID)));
    }

    // Owns the folder and the platform that the next two pointers refer to, so both pointers are
    // invalid once cleanup has reset it, until init sets them again.
    std::unique_ptr<CUiTestEnvironment> m_pEnv;
    QTemporaryDir* m_pDir = nullptr;
    CScriptedPlatform* m_pPlatform = nullptr;
    // Owned by the test and deleted in cleanup, before the environment.
    CMainFrame* m_pMain = nullptr;
    // Counts on through the run, so two frames opened in one test read two different files.
    int m_nFiles = 0;
};

void C2DFrameTest::init()
{
    m_pEnv = std::make_unique<CUiTestEnvironment>();
    m_pDir = &m_pEnv->dir;
    m_pPlatform = &m_pEnv->platform;
    QVERIFY(m_pDir->isValid());
    m_pMain = new CMainFrame;
    QVERIFY(m_pMain->LoadFrame());
    m_pMain->resize(1200, 850);
    m_pMain->show();
    // The tests compare positions and send clicks, which needs a window that is really on show and
    // laid out.
    QVERIFY(QTest::qWaitForWindowExposed(m_pMain));
}

void C2DFrameTest::cleanup()
{
    delete m_pMain;
    m_pMain = nullptr;
    // No event loop runs at this point, so objects waiting for deleteLater are destroyed by hand
    // here, while the environment still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_pEnv.reset();
}

C2DFrame* C2DFrameTest::OpenFrame(int nSteps)
{
    const QString name = QStringLiteral("anim%1.dat").arg(++m_nFiles);
    // The answer has to be waiting before the command runs, because the command asks for its file
    // at once.
    m_pPlatform->AnswerFile(WriteFile(*m_pDir, name, MovingAnimation2D(nSteps)).toStdString());
    m_pMain->OnCommand(32771);
    // The active subwindow is taken to be the new frame. If opening failed while another frame was
    // open, that older frame would be returned, which is why commands() also checks that its two
    // frames differ.
    auto* frame = qobject_cast<C2DFrame*>(m_pMain->MdiArea()->activeSubWindow());
    // Set before a test presses Play, since the period is read when the timer starts.
    if (frame && ViewOf(frame))
        ViewOf(frame)->m_nTimerPeriod = kLongPeriod;
    return frame;
}

void C2DFrameTest::menu132()
{
    C2DFrame* frame = OpenFrame(2);
    QVERIFY(frame);
    QCOMPARE(TitlesOf(frame->m_menu.actions()), (QStringList{"Control", "AVI", "BMP"}));
    // One expected menu item: its text, its command number and whether it carries a check mark.
    struct CItem { const char* text; int nID; bool checkable; };
    const std::vector<std::vector<CItem>> expected = {
        {{"Play", 32774, false}, {"Foward", 32777, false}, {"Pause", 32776, true},
         {"Next", 32778, false}, {"Stop", 32775, false}},
        {{"Record", 32779, true}},
        {{"Save as BMP", 32780, false}},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QMenu* popup = frame->m_menu.actions().at(int(i))->menu();
        QVERIFY(popup);
        const QList<QAction*> items = popup->actions();
        // QCOMPARE leaves the test on a mismatch, so the indexing below stays within both lists.
        QCOMPARE(items.size(), qsizetype(expected[i].size()));
        for (std::size_t k = 0; k < expected[i].size(); ++k) {
            QCOMPARE(items[int(k)]->text(), QString::fromUtf8(expected[i][k].text));
            QCOMPARE(items[int(k)]->data().toInt(), expected[i][k].nID);
            QCOMPARE(items[int(k)]->isCheckable(), expected[i][k].checkable);
            QVERIFY(items[int(k)]->isEnabled());
            // The menu holds the very action that CommandAction returns, not a copy. State set on
            // that action therefore shows in the menu, and the toolbar test makes the same claim
            // for the buttons.
            QCOMPARE(frame->CommandAction(expected[i][k].nID), items[int(k)]);
        }
    }
    // Command 32790 is on no menu and no button, yet the frame knows it.
    QAction* hidden = frame->CommandAction(32790);
    QVERIFY(hidden);
    for (QAction* popup : frame->m_menu.actions())
        QVERIFY(!popup->menu()->actions().contains(hidden));
    QVERIFY(!frame->m_wndToolBar->actions().contains(hidden));
}

void C2DFrameTest::toolbar138()
{
    C2DFrame* frame = OpenFrame(2);
    QVERIFY(frame);
    QToolBar* bar = frame->m_wndToolBar;
    QVERIFY(bar->isVisible());
    QVERIFY(!bar->isMovable());
    QVERIFY(!bar->isFloatable());
    QCOMPARE(bar->iconSize(), QSize(16, 15));
    const int order[] = {32774, 32775, 32777, 32776, 32778, 0, 32780, 0, 32779};   // 0: separator
    const QList<QAction*> actions = bar->actions();
    QCOMPARE(actions.size(), qsizetype(std::size(order)));
    // Starts at -1 so that the first button may sit at 0. QRect::right() is the last pixel inside,
    // so a button from 0 to 22 lets the next one start at 23.
    int right = -1;
    for (int i = 0; i < int(std::size(order)); ++i) {
        QAction* action = actions[i];
        QCOMPARE(action->isSeparator(), order[i] == 0);
        QWidget* button = bar->widgetForAction(action);
        QVERIFY(button && button->isVisible());
        QVERIFY2(button->geometry().left() >= right, "left to right in this order");
        right = button->geometry().right();
        if (order[i] == 0)
            continue;
        // The button is the menu item's own command.
        QCOMPARE(action, frame->CommandAction(order[i]));
        QVERIFY(qobject_cast<QToolButton*>(button));
        QVERIFY(!action->icon().isNull());
        QVERIFY(action->isEnabled());
    }
    // Docked at the top, above the splitter.
    QCOMPARE(bar->parentWidget(), frame->m_wndSplitter->parentWidget());
    QVERIFY(bar->geometry().bottom() < frame->m_wndSplitter->geometry().top());
    QCOMPARE(bar->geometry().top(), 0);
}

void C2DFrameTest::commands_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("before");     // playback script run first
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<bool>("timer");
    QTest::addColumn<QString>("chooser");    // title of the chooser the command shows, if any

    // Step -1 is the state between Play and the first tick, which then moves to step 0. The 0 in
    // the rows that come before Play is the value a freshly opened view has.
    QTest::newRow("Play") << 32774 << "" << -1 << true << false << true << "";
    QTest::newRow("Play after Stop") << 32774 << "play tick*3 stop" << -1 << true << false << true << "";
    QTest::newRow("Stop") << 32775 << "play tick" << -1 << false << false << false << "";
    QTest::newRow("Pause") << 32776 << "play tick" << 0 << true << true << false << "";
    QTest::newRow("Pause before Play") << 32776 << "" << 0 << false << false << false << "";
    // Two ticks lead to step 1, and this command goes one step back to 0. Next in the rows below
    // goes the other way, from 0 to 1.
    QTest::newRow("Foward") << 32777 << "play tick*2" << 0 << true << false << true << "";
    QTest::newRow("Foward while paused") << 32777 << "play tick*2 pause" << 0 << true << true << false << "";
    QTest::newRow("Next") << 32778 << "play tick" << 1 << true << false << true << "";
    QTest::newRow("Next before Play") << 32778 << "" << 0 << false << false << false << "";
    QTest::newRow("Save as BMP") << 32780 << "play tick" << 0 << true << false << true << "Save Bitmap Dialog";
    QTest::newRow("Record") << 32779 << "" << 0 << false << false << false << "Save AVI Dialog";
    QTest::newRow("32790 as Record") << 32790 << "" << 0 << false << false << false << "Save AVI Dialog";
}

// Every command, from the frame's toolbar (or, for 32790, its command
// alone), makes its call on the render view of its own frame only.
void C2DFrameTest::commands()
{
    QFETCH(int, command);
    QFETCH(QString, before);
    QFETCH(int, step);
    QFETCH(bool, playing);
    QFETCH(bool, paused);
    QFETCH(bool, timer);
    QFETCH(QString, chooser);

    // The second frame opened is the active one, so the tested command has another open view it
    // could reach by mistake.
    C2DFrame* other = OpenFrame(5);
    C2DFrame* frame = OpenFrame(5);
    QVERIFY(other && frame && other != frame);
    C2DRenderView* view = ViewOf(frame);
    C2DRenderView* otherView = ViewOf(other);
    QVERIFY(RunScript(*view, before));
    // Counted after both frames are open, because opening them has already made file requests.
    const std::size_t requests = m_pPlatform->m_arrFileRequests.size();
    // Lets a chooser that does appear end without a file. For commands without a chooser this
    // answer stays unused.
    m_pPlatform->CancelFile();

    if (QToolButton* button = Button(frame, command))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        frame->CommandAction(command)->trigger();
    FlushPaints(view);

    QCOMPARE(view->m_nCurrentStep, step);
    QCOMPARE(view->m_bPlaying, playing);
    QCOMPARE(view->m_bPaused, paused);
    QCOMPARE(view->IsTimerRunning(), timer);
    QCOMPARE(frame->CommandAction(32776)->isChecked(), paused);
    if (chooser.isEmpty()) {
        // The count is unchanged, so the command asked for no file.
        QCOMPARE(m_pPlatform->m_arrFileRequests.size(), requests);
    } else {
        if (command != 32780)
            QEXPECT_FAIL("", "video recording is not built yet: Record shows no chooser", Abort);
        QCOMPARE(m_pPlatform->m_arrFileRequests.size(), requests + 1);
        QCOMPARE(QString::fromStdString(m_pPlatform->m_arrFileRequests.back().strTitle), chooser);
        QVERIFY(m_pPlatform->m_arrFileRequests.back().bSave);
    }
    // The other frame's view is as it was opened.
    QCOMPARE(otherView->m_nCurrentStep, 0);
    QVERIFY(!otherView->m_bPlaying);
    QVERIFY(!otherView->m_bPaused);
    QVERIFY(!otherView->IsTimerRunning());
    QVERIFY(DiffOf(otherView->Surface(), BackgroundOf(*otherView)).isEmpty());
}

// The check mark of Pause, on the menu item and the toolbar button, shows
// whether the view is paused, whatever the click did to the button.
void C2DFrameTest::pauseCheckMark()
{
    C2DFrame* frame = OpenFrame(5);
    QVERIFY(frame);
    C2DRenderView* view = ViewOf(frame);
    QAction* pause = frame->CommandAction(32776);
    QToolButton* button = Button(frame, 32776);
    QVERIFY(button);
    // Action and button are read separately, because a click toggles a checkable button by itself
    // before the frame sets the mark.
    const auto checked = [&](bool expected) {
        return pause->isChecked() == expected && button->isChecked() == expected;
    };

    // Pause does nothing before Play, yet the click has toggled the button; the frame has to take
    // the mark away again.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY2(checked(false), "Pause before Play");
    pause->trigger();
    QVERIFY2(checked(false), "Pause before Play, from the menu");

    QTest::mouseClick(Button(frame, 32774), Qt::LeftButton);
    RunScript(*view, "tick");
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(view->m_bPaused);
    QVERIFY2(checked(true), "paused");
    pause->trigger();
    QVERIFY(!view->m_bPaused);
    QVERIFY(view->IsTimerRunning());
    QVERIFY2(checked(false), "running again");

    // At the end of the animation, and cleared by Stop and by Play.
    RunScript(*view, "tick*5");
    QVERIFY(!view->IsTimerRunning());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY2(checked(true), "paused at the end");
    QTest::mouseClick(Button(frame, 32775), Qt::LeftButton);
    QVERIFY2(checked(false), "stopped");
    QTest::mouseClick(Button(frame, 32774), Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(checked(true));
    QTest::mouseClick(Button(frame, 32774), Qt::LeftButton);
    QVERIFY2(checked(false), "Play starts afresh");
}

// The check mark of Record shows whether the view's recorder records.
void C2DFrameTest::recordCheckMark()
{
    C2DFrame* frame = OpenFrame(2);
    QVERIFY(frame);
    C2DRenderView* view = ViewOf(frame);
    QAction* record = frame->CommandAction(32779);
    QToolButton* button = Button(frame, 32779);
    QVERIFY(button);
    m_pPlatform->CancelFile();
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!view->m_recorder.m_bRecording);
    QVERIFY(!record->isChecked() && !button->isChecked());

    // The flag is set directly, which tells the frame nothing, so UpdateCommandUI has to be called
    // to carry it to the action and the button.
    view->m_recorder.m_bRecording = true;
    frame->UpdateCommandUI();
    QVERIFY(record->isChecked() && button->isChecked());
    view->m_recorder.m_bRecording = false;
    frame->UpdateCommandUI();
    QVERIFY(!record->isChecked() && !button->isChecked());
}

// The panel is 190 pixels wide (the scroll area's own frame lies inside
// them); the render view takes the rest, also when the frame grows, and
// its picture was centred in the size it had when the file was read.
void C2DFrameTest::splitter()
{
    C2DFrame* frame = OpenFrame(2);
    QVERIFY(frame);
    QSplitter* splitter = frame->m_wndSplitter;
    QCOMPARE(splitter->orientation(), Qt::Horizontal);
    QCOMPARE(splitter->count(), 2);
    QWidget* panel = splitter->widget(0);
    QVERIFY(qobject_cast<C2DCommandView*>(panel));
    C2DRenderView* view = ViewOf(frame);
    QVERIFY(view);

    // QCOMPARE inside the lambda returns from the lambda alone, which is why the test asks
    // currentTestFailed after the first call.
    const auto check = [&] {
        QCOMPARE(panel->width(), 190);
        QCOMPARE(panel->x(), 0);
        QCOMPARE(view->x(), 190 + splitter->handleWidth());
        QCOMPARE(view->x() + view->width(), splitter->width());
        QCOMPARE(panel->height(), splitter->height());
        QCOMPARE(view->height(), splitter->height());
    };
    check();
    if (QTest::currentTestFailed())
        return;
    const QSize client = view->size();
    // The picture is 800 x 400. A client of 1000 x 700 would give the corner (100, 150); a client
    // smaller than the picture gives negative values.
    QCOMPARE(view->m_rcDest, QRect((client.width() - 800) / 2, (client.height() - 400) / 2, 800, 400));

    m_pMain->resize(1500, 950);
    // The splitter gets its new size through the event loop, so the test waits for it. client
    // keeps the old size on purpose: the last check compares with the place worked out from it.
    QTRY_VERIFY(view->width() > client.width());
    check();
    // The picture stays where it was placed.
    QCOMPARE(view->m_rcDest, QRect((client.width() - 800) / 2, (client.height() - 400) / 2, 800, 400));
}

TESSAFLUX_UI_TEST_MAIN(QApplication, C2DFrameTest)

#include "FrameTest.moc"
