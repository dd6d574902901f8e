/*
 * Builds a 2D animation window and routes its commands to the render view. Create fills the menus
 * and the toolbar from one set of actions, then puts the control panel and the render view side by
 * side in a splitter. A triggered action reaches OnCommand with its identifier, which calls the
 * matching method of the view. UpdateCommandUI then copies the view's state back into the check
 * marks, and it also runs when the view reports a change itself. Create must come first, because
 * the view is found through the splitter.
 */
#include "frames/2DFrame.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QMdiArea>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include "anim2d/2DRenderView.h"
#include "frames/2DCommandView.h"
#include "platform/Ids.h"
#include "platform/Texts.h"
#include "resources/Resources.h"

namespace {
// Tool tips have no texts in this system: none is shown.
class CNoToolTips : public QObject
{
public:
    using QObject::QObject;
    // Returning true ends the handling of a tool tip event here; other events go on as usual.
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::ToolTip; }
};
} // namespace

C2DFrame::C2DFrame()
{
    // Closing the window deletes the object, so it must be created with new, and pointers to it
    // must not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
}

C2DFrame::~C2DFrame() = default;

// Makes an action owned by the frame and files it under its identifier. With a null popup it
// appears in no menu, but CommandAction still finds it.
QAction* C2DFrame::AddCommand(QMenu* popup, int nID, const char* text, bool bCheckable)
{
    auto* action = new QAction(QString::fromUtf8(text), this);
    action->setCheckable(bCheckable);
    action->setData(nID);
    connect(action, &QAction::triggered, this, [this, nID] { OnCommand(nID); });
    if (popup)
        popup->addAction(action);
    m_actions[nID] = action;
    return action;
}

QAction* C2DFrame::CommandAction(int nID) const
{
    const auto it = m_actions.find(nID);
    return it == m_actions.end() ? nullptr : it->second;
}

// Builds the whole window inside the given area, and returns false before changing anything if
// there is none. The actions have to exist before the toolbar is filled.
bool C2DFrame::Create(const QString& strTitle, QMdiArea* pParent)
{
    if (!pParent)
        return false;

    // Menu 132.
    if (m_menu.actions().isEmpty()) {
        QMenu* control = m_menu.addMenu(QString::fromUtf8(kMenuControl));
        AddCommand(control, Cmd::kPlay, kMenuItemPlay);
        AddCommand(control, Cmd::kStepBack, kMenuItemStepBack);
        AddCommand(control, Cmd::kPause, kMenuItemPause, true);
        AddCommand(control, Cmd::kStepForward, kMenuItemStepForward);
        AddCommand(control, Cmd::kStop, kMenuItemStop);
        AddCommand(m_menu.addMenu(QString::fromUtf8(kMenuAvi)), Cmd::kRecord, kMenuItemRecord, true);
        AddCommand(m_menu.addMenu(QString::fromUtf8(kMenuBmp)), Cmd::kSaveBitmap, kMenuItemSaveBitmap);
    }
    // Reachable from nowhere but routed like Record.
    AddCommand(nullptr, Cmd::kRecordAlternate, "");

    setWindowTitle(strTitle);
    setWindowIcon(FrameIcon());

    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Toolbar 138 at the top, above the splitter.
    m_wndToolBar = new QToolBar(client);
    m_wndToolBar->setMovable(false);
    m_wndToolBar->setFloatable(false);
    m_wndToolBar->setIconSize(QSize(kToolbarImageWidth, kToolbarImageHeight));
    // The filter is a child of the toolbar and is deleted with it.
    m_wndToolBar->installEventFilter(new CNoToolTips(m_wndToolBar));
    const struct { int nID; EToolbarButton image; bool bSeparatorBefore; } buttons[] = {
        {Cmd::kPlay, EToolbarButton::kPlay, false},
        {Cmd::kStop, EToolbarButton::kStop, false},
        {Cmd::kStepBack, EToolbarButton::kStepBack, false},
        {Cmd::kPause, EToolbarButton::kPause, false},
        {Cmd::kStepForward, EToolbarButton::kStepForward, false},
        {Cmd::kSaveBitmap, EToolbarButton::kSaveBitmap, true},
        {Cmd::kRecord, EToolbarButton::kRecord, true},
    };
    for (const auto& b : buttons) {
        if (b.bSeparatorBefore)
            m_wndToolBar->addSeparator();
        // The toolbar shares the menu's action, so one check mark and one handler serve both
        // places.
        QAction* action = CommandAction(b.nID);
        action->setIcon(ToolbarIcon(b.image));
        m_wndToolBar->addAction(action);
    }
    layout->addWidget(m_wndToolBar);

    // The splitter: control panel first (its initial update runs before the
    // render view exists), then the render view.
    m_wndSplitter = new QSplitter(Qt::Horizontal, client);
    m_wndSplitter->setChildrenCollapsible(false);
    auto* panel = new C2DCommandView(m_wndSplitter);
    m_wndSplitter->addWidget(panel);
    panel->OnInitialUpdate();
    auto* view = new C2DRenderView(m_wndSplitter);
    m_wndSplitter->addWidget(view);
    // Extra width goes to the render view, while the panel keeps its own.
    m_wndSplitter->setStretchFactor(0, 0);
    m_wndSplitter->setStretchFactor(1, 1);
    layout->addWidget(m_wndSplitter, 1);
    connect(view, &C2DRenderView::StateChanged, this, &C2DFrame::UpdateCommandUI);

    setWidget(client);
    pParent->addSubWindow(this);
    showMaximized();
    // Set after showing the window, when the splitter has a real width. At 1000 pixels the panes
    // ask for 190 and 810; the lower bound of 1 keeps the second size positive in a narrow window.
    m_wndSplitter->setSizes({190, std::max(1, m_wndSplitter->width() - 190)});
    pParent->setActiveSubWindow(this);
    // Lay the panes out now, so the render view knows its size when it reads.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    UpdateCommandUI();
    return true;
}

// Index 1 is the pane added second. Before Create there is no splitter and the result is null.
C2DRenderView* C2DFrame::RenderView() const
{
    return m_wndSplitter ? qobject_cast<C2DRenderView*>(m_wndSplitter->widget(1)) : nullptr;
}

// Returns false if there is no view yet or the view cannot read the file.
bool C2DFrame::LoadAnimation(std::string path)
{
    C2DRenderView* view = RenderView();
    return view && view->ReadAnimation(std::move(path));
}

void C2DFrame::OnCommand(int nID)
{
    C2DRenderView* view = RenderView();
    if (!view)
        return;
    switch (nID) {
    case Cmd::kPlay: view->Play(); break;
    case Cmd::kStop: view->Stop(); break;
    case Cmd::kPause: view->Pause(); break;
    case Cmd::kStepBack: view->StepBack(); break;
    case Cmd::kStepForward: view->StepForward(); break;
    case Cmd::kRecord:
    case Cmd::kRecordAlternate: view->ToggleRecording(); break;
    case Cmd::kSaveBitmap: view->SaveBitmap(); break;
    default: break;
    }
    // Qt flips a checkable action before it reports the trigger. Refreshing afterwards sets the
    // mark to what the view really does, for instance when recording did not start.
    UpdateCommandUI();
}

// setChecked does not emit triggered, so updating the marks cannot start a command again.
void C2DFrame::UpdateCommandUI()
{
    C2DRenderView* view = RenderView();
    if (!view)
        return;
    CommandAction(Cmd::kPause)->setChecked(view->m_bPaused);
    CommandAction(Cmd::kRecord)->setChecked(view->m_recorder.m_bRecording);
}
