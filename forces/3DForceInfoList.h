/*
 * Carries the contacts of a single 3D step with its two header numbers.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "forces/3DForceInfo.h"

class C3DForceInfoList
{
public:
    virtual ~C3DForceInfoList() = default;

    std::vector<C3DForceInfo> m_contacts;
    std::int32_t m_itime = 0;
    std::int32_t m_Nlist = 0;
};
