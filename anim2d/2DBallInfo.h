#pragma once
#include <cstdint>
#include <type_traits>

#include "common/Color.h"

// One particle of one time step. Positions and the diameter are in picture
// pixels (file value times the store's scale); velocities, angle and type are
// as read. The record is held by value, millions at a time, so it carries no
// virtual table.
class C2DBallInfo
{
public:
    std::int32_t m_nIndex = 0;   // 1-based position in its step
    float m_fX = 0.0f;
    float m_fY = 0.0f;           // downwards
    float m_fU = 0.0f;
    float m_fV = 0.0f;
    float m_fSpeed = 0.0f;
    float m_fDiameter = 0.0f;
    float m_fAngle = 0.0f;       // radians, the file's angle negated
    ColorRef m_crDiameter = 0;
    ColorRef m_crSpeed = 0;
    ColorRef m_crCoord = 0;
    ColorRef m_crX = 0;
    ColorRef m_crY = 0;
    ColorRef m_crPart = 0;
    double m_dPart = 0.0;        // particle type as read
};

static_assert(sizeof(C2DBallInfo) == 64, "C2DBallInfo must stay free of padding");
static_assert(std::is_trivially_copyable_v<C2DBallInfo>);
