#pragma once
// Template units to pixels with Qt's font measures (see TemplateUnits.h).
#include <QFont>
#include <QRect>

#include "platform/TemplateUnits.h"

// The base units of a font: the width of kBaseUnitAlphabet in that font and
// the font's height, combined by BaseUnitsFromMeasures.
CBaseUnits BaseUnitsOfFont(const QFont& font);

// The stand-in for a template's font: the application's default font at the
// template's point size (10 for the help dialog).
QFont TemplateFont(int nPointSize);

// The control panels are laid out with the base units of 8-point
// "MS Sans Serif" (kClassicPanelBaseUnits), whatever fonts the machine has,
// so that a panel is 191 pixels wide and fits its 190-pixel column.
CBaseUnits PanelBaseUnits();

// The font of the panels' texts: the application's default font at 11 pixels
// (8 points on a 96-dpi screen), narrowed and if need be made smaller until
// its base units are no larger than PanelBaseUnits(), so that the texts fit
// their controls.
QFont PanelFont();

// A template rectangle (left, top, width, height) in pixels.
QRect TemplateRectToQRect(const CBaseUnits& base, int nLeft, int nTop, int nWidth, int nHeight);
