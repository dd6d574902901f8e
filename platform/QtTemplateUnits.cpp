/*
 * Feeds Qt's font measures into the base-unit arithmetic and picks the fonts for dialogs and
 * panels. Both fonts start from the application's default font, so the application object must
 * exist first.
 */
#include "platform/QtTemplateUnits.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QString>

CBaseUnits BaseUnitsOfFont(const QFont& font)
{
    const QFontMetrics metrics(font);
    return BaseUnitsFromMeasures(metrics.horizontalAdvance(QString::fromLatin1(kBaseUnitAlphabet)),
                                 metrics.height());
}

QFont TemplateFont(int nPointSize)
{
    QFont font = QGuiApplication::font();
    if (nPointSize > 0)
        font.setPointSize(nPointSize);
    return font;
}

CBaseUnits PanelBaseUnits()
{
    return kClassicPanelBaseUnits;
}

QFont PanelFont()
{
    const CBaseUnits limit = PanelBaseUnits();
    QFont font = QGuiApplication::font();
    // Narrowing comes before shrinking: 11 pixels is tried at stretch 100, 95 and so on down to
    // 70, then 10 pixels starts again at 100. The largest pixel size that fits therefore wins, at
    // its widest fitting stretch.
    for (int pixels = 11; pixels >= 8; --pixels) {
        font.setPixelSize(pixels);
        for (int stretch = 100; stretch >= 70; stretch -= 5) {
            font.setStretch(stretch);
            const CBaseUnits units = BaseUnitsOfFont(font);
            if (units.nCharWidth <= limit.nCharWidth && units.nCharHeight <= limit.nCharHeight)
                return font;
        }
    }
    return font;  // the smallest tried
}

QRect TemplateRectToQRect(const CBaseUnits& base, int nLeft, int nTop, int nWidth, int nHeight)
{
    const CPixelRect r = TemplateRectToPixels(base, nLeft, nTop, nWidth, nHeight);
    return QRect(r.nLeft, r.nTop, r.nWidth, r.nHeight);
}
