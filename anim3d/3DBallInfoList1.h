/*
 * Holds one 3D time step: its time, its particles, the boundaries it owns, and the two counts as
 * announced in the file.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "anim3d/3DBallInfo1.h"
#include "anim3d/3DShape.h"

class C3DBallInfoList
{
public:
    virtual ~C3DBallInfoList() = default;

    std::vector<C3DBallInfo> m_listParticles;
    std::int32_t m_nTime = 0;
    std::int32_t m_nParticleCount = 0;
    std::vector<std::unique_ptr<C3DShape>> m_arrDynamicShapes;
    std::int32_t m_nDynamicShapeCount = 0;

    // The particle at 1-based position n, or null when there is none.
    const C3DBallInfo* ParticleAt(std::int64_t n) const
    {
        // With 5 particles, n = 1 gives element 0 and n = 6 gives null.
        if (n < 1 || n > static_cast<std::int64_t>(m_listParticles.size()))
            return nullptr;
        return &m_listParticles[static_cast<std::size_t>(n - 1)];
    }
};
