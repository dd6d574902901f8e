#pragma once
#include "common/Color.h"

// Blue at lo, green at the midpoint, red at hi; an empty range gives pure
// green. Each channel is the low eight bits of its truncated value, so values
// outside the range wrap instead of saturating.
ColorRef ParticleRamp(double v, double lo, double hi);

// The contact-force twin: same colours inside the range, with the upper half
// measured from the midpoint.
ColorRef ForceRamp(double v, double lo, double hi);

// Grey level of a position across the domain: 0 at low, 255 at high, the low
// eight bits outside it. A domain without extent gives 0.
int CoordinateLevel(double value, double low, double high);
