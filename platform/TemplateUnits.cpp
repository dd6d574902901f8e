/*
 * Converts template units to pixels, with every coordinate and size going through the rounding in
 * MulDiv.
 */
#include "platform/TemplateUnits.h"

#include <cstdint>
#include <limits>

int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0)
        return 0;
    std::int64_t product = std::int64_t(nNumber) * nNumerator;
    std::int64_t divisor = nDenominator;
    // Moves the sign to the product, so the rounding below needs to look at one sign only.
    if (divisor < 0) {
        divisor = -divisor;
        product = -product;
    }
    const std::int64_t half = divisor / 2;
    // Division truncates towards zero, so half is added away from zero: 127 * 6 / 4 gives (762 +
    // 2) / 4 = 191, and -127 gives -191.
    const std::int64_t result = product >= 0 ? (product + half) / divisor : (product - half) / divisor;
    if (result > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (result < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(result);
}

int TemplateXToPixels(int nUnits, const CBaseUnits& base)
{
    return MulDiv(nUnits, base.nCharWidth, 4);
}

int TemplateYToPixels(int nUnits, const CBaseUnits& base)
{
    return MulDiv(nUnits, base.nCharHeight, 8);
}

CPixelRect TemplateRectToPixels(const CBaseUnits& base, int nLeft, int nTop, int nWidth, int nHeight)
{
    return {TemplateXToPixels(nLeft, base), TemplateYToPixels(nTop, base),
            TemplateXToPixels(nWidth, base), TemplateYToPixels(nHeight, base)};
}

CBaseUnits BaseUnitsFromMeasures(int nAlphabetWidth, int nFontHeight)
{
    if (nAlphabetWidth < 0)
        nAlphabetWidth = 0;
    if (nFontHeight < 0)
        nFontHeight = 0;
    // A width of 338 gives 338 / 26 = 13, then (13 + 1) / 2 = 7, which is 6.5 rounded up.
    return {(nAlphabetWidth / 26 + 1) / 2, nFontHeight};
}
