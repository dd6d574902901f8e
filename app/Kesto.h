#pragma once
// The application object: title "Kesto", the command line's splash switch,
// the main window.
#include <QApplication>
#include <QStringList>

class CMainFrame;

class CKestoApp : public QApplication
{
    Q_OBJECT

public:
    CKestoApp(int& argc, char** argv);
    ~CKestoApp() override;

    // Reads the command line, creates and shows the main window. False when
    // the main window cannot be created.
    bool InitInstance();

    // Whether a command line allows the splash: not with the switches
    // "Embedding" or "Automation" after "/" or "-", in any letter case.
    static bool SplashAllowed(const QStringList& arguments);

    CMainFrame* m_pMainWnd = nullptr;
};
