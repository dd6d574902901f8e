#include "common/ColorRamp.h"

#include "common/Numeric.h"

namespace {
// The low byte of 255 - t is 255 minus the low byte of t; taking it that way
// cannot overflow when t saturated at the bottom of the 32-bit range.
ColorRef LowerHalf(std::int32_t t) { return RGB(0, LowByte(t), 255 - LowByte(t)); }
ColorRef UpperHalf(std::int32_t t) { return RGB(LowByte(t), 255 - LowByte(t), 0); }
} // namespace

ColorRef ParticleRamp(double v, double lo, double hi)
{
    const double mid = (lo + hi) / 2.0;
    const double range = hi - lo;
    if (range == 0.0)
        return RGB(0, 255, 0);
    if (v < mid)
        return LowerHalf(TruncToInt((v - lo) * 2.0 / range * 255.0));
    return UpperHalf(TruncToInt(((v - lo) - range / 2.0) * 2.0 / range * 255.0));
}

ColorRef ForceRamp(double v, double lo, double hi)
{
    const double mid = (lo + hi) / 2.0;
    const double range = hi - lo;
    if (range == 0.0)
        return RGB(0, 255, 0);
    if (v < mid)
        return LowerHalf(TruncToInt((v - lo) * 2.0 / range * 255.0));
    return UpperHalf(TruncToInt((v - mid) * 2.0 / range * 255.0));
}

int CoordinateLevel(double value, double low, double high)
{
    const double extent = high - low;
    if (extent == 0.0)
        return 0;
    return LowByte(TruncToInt((value - low) / extent * 255.0));
}
