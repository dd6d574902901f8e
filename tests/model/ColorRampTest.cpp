#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "common/Color.h"
#include "common/ColorRamp.h"
#include "platform/TextInput.h"

namespace {

struct RampCase
{
    double v, lo, hi;
    ColorRef expected;
};

std::string Describe(const RampCase& c)
{
    return "ramp(" + FormatReal(c.v) + ", " + FormatReal(c.lo) + ", " + FormatReal(c.hi) + ")";
}

} // namespace

TEST(Color, PacksRedLowBlueHigh)
{
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x00563412u);
    EXPECT_EQ(RGB(255, 0, 0), 0x000000FFu);
    EXPECT_EQ(RGB(0, 0, 255), 0x00FF0000u);
    EXPECT_EQ(RGB(-3, 256, 511), RGB(253, 0, 255));
    EXPECT_EQ(GetRValue(RGB(1, 2, 3)), 1);
    EXPECT_EQ(GetGValue(RGB(1, 2, 3)), 2);
    EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
}

TEST(ParticleRamp, BlueGreenRedWithWraparoundOutsideTheRange)
{
    const RampCase cases[] = {
        // Speeds from 0 to 10.
        {0, 0, 10, RGB(0, 0, 255)},
        {2.5, 0, 10, RGB(0, 127, 128)},
        {5, 0, 10, RGB(0, 255, 0)},
        {7.5, 0, 10, RGB(127, 128, 0)},
        {10, 0, 10, RGB(255, 0, 0)},
        // Speeds 0, 0.5, 1 and 0.25 in between.
        {0, 0, 1, RGB(0, 0, 255)},
        {0.5, 0, 1, RGB(0, 255, 0)},
        {1, 0, 1, RGB(255, 0, 0)},
        {0.25, 0, 1, RGB(0, 127, 128)},
        // Types 1 and 2; 1 to 3; 1 to 4.
        {1, 1, 2, RGB(0, 0, 255)},
        {2, 1, 2, RGB(255, 0, 0)},
        {2, 1, 3, RGB(0, 255, 0)},
        {3, 1, 3, RGB(255, 0, 0)},
        {1, 1, 4, RGB(0, 0, 255)},
        {2, 1, 4, RGB(0, 170, 85)},
        {3, 1, 4, RGB(85, 170, 0)},
        {4, 1, 4, RGB(255, 0, 0)},
        // An empty range is pure green, whatever the value.
        {3, 3, 3, RGB(0, 255, 0)},
        {-7, 3, 3, RGB(0, 255, 0)},
        // Outside the range each channel keeps its low eight bits:
        // t = -51 below, t = 510 above.
        {-1, 0, 10, RGB(0, 205, 50)},
        {2.5, 1, 2, RGB(254, 1, 0)},
    };
    for (const RampCase& c : cases) {
        SCOPED_TRACE(Describe(c));
        EXPECT_EQ(ParticleRamp(c.v, c.lo, c.hi), c.expected);
    }
}

TEST(ParticleRamp, NonFiniteValuesGiveDefinedColours)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN is not below the midpoint and its level truncates to 0: green.
    EXPECT_EQ(ParticleRamp(nan, 0, 10), RGB(0, 255, 0));
    // An infinite top end: every finite value is at the bottom.
    EXPECT_EQ(ParticleRamp(3, 0, inf), RGB(0, 0, 255));
    // inf - inf is NaN, whose level is 0.
    EXPECT_EQ(ParticleRamp(inf, 0, inf), RGB(0, 255, 0));
    // A level beyond 32 bits saturates before its low byte is taken, and the
    // complementary channel (255 - level) is taken modulo 256 as well, also
    // when the level saturates at the bottom of the 32-bit range.
    EXPECT_EQ(ParticleRamp(1e300, 0, 1), RGB(255, 0, 0));
    EXPECT_EQ(ParticleRamp(-inf, 0, 10), RGB(0, 0, 255));
    EXPECT_EQ(ParticleRamp(-1e300, 0, 1), RGB(0, 0, 255));
    EXPECT_EQ(ParticleRamp(1e300, 0, -1), RGB(0, 255, 0));
    EXPECT_EQ(ForceRamp(-1e300, 0, 1), RGB(0, 0, 255));
}

TEST(ForceRamp, BlueGreenRedOverTheFileExtremes)
{
    const RampCase cases[] = {
        // FN from 0 to 100.
        {25, 0, 100, RGB(0, 127, 128)},
        {75, 0, 100, RGB(127, 128, 0)},
        {0, 0, 100, RGB(0, 0, 255)},
        {50, 0, 100, RGB(0, 255, 0)},
        {100, 0, 100, RGB(255, 0, 0)},
        // FT from -10 to 10.
        {-10, -10, 10, RGB(0, 0, 255)},
        {0, -10, 10, RGB(0, 255, 0)},
        {10, -10, 10, RGB(255, 0, 0)},
        {5, -10, 10, RGB(127, 128, 0)},
        // All forces equal.
        {4, 4, 4, RGB(0, 255, 0)},
    };
    for (const RampCase& c : cases) {
        SCOPED_TRACE(Describe(c));
        EXPECT_EQ(ForceRamp(c.v, c.lo, c.hi), c.expected);
        EXPECT_EQ(ParticleRamp(c.v, c.lo, c.hi), c.expected) << "the two ramps agree inside the range";
    }
    EXPECT_EQ(ForceRamp(std::numeric_limits<double>::quiet_NaN(), 0, 1), RGB(0, 255, 0));
}

TEST(CoordinateLevel, ZeroAtLowEndFullAtHighEndLowByteOutside)
{
    struct Case { double v, low, high; int expected; };
    const Case cases[] = {
        {400, 0, 800, 127},
        {200, 0, 400, 127},
        {0, 0, 800, 0},
        {800, 0, 800, 255},
        {-10, 0, 800, 253},   // -3.1875 truncates to -3
        {1600, 0, 800, 254},  // 510
        {5, 1, 1, 0},         // no extent
        {-5, 0, 0, 0},
        {0, 10, 0, 255},      // a reversed domain runs the other way
        {std::numeric_limits<double>::quiet_NaN(), 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level(" + FormatReal(c.v) + ", " + FormatReal(c.low) + ", " +
                     FormatReal(c.high) + ")");
        EXPECT_EQ(CoordinateLevel(c.v, c.low, c.high), c.expected);
    }
}
