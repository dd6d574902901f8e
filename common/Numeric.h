#pragma once
// Real-to-integer conversion that is defined for every input.
//
// Values with an integer part inside the 32-bit range truncate toward zero.
// NaN yields 0; +infinity and values above the range yield INT32_MAX;
// -infinity and values below it yield INT32_MIN.
#include <cmath>
#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "IEEE 754 floating point is assumed (narrowing to float rounds to infinity)");

inline std::int32_t TruncToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483648.0)
        return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483649.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// The low eight bits of a truncated value, as a colour channel takes it.
inline int LowByte(std::int32_t v) { return static_cast<int>(static_cast<std::uint32_t>(v) & 0xFFu); }
