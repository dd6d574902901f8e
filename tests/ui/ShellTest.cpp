// The application shell through its real widgets: the main window, its
// menus and keyboard table, the Open command with the scripted chooser and
// message box, the help dialogs, the command line's splash switch and the
// splash window.
#include <QAbstractEventDispatcher>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimerEvent>
#include <memory>
#include <string>

#include "UiTestSupport.h"
#include "anim2d/2DRenderView.h"
#include "app/AboutDlg.h"
#include "app/HelpDlg.h"
#include "app/Kesto.h"
#include "app/MainFrm.h"
#include "app/Splash.h"
#include "frames/2DCommandView.h"
#include "frames/2DFrame.h"
#include "platform/ScriptedPlatform.h"
#include "resources/Resources.h"

using namespace UiTest;

namespace {

// The exact text refusedFiles expects in the message box for each of its rows, the missing file
// and the empty one included.
const char* const kNotAnimation = "file is not a 2D file or a 3D file";

// Separators come out as "-", so one list comparison checks a menu's items, their order and its
// separators together.
QStringList TitlesOf(const QList<QAction*>& actions)
{
    QStringList titles;
    for (const QAction* action : actions)
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return titles;
}

// Matches the whole text with its mnemonic mark, so "File" does not find "File(&F)". Returns the
// first match, or null when there is none.
QAction* Find(const QList<QAction*>& actions, const QString& text)
{
    for (QAction* action : actions)
        if (action->text() == text)
            return action;
    return nullptr;
}

// Counts the key presses and mouse presses a widget receives.
class CInputProbe : public QObject
{
public:
    // A click or key stroke adds one, since the release that follows the press is not counted.
    int m_nPresses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
            ++m_nPresses;
        // Returning false lets the event go on to the widget, so counting does not change what the
        // widget does.
        return false;
    }
};

// Objects given to deleteLater normally wait for the event loop. This destroys them at once, so
// that the checks that follow see frames and splash windows as gone.
void DeleteLaterNow() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

// Tests of the shell that share one pattern: queue an answer in the scripted platform, run a
// command through a menu action, a key or OnCommand, then read the recorded requests and messages
// and the widgets that resulted. Qt Test calls init and cleanup around every test and every data
// row, so each starts with its own main window, folder and platform. A slot whose name ends in
// _data supplies the rows that the slot of the same name fetches.
class CShellTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUp();
    void openA2DFile();
    void openCancelled();
    void refusedFiles_data();
    void refusedFiles();
    void acceptedFiles_data();
    void acceptedFiles();
    void twoFramesHaveTheirOwnData();
    void menuBarFollowsTheActiveFrame();
    void quitClosesEveryFrame();
    void dialogs_data();
    void dialogs();
    void keyboardTable();
    void nextPane();
    void splashAllowed_data();
    void splashAllowed();
    void splashShowsCentred();
    void splashClosedByInput_data();
    void splashClosedByInput();
    void splashClosedByItsTimer();

private:
    // Chooses `path` in the chooser of the Open command, run from its menu item.
    void Open(const QString& path);
    // subWindowList gives creation order by default, so index 0 is the frame opened first,
    // whichever frame is active. Several tests rely on this.
    QList<QMdiSubWindow*> Frames() const { return m_pMain->MdiArea()->subWindowList(); }
    // Looks in the bar as it is shown now. The result is null for a title of the main menu while a
    // 2D frame's menu has taken its place.
    QMenu* MenuBarPopup(const QString& title) const
    {
        QAction* popup = Find(m_pMain->menuBar()->actions(), title);
        return popup ? popup->menu() : nullptr;
    }

    // Owns the folder and the platform that the next two pointers refer to. They are valid only
    // from init until cleanup resets this.
    std::unique_ptr<CUiTestEnvironment> m_pEnv;
    QTemporaryDir* m_pDir = nullptr;
    CScriptedPlatform* m_pPlatform = nullptr;
    // Owned by the test and deleted in cleanup. startUp makes a second main window, which is not
    // this one.
    CMainFrame* m_pMain = nullptr;
};

// Builds the environment first and the main window after it; cleanup takes them down in the
// reverse order.
void CShellTest::init()
{
    m_pEnv = std::make_unique<CUiTestEnvironment>();
    m_pDir = &m_pEnv->dir;
    m_pPlatform = &m_pEnv->platform;
    QVERIFY(m_pDir->isValid());
    // With the switch off ShowSplash brings up nothing, so a test that wants a splash must turn
    // the switch on itself.
    CSplashWnd::EnableSplash(false);
    m_pMain = new CMainFrame;
    QVERIFY(m_pMain->LoadFrame());
    m_pMain->resize(1200, 850);
    m_pMain->show();
    // The tests send clicks and keys to real widgets, so the window has to be on the screen before
    // they start.
    QVERIFY(QTest::qWaitForWindowExposed(m_pMain));
}

// Also runs after a test that stopped at a failed check, so it has to cope with a splash still up
// and with frames still open.
void CShellTest::cleanup()
{
    // The splash goes first, while the main window it was shown for still exists.
    if (CSplashWnd* splash = CSplashWnd::CurrentSplash())
        splash->HideSplash();
    CSplashWnd::EnableSplash(false);
    delete m_pMain;
    m_pMain = nullptr;
    // Carries out deletions still pending before the environment goes, so that no widget outlives
    // the platform and folder of its own test.
    DeleteLaterNow();
    m_pEnv.reset();
}

// The answer is queued before the action is triggered, because trigger returns only after the
// command has run, chooser included.
void CShellTest::Open(const QString& path)
{
    m_pPlatform->AnswerFile(path.toStdString());
    // Menu 128; while a 2D frame is active the menu bar shows that frame's
    // menu instead.
    QAction* file = Find(m_pMain->m_menu.actions(), QStringLiteral("File(&F)"));
    QVERIFY(file);
    QAction* open = Find(file->menu()->actions(), QStringLiteral("Open"));
    QVERIFY(open);
    open->trigger();
    // Zero answers left shows that the command really asked the chooser and took the path.
    QCOMPARE(m_pPlatform->PendingFileAnswers(), std::size_t(0));
}

// Start-up as the program runs it: this test's command line has no splash
// switch, so the splash comes up; the main window opens empty and maximized.
void CShellTest::startUp()
{
    // The cast succeeds only if the test runs under a CKestoApp, which is why that class is named
    // in the macro at the end.
    auto* app = qobject_cast<CKestoApp*>(qApp);
    QVERIFY(app);
    // Creates a main window of its own beside the one from init. The test must delete it, since
    // cleanup knows only m_pMain.
    QVERIFY(app->InitInstance());
    CMainFrame* main = app->m_pMainWnd;
    QVERIFY(main);
    QVERIFY(main->isVisible());
    QVERIFY(main->isMaximized());
    QCOMPARE(main->windowTitle(), QStringLiteral("Tessaflux"));
    QVERIFY(main->MdiArea()->subWindowList().isEmpty());
    QCOMPARE(TitlesOf(main->menuBar()->actions()), (QStringList{"File(&F)", "Help(&H)"}));
    // init left the splash switched off, so a splash here means that InitInstance turned it on.
    QVERIFY(CSplashWnd::CurrentSplash());
    CSplashWnd::CurrentSplash()->HideSplash();
    delete main;
    // The application object lives on through the other tests and must not keep a pointer to the
    // deleted window.
    app->m_pMainWnd = nullptr;
}

void CShellTest::openA2DFile()
{
    // The file lies in a subfolder, so that its folder differs from the one the test starts in.
    const QString path = WriteFile(*m_pDir, QStringLiteral("data/anim.dat"), MovingAnimation2D(3));
    // Taken before Open, because a successful Open changes the current folder.
    const std::string start = QDir::currentPath().toStdString();
    // If the file's folder were already current, the check below that Open moves there would prove
    // nothing.
    QVERIFY(QFileInfo(path).absolutePath() != QDir::currentPath());
    Open(path);

    QCOMPARE(m_pPlatform->m_arrFileRequests.size(), std::size_t(1));
    CFileChooserRequest expected;
    expected.strDefaultExt = "dat";
    expected.strFilter = "dat file(*.dat)|*.dat|all files (*.*)|*.*||";
    expected.strInitialFolder = start;
    QVERIFY(m_pPlatform->m_arrFileRequests[0] == expected);
    QVERIFY(m_pPlatform->m_arrMessages.empty());
    // QFileInfo::canonicalPath gives the folder without the file name. Canonical paths are
    // compared so that a symbolic link in the temporary folder's path makes no difference.
    QCOMPARE(QDir::current().canonicalPath(), QFileInfo(path).canonicalPath());

    QCOMPARE(Frames().size(), 1);
    auto* frame = qobject_cast<C2DFrame*>(Frames().first());
    QVERIFY(frame);
    QCOMPARE(frame->windowTitle(), QStringLiteral("2DFrame"));
    QVERIFY(frame->isVisible());
    QVERIFY(frame->isMaximized());
    QCOMPARE(m_pMain->MdiArea()->activeSubWindow(), frame);
    // The splitter holds the control panel at index 0 and the render view at index 1.
    auto* view = qobject_cast<C2DRenderView*>(frame->m_wndSplitter->widget(1));
    QVERIFY(view);
    // MovingAnimation2D(3) writes three steps, and all three must reach the view.
    QCOMPARE(view->m_info.m_arrSteps.size(), std::size_t(3));
    QVERIFY(!view->m_bPlaying);

    // The next Open starts where this file was.
    m_pPlatform->CancelFile();
    // 32771 is the command number stored in the "Open" menu item, as menuBarFollowsTheActiveFrame
    // checks. Sending it directly bypasses the menu.
    m_pMain->OnCommand(32771);
    QCOMPARE(m_pPlatform->m_arrFileRequests.size(), std::size_t(2));
    QCOMPARE(QString::fromStdString(m_pPlatform->m_arrFileRequests[1].strInitialFolder),
             QFileInfo(path).absolutePath());
}

// Cancelling must leave everything as it was: no message, no frame, the same current folder and
// the main menu still in the bar.
void CShellTest::openCancelled()
{
    const QString folder = QDir::currentPath();
    m_pPlatform->CancelFile();
    m_pMain->OnCommand(32771);
    QCOMPARE(m_pPlatform->m_arrFileRequests.size(), std::size_t(1));
    QVERIFY(m_pPlatform->m_arrMessages.empty());
    QVERIFY(Frames().isEmpty());
    QCOMPARE(QDir::currentPath(), folder);
    QCOMPARE(TitlesOf(m_pMain->menuBar()->actions()), (QStringList{"File(&F)", "Help(&H)"}));
}

void CShellTest::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("content");   // "<missing>": no file at the path
    // Drops the first four bytes, the length of "2DA:", so that a row can put a faulty tag before
    // an otherwise good body.
    const QByteArray body = MovingAnimation2D(2).mid(4);
    QTest::newRow("2DF file") << QByteArray("2DF:\n1 1\n1 1 2 10.0 5.0\n");
    QTest::newRow("3DF file") << QByteArray("3DF:\n1 0\n");
    QTest::newRow("lower-case tag") << QByteArray("2da:") + body;
    QTest::newRow("tag without colon") << QByteArray("2DA") + body;
    QTest::newRow("tag followed by characters") << QByteArray("2DA:0") + body;
    // Five tags without white space between them form a single word of at least 20 characters.
    QTest::newRow("first word too long") << QByteArray("2DA:2DA:2DA:2DA:2DA:") + body;
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("white space only") << QByteArray(" \r\n\t\n");
    // A marker, not file content: refusedFiles sees it and passes a path where nothing was
    // written.
    QTest::newRow("missing file") << QByteArray("<missing>");
}

void CShellTest::refusedFiles()
{
    QFETCH(QByteArray, content);
    const QString path = content == "<missing>" ? m_pDir->filePath(QStringLiteral("missing.dat"))
                                                : WriteFile(*m_pDir, QStringLiteral("file.dat"), content);
    Open(path);
    QCOMPARE(m_pPlatform->m_arrMessages.size(), std::size_t(1));
    QCOMPARE(m_pPlatform->m_arrMessages[0].strText, std::string(kNotAnimation));
    QVERIFY(m_pPlatform->m_arrMessages[0].icon == EMessageIcon::kWarning);
    // A frame made before the file was refused may still be waiting for deletion, so this runs
    // before the frames are counted.
    DeleteLaterNow();
    QVERIFY(Frames().isEmpty());
    // Searches the whole widget tree, which would also reveal a frame that is missing from the MDI
    // area's list.
    QVERIFY(m_pMain->findChildren<C2DFrame*>().isEmpty());
    QCOMPARE(TitlesOf(m_pMain->menuBar()->actions()), (QStringList{"File(&F)", "Help(&H)"}));
}

// The content decides, not the name: any extension or none will do, and white space before the tag
// is skipped.
void CShellTest::acceptedFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("another extension") << "anim.txt" << MovingAnimation2D(2);
    QTest::newRow("no extension") << "anim" << MovingAnimation2D(2);
    QTest::newRow("blank lines before the tag") << "anim.dat" << QByteArray("\n\r\n   \t") + MovingAnimation2D(2);
}

void CShellTest::acceptedFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    Open(WriteFile(*m_pDir, name, content));
    QVERIFY(m_pPlatform->m_arrMessages.empty());
    QCOMPARE(Frames().size(), 1);
    auto* frame = qobject_cast<C2DFrame*>(Frames().first());
    QVERIFY(frame);
    QCOMPARE(frame->windowTitle(), QStringLiteral("2DFrame"));
    QCOMPARE(qobject_cast<C2DRenderView*>(frame->m_wndSplitter->widget(1))->m_info.m_arrSteps.size(),
             std::size_t(2));
}

void CShellTest::twoFramesHaveTheirOwnData()
{
    const QString first = WriteFile(*m_pDir, QStringLiteral("a.dat"), MovingAnimation2D(2));
    Open(first);
    Open(WriteFile(*m_pDir, QStringLiteral("b.dat"), MovingAnimation2D(4)));
    Open(first);   // the same file again: a third frame with a copy of its own
    QCOMPARE(Frames().size(), 3);
    std::vector<C2DRenderView*> views;
    for (QMdiSubWindow* sub : Frames()) {
        auto* frame = qobject_cast<C2DFrame*>(sub);
        QVERIFY(frame);
        QCOMPARE(frame->windowTitle(), QStringLiteral("2DFrame"));
        views.push_back(qobject_cast<C2DRenderView*>(frame->m_wndSplitter->widget(1)));
        QVERIFY(views.back());
    }
    // The frame opened last is the active one.
    QCOMPARE(m_pMain->MdiArea()->activeSubWindow(), Frames().last());
    QCOMPARE(views[0]->m_info.m_arrSteps.size(), std::size_t(2));
    QCOMPARE(views[1]->m_info.m_arrSteps.size(), std::size_t(4));
    QCOMPARE(views[2]->m_info.m_arrSteps.size(), std::size_t(2));
    // Both frames show two steps, so the count cannot tell a copy from shared data. Different
    // addresses for the first step can.
    QVERIFY(views[0]->m_info.m_arrSteps[0].get() != views[2]->m_info.m_arrSteps[0].get());
    // A setting of one view is not seen by the other.
    views[0]->m_info.m_crBackground = RGB(1, 2, 3);
    QVERIFY(views[2]->m_info.m_crBackground != RGB(1, 2, 3));
}

void CShellTest::menuBarFollowsTheActiveFrame()
{
    const QStringList mainMenu{"File(&F)", "Help(&H)"};
    QCOMPARE(TitlesOf(m_pMain->menuBar()->actions()), mainMenu);
    QCOMPARE(TitlesOf(MenuBarPopup("File(&F)")->actions()), (QStringList{"Open", "-", "Quit(&X)"}));
    QCOMPARE(TitlesOf(MenuBarPopup("Help(&H)")->actions()),
             (QStringList{"About Kesto(&A)...", "2D Data structure", "3D Data structure"}));
    QCOMPARE(Find(MenuBarPopup("File(&F)")->actions(), "Open")->data().toInt(), 32771);

    Open(WriteFile(*m_pDir, QStringLiteral("a.dat"), MovingAnimation2D(2)));
    Open(WriteFile(*m_pDir, QStringLiteral("b.dat"), MovingAnimation2D(2)));
    auto* first = qobject_cast<C2DFrame*>(Frames().at(0));
    auto* second = qobject_cast<C2DFrame*>(Frames().at(1));
    QVERIFY(first && second);
    QCOMPARE(TitlesOf(m_pMain->menuBar()->actions()), (QStringList{"Control", "AVI", "BMP"}));
    QCOMPARE(TitlesOf(MenuBarPopup("Control")->actions()),
             (QStringList{"Play", "Foward", "Pause", "Next", "Stop"}));
    QCOMPARE(TitlesOf(MenuBarPopup("AVI")->actions()), QStringList{"Record"});
    QCOMPARE(TitlesOf(MenuBarPopup("BMP")->actions()), QStringList{"Save as BMP"});
    // Compares the action pointers, not the titles: both frames have menus with the same titles,
    // and only the pointers show whose menu is in the bar.
    QCOMPARE(m_pMain->menuBar()->actions(), second->m_menu.actions());

    m_pMain->MdiArea()->setActiveSubWindow(first);
    QCOMPARE(m_pMain->menuBar()->actions(), first->m_menu.actions());

    first->close();
    // Close may leave the frame to a deferred deletion; running it now makes sure the second frame
    // is checked with the first one really gone.
    DeleteLaterNow();
    QCOMPARE(m_pMain->MdiArea()->activeSubWindow(), second);
    QCOMPARE(m_pMain->menuBar()->actions(), second->m_menu.actions());
    second->close();
    DeleteLaterNow();
    QVERIFY(Frames().isEmpty());
    // With the last frame closed the bar goes back to the main window's own menu.
    QCOMPARE(TitlesOf(m_pMain->menuBar()->actions()), mainMenu);
}

// "Quit(&X)" closes every child frame, whose render views go with their
// data, then the main window.
void CShellTest::quitClosesEveryFrame()
{
    Open(WriteFile(*m_pDir, QStringLiteral("a.dat"), MovingAnimation2D(2)));
    Open(WriteFile(*m_pDir, QStringLiteral("b.dat"), MovingAnimation2D(3)));
    QCOMPARE(Frames().size(), 2);
    // A QPointer turns null when its widget is destroyed, so the final loop can test for
    // destruction without touching freed memory. The order is frame, view, frame, view, which
    // makes panes[1] the first frame's view.
    QList<QPointer<QWidget>> panes;
    for (QMdiSubWindow* frame : Frames()) {
        panes << QPointer<QWidget>(frame) << QPointer<QWidget>(frame->findChild<C2DRenderView*>());
        QVERIFY(panes.back());
    }
    // One view is left playing, so that quitting is also tested with an animation under way.
    qobject_cast<C2DRenderView*>(panes[1].data())->Play();

    // With a 2D frame active the menu bar has no "File(&F)": the command
    // is that of menu 128, as the close box is.
    QAction* file = Find(m_pMain->m_menu.actions(), QStringLiteral("File(&F)"));
    QVERIFY(file);
    QAction* quit = Find(file->menu()->actions(), QStringLiteral("Quit(&X)"));
    QVERIFY(quit);
    QCOMPARE(quit->data().toInt(), 57665);
    // The main window is hidden as soon as this returns, while the frames and views may need the
    // deferred deletions below before they are gone.
    quit->trigger();
    QVERIFY(!m_pMain->isVisible());
    DeleteLaterNow();
    for (const QPointer<QWidget>& pane : panes)
        QVERIFY(pane.isNull());
}

void CShellTest::dialogs_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");   // the help text, line ends normalised; empty: the about box
    // A text box gives its lines back separated by "\n", so "\r\n" in the help text is reduced to
    // that before comparing.
    QTest::newRow("2D Data structure") << "2D Data structure" << HelpText2D().replace("\r\n", "\n");
    QTest::newRow("3D Data structure") << "3D Data structure" << HelpText3D().replace("\r\n", "\n");
    QTest::newRow("About") << "About Kesto(&A)..." << QString();
}

// Each item of the Help menu runs its dialog modally; "OK" closes it. The
// help dialog shows its text from the first line, and a change made in the
// box is gone at the next opening.
void CShellTest::dialogs()
{
    QFETCH(QString, item);
    QFETCH(QString, text);
    QAction* action = Find(MenuBarPopup("Help(&H)")->actions(), item);
    QVERIFY(action);

    // The first round overwrites the text in the box. The second must show the original text
    // again.
    for (int opening = 0; opening < 2; ++opening) {
        QString shown, caption, className;
        // -1 means the handler never read the value, so the later comparison with 0 fails if no
        // help dialog came up.
        int scrolled = -1, cursor = -1;
        bool closed = false;
        // Set before the action is triggered, because the modal dialog holds trigger until
        // something closes it.
        OnNextModal([&](QWidget* modal) {
            className = QString::fromLatin1(modal->metaObject()->className());
            caption = modal->windowTitle();
            if (auto* help = qobject_cast<CHelpDlg*>(modal)) {
                shown = help->TextBox()->toPlainText();
                scrolled = help->TextBox()->verticalScrollBar()->value();
                cursor = help->TextBox()->textCursor().position();
                help->TextBox()->setPlainText(QStringLiteral("changed by the user"));
            }
            for (QPushButton* button : modal->findChildren<QPushButton*>())
                if (button->text() == u"OK") {
                    button->click();
                    closed = !modal->isVisible();
                    break;
                }
            // Without a working "OK" button the dialog would keep the test waiting. Rejecting it
            // lets trigger return, and the check on closed then reports the failure.
            if (!closed)
                static_cast<QDialog*>(modal)->reject();
        });
        action->trigger();
        QVERIFY2(closed, "OK closes the dialog");
        // The about box has no text to change, so one opening is enough.
        if (text.isEmpty()) {
            QCOMPARE(className, QStringLiteral("CAboutDlg"));
            break;
        }
        QCOMPARE(className, QStringLiteral("CHelpDlg"));
        QCOMPARE(caption, QStringLiteral("Dialog"));
        QCOMPARE(shown, text);
        QCOMPARE(scrolled, 0);
        QCOMPARE(cursor, 0);
    }
}

void CShellTest::keyboardTable()
{
    m_pMain->activateWindow();
    // Keyboard shortcuts work only in the active window, so the keys must wait for it.
    QVERIFY(QTest::qWaitForWindowActive(m_pMain));
    // Ctrl+O runs the Open command.
    m_pPlatform->CancelFile();
    QTest::keyClick(m_pMain, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(m_pPlatform->m_arrFileRequests.size(), std::size_t(1));
    QCOMPARE(m_pPlatform->m_arrFileRequests[0].strFilter, std::string("dat file(*.dat)|*.dat|all files (*.*)|*.*||"));
    // The framework's document and edit commands do nothing.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_N), QKeySequence(Qt::CTRL | Qt::Key_S),
                                    QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_V)})
        QTest::keySequence(m_pMain, keys);
    // Still one request, the one from Ctrl+O: none of the four key sequences opened the chooser.
    QCOMPARE(m_pPlatform->m_arrFileRequests.size(), std::size_t(1));
    QVERIFY(m_pPlatform->m_arrMessages.empty());
    QVERIFY(Frames().isEmpty());
}

// F6 and Shift+F6 move the focus between the panes of the active frame
// once one of them has it.
void CShellTest::nextPane()
{
    Open(WriteFile(*m_pDir, QStringLiteral("a.dat"), MovingAnimation2D(2)));
    auto* frame = qobject_cast<C2DFrame*>(Frames().first());
    QVERIFY(frame);
    m_pMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_pMain));
    QWidget* panel = frame->m_wndSplitter->widget(0);
    QWidget* view = frame->m_wndSplitter->widget(1);
    // The click gives the view the focus, from which F6 then starts.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(QApplication::focusWidget(), view);
    // The focus may land on a control inside the panel instead of the panel itself, so both count.
    const auto inPanel = [panel] {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == panel || panel->isAncestorOf(focus));
    };
    QTest::keyClick(m_pMain, Qt::Key_F6);
    QVERIFY(inPanel());
    // With two panes a second F6 wraps round to the view: view, panel, view. Shift+F6 then leads
    // to the panel as well.
    QTest::keyClick(m_pMain, Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), view);
    QTest::keyClick(m_pMain, Qt::Key_F6, Qt::ShiftModifier);
    QVERIFY(inPanel());
}

// A switch counts only as a whole word after "-" or "/", in any letter case and at any position.
// "-Embeddingx" and a bare "Embedding" therefore leave the splash allowed.
void CShellTest::splashAllowed_data()
{
    QTest::addColumn<QStringList>("arguments");   // after the program's name
    QTest::addColumn<bool>("allowed");
    QTest::newRow("none") << QStringList() << true;
    QTest::newRow("/Embedding") << QStringList{"/Embedding"} << false;
    QTest::newRow("-automation") << QStringList{"-automation"} << false;
    QTest::newRow("/AUTOMATION") << QStringList{"/AUTOMATION"} << false;
    QTest::newRow("-eMbEdDiNg after a file") << QStringList{"anim.dat", "-eMbEdDiNg"} << false;
    QTest::newRow("-Embeddingx") << QStringList{"-Embeddingx"} << true;
    QTest::newRow("Embedding without a prefix") << QStringList{"Embedding"} << true;
    QTest::newRow("a file name") << QStringList{"anim.dat"} << true;
    QTest::newRow("other switches") << QStringList{"/Register", "-x", "/", "-"} << true;
}

void CShellTest::splashAllowed()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, allowed);
    // The program's name is put in front because SplashAllowed expects a full argument list and
    // skips its first entry.
    QCOMPARE(CKestoApp::SplashAllowed(QStringList{"tessaflux"} + arguments), allowed);
    // The program's own name is not a switch.
    QVERIFY(CKestoApp::SplashAllowed(QStringList{"/Embedding"}));
}

void CShellTest::splashShowsCentred()
{
    CSplashWnd::ShowSplash(m_pMain);
    QVERIFY2(!CSplashWnd::CurrentSplash(), "no splash while the switch is off");

    CSplashWnd::EnableSplash(true);
    CSplashWnd::ShowSplash(m_pMain);
    CSplashWnd* splash = CSplashWnd::CurrentSplash();
    QVERIFY(splash);
    QVERIFY(splash->isVisible());
    QCOMPARE(splash->size(), QSize(600, 437));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Measured from the corner of the available area, which need not be at (0, 0), for example
    // when a task bar lies along the top or left edge.
    const QPoint offset = splash->geometry().topLeft() - area.topLeft();
    // Centred; the centre of an odd number of pixels may fall either way.
    QVERIFY2(std::abs(offset.x() - (area.width() - 600) / 2) <= 1 &&
                 std::abs(offset.y() - (area.height() - 437) / 2) <= 1,
             qPrintable(QStringLiteral("at (%1, %2) in %3 x %4")
                            .arg(offset.x()).arg(offset.y()).arg(area.width()).arg(area.height())));
    const QImage shown = splash->grab().toImage();
    QCOMPARE(shown.size(), QSize(600, 437));
    // An empty difference means that the window shows the picture unchanged.
    QVERIFY(DiffOf(shown, SplashPicture()).isEmpty());
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(splash);
    QCOMPARE(timers.size(), 1);
    // In milliseconds, so the splash closes by itself after 1.75 seconds.
    QCOMPARE(timers.first().interval, 1750);

    // One splash at a time.
    CSplashWnd::ShowSplash(m_pMain);
    QCOMPARE(CSplashWnd::CurrentSplash(), splash);
}

void CShellTest::splashClosedByInput_data()
{
    // Kinds 0 and 1 are keys sent to the main window, 2 and 3 are mouse buttons pressed in the MDI
    // area.
    QTest::addColumn<int>("kind");
    QTest::newRow("key press") << 0;
    QTest::newRow("F6 of the keyboard table") << 1;
    QTest::newRow("mouse press") << 2;
    QTest::newRow("right button press") << 3;
}

// The first key or button press closes the splash and has no other
// effect; the next one is delivered as usual.
void CShellTest::splashClosedByInput()
{
    QFETCH(int, kind);
    QWidget* view = nullptr;
    // F6 needs a frame with panes and the focus in one of them, otherwise its effect could not be
    // seen.
    if (kind == 1) {
        Open(WriteFile(*m_pDir, QStringLiteral("a.dat"), MovingAnimation2D(2)));
        view = m_pMain->MdiArea()->activeSubWindow()->findChild<C2DRenderView*>();
        QVERIFY(view);
    }
    m_pMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_pMain));
    if (view) {
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(QApplication::focusWidget(), view);
    }
    // Keys go to the main window, clicks to the empty area of its client.
    CInputProbe probe;
    // The viewport is the widget of a scroll area that receives its mouse events, so both the
    // clicks and the probe go there.
    QWidget* area = m_pMain->MdiArea()->viewport();
    (kind < 2 ? static_cast<QWidget*>(m_pMain) : area)->installEventFilter(&probe);
    // Run twice with the same input, once with the splash up and once after it has closed.
    const auto press = [&] {
        switch (kind) {
        case 0: QTest::keyClick(m_pMain, Qt::Key_A); break;
        case 1: QTest::keyClick(m_pMain, Qt::Key_F6); break;
        case 2: QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(20, 20)); break;
        default: QTest::mouseClick(area, Qt::RightButton, {}, QPoint(20, 20)); break;
        }
    };

    CSplashWnd::EnableSplash(true);
    CSplashWnd::ShowSplash(m_pMain);
    // A QPointer, because the press may delete the splash and the checks below still look at it.
    QPointer<CSplashWnd> splash = CSplashWnd::CurrentSplash();
    QVERIFY(splash);
    press();
    QVERIFY(!CSplashWnd::CurrentSplash());
    QVERIFY(!splash || !splash->isVisible());
    DeleteLaterNow();
    QVERIFY(splash.isNull());
    // The press that closed the splash must not have reached the widget. After the second press
    // the count is 1.
    QCOMPARE(probe.m_nPresses, 0);
    if (view) {
        // Some platforms make the splash the active window while it is up.
        m_pMain->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_pMain));
        // The focus is still in the view, so the first F6 closed the splash without changing
        // panes.
        QCOMPARE(QApplication::focusWidget(), view);
    }

    press();
    // F6 is judged by what it does: the second press must move the focus out of the view. The
    // other kinds are judged by the probe's count.
    if (view)
        QVERIFY(QApplication::focusWidget() != view);
    else
        QCOMPARE(probe.m_nPresses, 1);
}

void CShellTest::splashClosedByItsTimer()
{
    CSplashWnd::EnableSplash(true);
    CSplashWnd::ShowSplash(m_pMain);
    QPointer<CSplashWnd> splash = CSplashWnd::CurrentSplash();
    QVERIFY(splash);
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(splash);
    QCOMPARE(timers.size(), 1);
    // An id that is not the splash's timer. Such an event must leave the splash up.
    QTimerEvent other(timers.first().timerId + 1000);
    QCoreApplication::sendEvent(splash, &other);
    QCOMPARE(CSplashWnd::CurrentSplash(), splash.data());

    // Sending the timer event by hand tests the closing without waiting 1750 milliseconds.
    QTimerEvent tick(timers.first().timerId);
    QCoreApplication::sendEvent(splash, &tick);
    QVERIFY(!CSplashWnd::CurrentSplash());
    // Either the splash is already destroyed or its timer has been stopped, so it cannot fire
    // again on a closed window.
    QVERIFY(!splash || QAbstractEventDispatcher::instance()->registeredTimers(splash).isEmpty());
    DeleteLaterNow();
    QVERIFY(splash.isNull());
    // Input goes to the program again.
    CInputProbe probe;
    m_pMain->installEventFilter(&probe);
    // With the splash gone the key must reach the main window at the first press, not be used up
    // by closing something.
    QTest::keyClick(m_pMain, Qt::Key_A);
    QCOMPARE(probe.m_nPresses, 1);
}

// Makes CKestoApp the application object, which startUp needs. The moc file is included after it
// because a class with Q_OBJECT is defined in this source file and not in a header.
TESSAFLUX_UI_TEST_MAIN(CKestoApp, CShellTest)

#include "ShellTest.moc"
