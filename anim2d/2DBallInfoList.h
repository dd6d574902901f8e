#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "anim2d/2DBallInfo.h"
#include "anim2d/2DShape.h"

// One time step: its particles in file order and its moving boundaries.
class C2DBallInfoList
{
public:
    virtual ~C2DBallInfoList() = default;

    std::vector<C2DBallInfo> m_listParticles;
    std::vector<std::unique_ptr<C2DShape>> m_arrDynamicShapes;
    std::int32_t m_nTime = 0;
    std::int32_t m_nParticleCount = 0;
    std::int32_t m_nDynamicShapeCount = 0;

    // The particle at 1-based position n, or null when there is none.
    const C2DBallInfo* ParticleAt(std::int64_t n) const
    {
        if (n < 1 || n > static_cast<std::int64_t>(m_listParticles.size()))
            return nullptr;
        return &m_listParticles[static_cast<std::size_t>(n - 1)];
    }
};
