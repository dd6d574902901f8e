#pragma once
// The multi-document main window: menu 128 and keyboard table 128, the Open
// command and the help commands. While a child frame is active the menu bar
// shows that frame's menu in place of the main one.
#include <QMainWindow>
#include <QMenu>
#include <string>

class QMdiArea;
class QMdiSubWindow;

class CMainFrame : public QMainWindow
{
    Q_OBJECT

public:
    CMainFrame();
    ~CMainFrame() override;

    // Builds the window from its resources and shows the splash meanwhile.
    bool LoadFrame();

    void OnCommand(int nID);
    void OnFileOpen();
    // Opens the file at `path` as the Open command does after its chooser.
    void OpenPath(const std::string& path);
    void OnHelpDataStructure(bool b3D);
    void OnAppAbout();
    void OnNextPane(bool bNext);

    QMdiArea* MdiArea() const { return m_pMdiArea; }

    QMenu m_menu;   // menu 128: "File(&F)" and "Help(&H)"

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowMenuOf(QMdiSubWindow* pActive);
    QAction* AddCommand(QMenu* popup, int nID, const char* text);

    QMdiArea* m_pMdiArea = nullptr;
};
