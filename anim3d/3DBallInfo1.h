#pragma once
#include <cstdint>
#include <type_traits>

#include "common/Color.h"

// One particle of one 3D time step, in file units. X, Y, Z are the first,
// second and third position values of the particle line (Y is up). Held by
// value, millions at a time, so it carries no virtual table.
class C3DBallInfo
{
public:
    std::int32_t m_nIndex = 0;   // 1-based position in its step
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fZ = 0.0f;
    float m_fU = 0.0f;
    float m_fV = 0.0f;
    float m_fW = 0.0f;
    float m_fSpeed = 0.0f;
    float m_fDiameter = 0.0f;
    ColorRef m_crDiameter = 0;
    ColorRef m_crSpeed = 0;
    ColorRef m_crCoord = 0;
    ColorRef m_crX = 0;
    ColorRef m_crY = 0;
    ColorRef m_crZ = 0;
    ColorRef m_crPart = 0;
    std::int32_t m_nPart = 0;    // particle type, truncated toward zero
};

static_assert(sizeof(C3DBallInfo) == 68, "C3DBallInfo must stay free of padding");
static_assert(std::is_trivially_copyable_v<C3DBallInfo>);
