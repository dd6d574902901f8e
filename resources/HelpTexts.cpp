#include "resources/Resources.h"

#include <QFile>

// The compiled resources live in this static library; naming their
// initialiser here makes sure the linker keeps them in every program.
static void InitHelpResources()
{
    Q_INIT_RESOURCE(tessaflux_resources);
}

namespace {

// The help files are UTF-8 with CR LF line ends; they are taken byte for byte.
QString ReadHelpText(const QString& path)
{
    InitHelpResources();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString HelpText2D()
{
    static const QString text = ReadHelpText(QStringLiteral(":/tessaflux/help/help2d.txt"));
    return text;
}

QString HelpText3D()
{
    static const QString text = ReadHelpText(QStringLiteral(":/tessaflux/help/help3d.txt"));
    return text;
}
