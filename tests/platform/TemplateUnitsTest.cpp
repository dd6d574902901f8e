/*
 * Checks the arithmetic that turns dialog template units into pixels: MulDiv's rounding,
 * rectangles scaled by a font's base units, and base units derived from measured text. Horizontal
 * values are scaled by width / 4 and vertical ones by height / 8, so every conversion rests on
 * MulDiv.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/TemplateUnits.h"

TEST(TemplateUnitsTest, MulDivRoundsHalvesAwayFromZero)
{
    struct Case
    {
        int n, num, den, expected;
    };
    // Only the sign of the whole quotient matters, so two negatives out of three give a positive
    // result and three a negative one. The last two rows exceed the range of int and must stop at
    // its ends.
    const Case cases[] = {
        {127, 6, 4, 191},   // 190.5
        {430, 13, 8, 699},  // 698.75
        {3, 13, 8, 5},      // 4.875
        {10, 13, 8, 16},    // 16.25
        {5, 6, 4, 8},       // 7.5
        {-5, 6, 4, -8},     // -7.5
        {5, 6, -4, -8},
        {-5, -6, -4, -8},
        {1, 1, 3, 0},       // 0.333...
        {2, 1, 3, 1},       // 0.666...
        {0, 6, 4, 0},
        {7, 6, 0, 0},       // no divisor: nothing
        {INT_MAX, INT_MAX, 1, INT_MAX},
        {INT_MIN, INT_MAX, 1, INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.n, c.num, c.den), c.expected) << c.n << " * " << c.num << " / " << c.den;
}

TEST(TemplateUnitsTest, PanelAndControlRectanglesAtClassicBaseUnits)
{
    // 8-point "MS Sans Serif": 6 by 13 pixels per character.
    EXPECT_EQ(TemplateXToPixels(127, kClassicPanelBaseUnits), 191);  // panel width
    EXPECT_EQ(TemplateYToPixels(430, kClassicPanelBaseUnits), 699);  // 2D panel height
    EXPECT_EQ(TemplateYToPixels(399, kClassicPanelBaseUnits), 648);  // 3D panel height (648.375)

    struct Case
    {
        int l, t, w, h;
        CBaseUnits base;
        CPixelRect expected;
    };
    // Sizes are scaled on their own, not as differences of scaled edges. In the first row the
    // width is 115 * 6 / 4 = 172.5, so 173, whereas the right edge at 120 * 6 / 4 = 180 less the
    // left edge at 8 would give 172.
    const Case cases[] = {
        {5, 3, 115, 84, {6, 13}, {8, 5, 173, 137}},      // "Colors" group box of the 2D panel
        {68, 13, 40, 10, {6, 13}, {102, 21, 60, 16}},     // swatch 1000
        {10, 221, 8, 8, {6, 13}, {15, 359, 12, 13}},      // check box 1026 (359.125)
        {14, 7, 259, 172, {7, 16}, {25, 14, 453, 344}},   // help text box in a 7 by 16 font
        {127, 0, 1, 1, {7, 14}, {222, 0, 2, 2}},          // 222.25, 1.75
    };
    for (const Case& c : cases) {
        const CPixelRect r = TemplateRectToPixels(c.base, c.l, c.t, c.w, c.h);
        EXPECT_EQ(r, c.expected) << c.l << "," << c.t << "," << c.w << "," << c.h << " -> " << r.nLeft << ","
                                 << r.nTop << "," << r.nWidth << "," << r.nHeight;
    }
}

TEST(TemplateUnitsTest, BaseUnitsFromMeasures)
{
    // The average letter width is the measured width divided by these 52 letters.
    EXPECT_EQ(std::string(kBaseUnitAlphabet).size(), 52u);
    struct Case
    {
        int width, height;
        CBaseUnits expected;
    };
    // 338 / 52 is exactly 6.5 and gives 7, while 25 / 52 = 0.48 gives 0. The height is passed on
    // unless it is negative.
    const Case cases[] = {
        {312, 13, {6, 13}},  // 6.0 per letter
        {337, 13, {6, 13}},  // 6.48
        {338, 14, {7, 14}},  // 6.5: halves go up
        {285, 12, {5, 12}},  // 5.48
        {25, 5, {0, 5}},
        {-4, -1, {0, 0}},    // nonsense measures give nothing, never negative
    };
    for (const Case& c : cases)
        EXPECT_EQ(BaseUnitsFromMeasures(c.width, c.height), c.expected) << c.width;
}
