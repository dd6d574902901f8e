#pragma once
// The child frame of a 2D animation: its own menu (132) and toolbar (138)
// above a splitter with the control panel in cell (0, 0) and the render view
// in cell (0, 1). The frame keeps no pointers to its panes; every command
// asks the splitter for the render view.
#include <QMdiSubWindow>
#include <QMenu>
#include <map>
#include <string>

class C2DRenderView;
class QAction;
class QMdiArea;
class QSplitter;
class QToolBar;

class C2DFrame : public QMdiSubWindow
{
    Q_OBJECT

public:
    C2DFrame();
    ~C2DFrame() override;

    // Builds the menu, panes and toolbar inside the main window's
    // multi-document area and shows the frame maximized. False when any
    // part of it cannot be created.
    bool Create(const QString& strTitle, QMdiArea* pParent);
    // Hands the path to the render view's reader; its result.
    bool LoadAnimation(std::string path);

    // One command of the menu or the toolbar.
    void OnCommand(int nID);
    // Sets the check marks of Pause and Record from the render view.
    void UpdateCommandUI();

    // The frame's menu: the popups the main window shows while this frame
    // is active.
    QMenu m_menu;
    QSplitter* m_wndSplitter = nullptr;
    QToolBar* m_wndToolBar = nullptr;

    QAction* CommandAction(int nID) const;

private:
    C2DRenderView* RenderView() const;
    QAction* AddCommand(QMenu* popup, int nID, const char* text, bool bCheckable = false);

    std::map<int, QAction*> m_actions;
};
