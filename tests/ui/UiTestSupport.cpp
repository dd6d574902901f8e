/*
 * Builds small 2DA files as bytes, plays scripted actions on a C2DRenderView and works out the
 * image that view should show. MovingAnimation2D hands its particles to Animation2D, and WriteFile
 * puts such bytes on disk. RunScript flushes the paints after each action, so the view has
 * repainted before the next one starts. ExpectedSurface draws from the view's current m_info and
 * rectangles, so call it while these still hold the state to compare. DiffOf turns a mismatch into
 * text.
 */
#include "UiTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "anim2d/2DRenderView.h"
#include "anim2d/2DScene.h"

namespace UiTest {

QByteArray Animation2D(const std::vector<std::vector<CParticle>>& steps, const char* domain,
                       int nFirstTime)
{
    QByteArray text = "2DA:\n";
    text += domain;
    // The line's end points are fixed numbers that suit the default domain "0 10 0 5"; passing
    // another domain does not move them.
    text += "\n0.5 0.00123 0.9 0.3\n1\n1 line 0 4.9 10 4.9\n";
    int nTime = nFirstTime;
    for (const std::vector<CParticle>& step : steps) {
        text += QByteArray::number(nTime++) + ' ' + QByteArray::number(qsizetype(step.size())) + " 0\n";
        // Particle numbers start again at 1 in each step, so the same number stands for the same
        // entry from step to step.
        int i = 1;
        for (const CParticle& p : step)
            text += QByteArray::number(i++) + ' ' + QByteArray::number(p.x) + ' ' +
                    QByteArray::number(p.y) + ' ' + QByteArray::number(p.d) + " 0 " +
                    QByteArray::number(p.u) + " 0 0 1\n";
    }
    return text;
}

QByteArray MovingAnimation2D(int nSteps)
{
    std::vector<std::vector<CParticle>> steps;
    // For k = 2 the first particle is at x = 3 while the second stays at (8, 3). From the eleventh
    // step on (k = 10, x = 11) the first one is beyond the default Xmax of 10.
    for (int k = 0; k < nSteps; ++k)
        steps.push_back({{1.0 + k, 2.0, 1.0, 1.0}, {8.0, 3.0, 0.5, 3.0}});
    return Animation2D(steps);
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    // Opening a QFile does not create folders, so a name such as "sub/a.txt" needs its folder made
    // first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed or short write only warns; the path is returned all the same.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

void FlushPaints(QWidget* widget)
{
    // Events already posted run first, since they may mark more areas for repainting. The request
    // then goes to the top-level window, which paints for its child widgets.
    QCoreApplication::processEvents();
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(widget->window(), &request);
}

bool RunScript(C2DRenderView& view, const QString& script)
{
    for (const QString& word : script.split(u' ', Qt::SkipEmptyParts)) {
        // "tick*6" splits into "tick" and 6, and a word without a star runs once. A count that
        // toInt cannot read becomes 0, which skips the word.
        const QStringList parts = word.split(u'*');
        const int count = parts.size() > 1 ? parts[1].toInt() : 1;
        const QString& action = parts[0];
        for (int i = 0; i < count; ++i) {
            if (action == u"play")
                view.Play();
            else if (action == u"stop")
                view.Stop();
            else if (action == u"pause")
                view.Pause();
            else if (action == u"back")
                view.StepBack();
            else if (action == u"next")
                view.StepForward();
            else if (action == u"restart")
                view.RestartTimer();
            else if (action == u"tick")
                view.OnTimer(C2DRenderView::kPlayTimer);
            else if (action == u"timer2")
                view.OnTimer(2);
            else if (action == u"repaint")
                view.repaint();
            else {
                qWarning("unknown action %s", qPrintable(action));
                return false;
            }
            FlushPaints(&view);
        }
    }
    return true;
}

QString DiffOf(const QImage& actual, const QImage& expected)
{
    // The pixel loops use the width and height of one image for both, so unequal sizes must return
    // here.
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width()).arg(actual.height()).arg(expected.width()).arg(expected.height());
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage e = expected.convertToFormat(QImage::Format_RGB32);
    // The counter is raised only for a differing pixel, and its old value 0 marks the first one,
    // in row order, as the one to describe.
    int nDiffering = 0;
    QString first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != e.pixel(x, y) && nDiffering++ == 0)
                first = QStringLiteral("pixel (%1, %2) is %3, expected %4")
                            .arg(x).arg(y)
                            .arg(a.pixel(x, y) & 0xFFFFFF, 6, 16, QChar(u'0'))
                            .arg(e.pixel(x, y) & 0xFFFFFF, 6, 16, QChar(u'0'));
    if (nDiffering == 0)
        return QString();
    return QStringLiteral("%1 pixels differ; %2").arg(nDiffering).arg(first);
}

QRgb WindowColor(const C2DRenderView& view)
{
    return view.palette().color(QPalette::Window).rgb();
}

QImage BackgroundOf(const C2DRenderView& view)
{
    QImage surface(view.size(), QImage::Format_RGB32);
    surface.fill(WindowColor(view));
    return surface;
}

QImage ExpectedSurface(const C2DRenderView& view, int index)
{
    QImage surface = BackgroundOf(view);
    QImage picture;
    C2DLegendRange legend;
    // The step is looked up by index below only after the drawing succeeded.
    if (!Draw2DPicture(view.m_info, index, picture, legend))
        return surface;
    Compose2DPicture(surface, view.m_rcDest, view.m_rcSource, picture,
                     view.m_info.m_arrSteps[static_cast<std::size_t>(index)]->m_nTime);
    return surface;
}

namespace {
void TryModal(const std::function<void(QWidget*)>& action, int nLeft)
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        action(modal);
        return;
    }
    // Each retry is a new zero timer, so the event loop gets a turn between two attempts.
    if (nLeft > 0)
        QTimer::singleShot(0, qApp, [action, nLeft] { TryModal(action, nLeft - 1); });
    else
        qWarning("no modal dialog came up");
}
} // namespace

// Returns at once; the dialog's own event loop fires the timer. The action is captured by copy
// because the parameter is gone by then.
void OnNextModal(std::function<void(QWidget*)> action)
{
    // The dialog is the active modal widget as soon as it is shown, before
    // its event loop runs the first posted event; the retries only cover a
    // platform that shows it later.
    QTimer::singleShot(0, qApp, [action] { TryModal(action, 1000); });
}

} // namespace UiTest
