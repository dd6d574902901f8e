#include "app/Splash.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

#include "resources/Resources.h"

bool CSplashWnd::c_bShowSplashWnd = false;
CSplashWnd* CSplashWnd::c_pSplashWnd = nullptr;

void CSplashWnd::EnableSplash(bool bEnable) { c_bShowSplashWnd = bEnable; }

void CSplashWnd::ShowSplash(QWidget* pParent)
{
    if (!c_bShowSplashWnd || c_pSplashWnd)
        return;
    QImage bitmap = SplashPicture();
    if (bitmap.isNull())
        return;
    auto* splash = new CSplashWnd(pParent);
    splash->m_bitmap = bitmap;
    c_pSplashWnd = splash;
    splash->resize(bitmap.size());
    // Centred on the screen's work area: the main window is not shown yet.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        splash->move(area.center() - QPoint(bitmap.width() / 2, bitmap.height() / 2));
    }
    splash->m_timer.start(kSplashPeriod, splash);
    qApp->installEventFilter(splash);
    splash->show();
    splash->repaint();
}

CSplashWnd::CSplashWnd(QWidget* pParent)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_pParent(pParent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
}

CSplashWnd::~CSplashWnd()
{
    if (c_pSplashWnd == this)
        c_pSplashWnd = nullptr;
}

bool CSplashWnd::FilterSplashMessage(const QEvent* event)
{
    if (!c_pSplashWnd)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
        c_pSplashWnd->HideSplash();
        return true;
    default:
        return false;
    }
}

bool CSplashWnd::eventFilter(QObject*, QEvent* event)
{
    // A key press is preceded by its shortcut override. Taking that (and
    // accepting it) keeps shortcuts from running and lets the key press
    // come, which then closes the splash and goes no further. Closing on
    // the override instead would let the key press through.
    if (c_pSplashWnd && event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return FilterSplashMessage(event);
}

void CSplashWnd::HideSplash()
{
    m_timer.stop();
    qApp->removeEventFilter(this);
    if (c_pSplashWnd == this)
        c_pSplashWnd = nullptr;
    QWidget* parent = m_pParent;
    close();
    if (parent)
        parent->repaint();
}

void CSplashWnd::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        HideSplash();
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_bitmap);
}
