#pragma once
#include <cstdint>
#include <type_traits>

#include "common/Color.h"

// One contact of one 3D time step. End points are the centres of particles ib
// and ia of the same step in file units; zero when the particle does not exist.
class C3DForceInfo
{
public:
    std::int32_t m_ia = 0;
    std::int32_t m_ib = 0;
    float m_FN = 0.0f;
    float m_FT = 0.0f;
    float m_F = 0.0f;
    ColorRef m_crFN = 0;
    ColorRef m_crFT = 0;
    ColorRef m_crF = 0;
    float m_xb = 0.0f;
    float m_yb = 0.0f;
    float m_zb = 0.0f;
    float m_xa = 0.0f;
    float m_ya = 0.0f;
    float m_za = 0.0f;
};

static_assert(sizeof(C3DForceInfo) == 56);
static_assert(std::is_trivially_copyable_v<C3DForceInfo>);
