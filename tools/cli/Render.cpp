/*
 * Draws one step of a 2D animation in memory, composes it with the time number at full size and
 * passes the image to the bitmap writer.
 */
#include "tools/cli/Render.h"

#include <QGuiApplication>
#include <memory>

#include "anim2d/2DScene.h"
#include "export/BitmapWriter.h"

bool Render2DBitmap(const C2DRenderInfo& info, int index, const std::string& path)
{
    // The time number needs fonts, that is a GUI application; without a
    // display, Qt's off-screen platform serves.
    std::unique_ptr<QGuiApplication> app;
    // An existing application is reused; one created here is destroyed on return.
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication keeps references to argc and argv, so both must outlive it.
        static int argc = 1;
        static char name[] = "tessaflux-cli";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }

    QImage picture;
    C2DLegendRange legend;
    if (!Draw2DPicture(info, index, picture, legend))
        return false;
    const QRect whole(QPoint(0, 0), PictureSize2D(info));
    QImage window(whole.size(), QImage::Format_RGB32);
    // With an empty size, window is a null image that cannot be painted on.
    if (!whole.isEmpty())
        Compose2DPicture(window, whole, whole, picture, info.m_arrSteps[index]->m_nTime);
    return WriteBitmapFile(path, window);
}
