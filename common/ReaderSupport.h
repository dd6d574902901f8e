#pragma once
// Pieces the 2D and 3D animation readers share.
#include <cstdint>
#include <memory>
#include <vector>

#include "common/Numeric.h"

class CTokenReader;

// Running extremes of diameter, speed and particle type over the particles
// of the kept steps, with the starting values the viewer shows when a file
// has no particles. Comparisons are strict; types are compared as read and
// stored truncated toward zero.
struct CParticleExtremes
{
    float fDiameterMax = -65535.0f;
    float fDiameterMin = 65535.0f;
    float fSpeedMax = -65535.0f;
    float fSpeedMin = 65535.0f;
    std::int32_t nPartMax = -1;
    std::int32_t nPartMin = 65534;

    void Update(float d, float speed, double part)
    {
        if (d > fDiameterMax)
            fDiameterMax = d;
        if (d < fDiameterMin)
            fDiameterMin = d;
        if (speed > fSpeedMax)
            fSpeedMax = speed;
        if (speed < fSpeedMin)
            fSpeedMin = speed;
        if (part > nPartMax)
            nPartMax = TruncToInt(part);
        if (part < nPartMin)
            nPartMin = TruncToInt(part);
    }
};

// Reads `count` boundary records with readOne(reader, shape), appending each
// complete one. False at the first that cannot be read.
template <class TShape, class FRead>
bool ReadShapeRecords(CTokenReader& in, std::int32_t count, std::vector<std::unique_ptr<TShape>>& shapes,
                      FRead readOne)
{
    for (std::int32_t i = 0; i < count; ++i) {
        auto shape = std::make_unique<TShape>();
        if (!readOne(in, *shape))
            return false;
        shapes.push_back(std::move(shape));
    }
    return true;
}
