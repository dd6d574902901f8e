/*
 * Sets the title, settles whether a splash may appear, and creates, shows and finally deletes the
 * main window.
 */
#include "app/Kesto.h"

#include "app/MainFrm.h"
#include "app/Splash.h"
#include "platform/Texts.h"

CKestoApp::CKestoApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QString::fromUtf8(kAppTitle));
}

// The window is deleted while the QApplication base still exists, which widgets need; without
// InitInstance the pointer is null and nothing happens.
CKestoApp::~CKestoApp() { delete m_pMainWnd; }

bool CKestoApp::SplashAllowed(const QStringList& arguments)
{
    // Argument 0 is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg.size() < 2 || (arg[0] != u'/' && arg[0] != u'-'))
            continue;
        const QString name = arg.mid(1);
        if (name.compare(QLatin1String("Embedding"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("Automation"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

bool CKestoApp::InitInstance()
{
    // Must precede LoadFrame, which asks for the splash.
    CSplashWnd::EnableSplash(SplashAllowed(arguments()));
    m_pMainWnd = new CMainFrame;
    if (!m_pMainWnd->LoadFrame())
        return false;
    m_pMainWnd->showMaximized();
    m_pMainWnd->repaint();
    return true;
}
