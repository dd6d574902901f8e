/*
 * Runs the main window: an area of child frames, a menu bar that follows the active frame, and one
 * dispatcher for commands. Menu items and keyboard shortcuts both carry a command number and meet
 * in OnCommand. Opening a file goes from the chooser to OpenPath, which picks the kind by the
 * first word and, for 2D, creates a frame in the area and loads the file into it. LoadFrame has to
 * run first, because it creates the area the other methods use.
 */
#include "app/MainFrm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QSplitter>

#include "app/AboutDlg.h"
#include "app/FileKind.h"
#include "app/HelpDlg.h"
#include "app/Splash.h"
#include "common/Messages.h"
#include "frames/2DFrame.h"
#include "platform/Ids.h"
#include "platform/Platform.h"
#include "platform/Texts.h"
#include "resources/Resources.h"

CMainFrame::CMainFrame()
{
    // CKestoApp owns this window and deletes it in its destructor; deletion on close would leave
    // it a dangling pointer.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

CMainFrame::~CMainFrame()
{
    // Frames still open are destroyed with the area, after this object is
    // gone; the menu bar must not follow them then.
    if (m_pMdiArea)
        disconnect(m_pMdiArea, nullptr, this, nullptr);
}

// Closing the main window closes every child frame first.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The area is null until LoadFrame has run.
    if (m_pMdiArea)
        m_pMdiArea->closeAllSubWindows();
    QMainWindow::closeEvent(event);
}

QAction* CMainFrame::AddCommand(QMenu* popup, int nID, const char* text)
{
    auto* action = popup->addAction(QString::fromUtf8(text));
    action->setData(nID);
    connect(action, &QAction::triggered, this, [this, nID] { OnCommand(nID); });
    return action;
}

bool CMainFrame::LoadFrame()
{
    setWindowTitle(QString::fromUtf8(kMainTitle));
    setWindowIcon(MainIcon());

    m_pMdiArea = new QMdiArea(this);
    setCentralWidget(m_pMdiArea);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::ShowMenuOf);

    QMenu* file = m_menu.addMenu(QString::fromUtf8(kMenuFile));
    AddCommand(file, Cmd::kOpen, kMenuItemOpen);
    file->addSeparator();
    AddCommand(file, Cmd::kAppExit, kMenuItemQuit);
    QMenu* help = m_menu.addMenu(QString::fromUtf8(kMenuHelp));
    AddCommand(help, Cmd::kAppAbout, kMenuItemAbout);
    AddCommand(help, Cmd::kHelp2DDataStructure, kMenuItem2DDataStructure);
    AddCommand(help, Cmd::kHelp3DDataStructure, kMenuItem3DDataStructure);
    // No frame is active yet, so this puts up the main window's own menu.
    ShowMenuOf(nullptr);

    // Keyboard table 128.
    const struct { QKeySequence keys; int nID; } table[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), Cmd::kFileNew},
        {QKeySequence(Qt::CTRL | Qt::Key_O), Cmd::kFileOpen},
        {QKeySequence(Qt::CTRL | Qt::Key_S), Cmd::kFileSave},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), Cmd::kEditUndo},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), Cmd::kEditUndo},
        {QKeySequence(Qt::CTRL | Qt::Key_X), Cmd::kEditCut},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), Cmd::kEditCut},
        {QKeySequence(Qt::CTRL | Qt::Key_C), Cmd::kEditCopy},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), Cmd::kEditCopy},
        {QKeySequence(Qt::CTRL | Qt::Key_V), Cmd::kEditPaste},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), Cmd::kEditPaste},
        {QKeySequence(Qt::Key_F6), Cmd::kNextPane},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), Cmd::kPrevPane},
    };
    for (const auto& entry : table) {
        auto* shortcut = new QShortcut(entry.keys, this);
        // The shortcut outlives the local table, so the lambda captures a copy of the number and
        // not the entry.
        const int nID = entry.nID;
        connect(shortcut, &QShortcut::activated, this, [this, nID] { OnCommand(nID); });
    }

    CSplashWnd::ShowSplash(this);
    return true;
}

// Called with null when no child frame is active. qobject_cast then gives null too, as it does for
// a frame of another type, and the main menu is used.
void CMainFrame::ShowMenuOf(QMdiSubWindow* pActive)
{
    const QMenu* source = &m_menu;
    if (auto* frame2D = qobject_cast<C2DFrame*>(pActive))
        source = &frame2D->m_menu;
    QMenuBar* bar = menuBar();
    // Clearing only takes the actions off the bar; they still belong to their menus and can be
    // added again at the next switch.
    bar->clear();
    for (QAction* popup : source->actions())
        bar->addAction(popup);
}

void CMainFrame::OnCommand(int nID)
{
    switch (nID) {
    // Two numbers lead to the same action: kOpen comes from the menu item, kFileOpen from Ctrl+O.
    case Cmd::kOpen:
    case Cmd::kFileOpen: OnFileOpen(); break;
    // Goes through closeEvent, so the child frames are closed first here too.
    case Cmd::kAppExit: close(); break;
    case Cmd::kAppAbout: OnAppAbout(); break;
    case Cmd::kHelp2DDataStructure: OnHelpDataStructure(false); break;
    case Cmd::kHelp3DDataStructure: OnHelpDataStructure(true); break;
    case Cmd::kNextPane: OnNextPane(true); break;
    case Cmd::kPrevPane: OnNextPane(false); break;
    default: break;  // the framework's document commands have nothing to do here
    }
}

void CMainFrame::OnFileOpen()
{
    CFileChooserRequest request;
    request.strDefaultExt = kOpenFileDefaultExt;
    request.strFilter = kOpenFileFilter;
    request.strInitialFolder = Platform().CurrentFolder();
    std::string path;
    // False means there is no path to open, and nothing changes.
    if (!Platform().ChooseFile(request, path))
        return;
    OpenPath(path);
}

void CMainFrame::OpenPath(const std::string& path)
{
    switch (DecideAnimationKind(path)) {
    case EAnimationKind::k2D: {
        auto* frame = new C2DFrame;
        // A frame whose creation failed is deleted directly. Once created it sits in the area, so
        // a failed load closes it as a user would.
        if (!frame->Create(QString::fromUtf8(kCaption2DFrame), m_pMdiArea)) {
            delete frame;
            return;
        }
        if (!frame->LoadAnimation(path))
            frame->close();
        return;
    }
    case EAnimationKind::k3D:
        Platform().ShowMessage(kMsg3DNotYetSupported, EMessageIcon::kWarning);
        return;
    case EAnimationKind::kNeither:
        Platform().ShowMessage(kMsgNotAnimationFile, EMessageIcon::kWarning);
        return;
    }
}

void CMainFrame::OnHelpDataStructure(bool b3D)
{
    // The dialog lives only for this call, so edits confirmed with OK end with it and the next
    // opening shows the built-in text again.
    CHelpDlg dialog(this);
    dialog.m_strText = b3D ? HelpText3D() : HelpText2D();
    dialog.DoModal();
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg dialog(this);
    dialog.DoModal();
}

// F6 and Shift+F6: the next or previous pane of the active frame's splitter,
// once one of its panes has the focus.
void CMainFrame::OnNextPane(bool bNext)
{
    QMdiSubWindow* active = m_pMdiArea->activeSubWindow();
    if (!active)
        return;
    // The search covers all descendants of the frame, so the splitter need not be its direct
    // child.
    const QSplitter* splitter = active->findChild<QSplitter*>();
    QWidget* focus = QApplication::focusWidget();
    if (!splitter || !focus || splitter->count() == 0)
        return;
    for (int i = 0; i < splitter->count(); ++i) {
        QWidget* pane = splitter->widget(i);
        // The focus is often on a widget inside the pane, not on the pane itself, so ancestors
        // count as well.
        if (pane == focus || pane->isAncestorOf(focus)) {
            const int n = splitter->count();
            // Stepping back adds n - 1 instead of subtracting 1, which keeps the remainder from
            // going negative. With three panes, back from pane 0 gives (0 + 2) % 3 = 2, and
            // forward from pane 2 gives 3 % 3 = 0. A single pane leads back to itself.
            QWidget* next = splitter->widget((i + (bNext ? 1 : n - 1)) % n);
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}
