#pragma once
// Panel and dialog templates give positions and sizes in template units: a
// horizontal unit is a quarter and a vertical unit an eighth of the average
// character width and height of the template's font (the font's base units).
// Every coordinate and every size is converted on its own, rounded to the
// nearest pixel with halves away from zero, as the classic dialog manager
// does when it creates the controls of a template.

// Average character width and character height of a font, in pixels.
struct CBaseUnits
{
    int nCharWidth = 0;
    int nCharHeight = 0;

    bool operator==(const CBaseUnits&) const = default;
};

// The base units of 8-point "MS Sans Serif" on a 96-dpi screen: the 127-unit
// wide control panels come out 191 pixels wide.
inline constexpr CBaseUnits kClassicPanelBaseUnits{6, 13};

// The text whose width, divided by 52, gives the average character width.
inline constexpr const char* kBaseUnitAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// nNumber * nNumerator / nDenominator in 64 bits, rounded to the nearest
// integer with halves away from zero; 0 when nDenominator is 0, and clamped
// to the int range.
int MulDiv(int nNumber, int nNumerator, int nDenominator);

int TemplateXToPixels(int nUnits, const CBaseUnits& base);   // units * width / 4
int TemplateYToPixels(int nUnits, const CBaseUnits& base);   // units * height / 8

// A template rectangle (left, top, width, height) in pixels.
struct CPixelRect
{
    int nLeft = 0;
    int nTop = 0;
    int nWidth = 0;
    int nHeight = 0;

    bool operator==(const CPixelRect&) const = default;
};

CPixelRect TemplateRectToPixels(const CBaseUnits& base, int nLeft, int nTop, int nWidth, int nHeight);

// Base units from a font's measures: the width of kBaseUnitAlphabet (52
// letters) and the font's height (ascent plus descent). The average width is
// (nAlphabetWidth / 26 + 1) / 2, which rounds the width of one letter to the
// nearest pixel, halves upwards.
CBaseUnits BaseUnitsFromMeasures(int nAlphabetWidth, int nFontHeight);
