#pragma once
// Shared pieces of the widget tests: small animation and force files written
// into a temporary folder, a playback script run on a render view, the
// picture a render view is expected to show, and a helper that closes the
// next modal dialog from inside its event loop.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <vector>

#include "platform/ScriptedPlatform.h"

class C2DRenderView;
class QDialog;

namespace UiTest {

// What every widget test runs in: a temporary folder for its files and the
// scripted platform installed. Open choosers move the current folder to the
// chosen file's folder, so the folder the test began in is restored at the end.
struct CUiTestEnvironment
{
    QString strFolder = QDir::currentPath();
    QTemporaryDir dir;
    CScriptedPlatform platform;
    CPlatformScope scope{platform};

    ~CUiTestEnvironment() { QDir::setCurrent(strFolder); }
};

// One particle line of a 2DA file, in file units: position (x, downward y),
// diameter and horizontal velocity.
struct CParticle
{
    double x = 0.0;
    double y = 0.0;
    double d = 1.0;
    double u = 1.0;
};

// A 2DA file over the domain given by its four header values (Xmin, Xmax,
// Ymax, Ymin), with a static line boundary across the domain's bottom and
// one step per entry of `steps`, numbered nFirstTime, nFirstTime + 1, ...
QByteArray Animation2D(const std::vector<std::vector<CParticle>>& steps,
                       const char* domain = "0 10 0 5", int nFirstTime = 100);

// nSteps steps of a 10 x 5 domain (an 800 x 400 picture at scale 80): two
// particles, the first moving right by one unit a step, so every step looks
// different; time numbers 100, 101, ...
QByteArray MovingAnimation2D(int nSteps);

// Writes `content` into the file `name` (folders below the temporary folder
// are created) and returns its full path.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content);

// Lets the paints asked for so far happen now: update() only marks the
// window for a later repaint, which the window system asks for when it
// pleases; the window's update request paints what is marked at once.
void FlushPaints(QWidget* widget);

// Runs a playback script on the view, one action after another, letting the
// repaints they ask for happen after each one. Actions, separated by blanks:
// play, stop, pause, back (StepBack), next (StepForward), restart
// (RestartTimer), tick (a tick of the playback timer), timer2 (a tick of
// another timer), repaint (a synchronous repaint); "tick*6" repeats an action.
// Returns false (with a warning) on an unknown action.
bool RunScript(C2DRenderView& view, const QString& script);

// The surface of a view that shows the window background only.
QImage BackgroundOf(const C2DRenderView& view);
// The surface the view shows after drawing step `index` over a background:
// the step's picture composed onto m_rcDest from m_rcSource, with the time
// number. A step outside the animation gives the background alone.
QImage ExpectedSurface(const C2DRenderView& view, int index);

// Empty when the two images are equal, else where and how they differ
// first (for failure messages).
QString DiffOf(const QImage& actual, const QImage& expected);

// The window background of a view.
QRgb WindowColor(const C2DRenderView& view);

// Once a modal dialog is active, runs `action` on it; `action` must close
// it. Call right before the code that runs the dialog.
void OnNextModal(std::function<void(QWidget*)> action);

} // namespace UiTest

// The test's main: without a display (and without a platform chosen) Qt's
// offscreen platform serves.
#define TESSAFLUX_UI_TEST_MAIN(AppClass, TestClass)                                            \
    int main(int argc, char** argv)                                                            \
    {                                                                                          \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&                                  \
            qEnvironmentVariableIsEmpty("DISPLAY") &&                                          \
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))                                    \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                           \
        AppClass app(argc, argv);                                                              \
        TestClass test;                                                                        \
        return QTest::qExec(&test, argc, argv);                                                \
    }
