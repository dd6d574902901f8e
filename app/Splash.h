#pragma once
// The splash window: the title picture, shown centred while the main window
// is created, closed by its timer after 1750 ms or by the first key or mouse
// button press anywhere in the program, which has no other effect.
#include <QBasicTimer>
#include <QImage>
#include <QWidget>

class CSplashWnd : public QWidget
{
    Q_OBJECT

public:
    static void EnableSplash(bool bEnable);
    static void ShowSplash(QWidget* pParent);
    // True when the event closed the splash and must not be delivered.
    static bool FilterSplashMessage(const QEvent* event);
    static CSplashWnd* CurrentSplash() { return c_pSplashWnd; }

    void HideSplash();

    static constexpr int kSplashPeriod = 1750;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CSplashWnd(QWidget* pParent);
    ~CSplashWnd() override;

    QImage m_bitmap;
    QBasicTimer m_timer;
    QWidget* m_pParent = nullptr;

    static bool c_bShowSplashWnd;
    static CSplashWnd* c_pSplashWnd;
};
