#pragma once
#include <cstdint>
#include <vector>

#include "forces/2DForceInfo.h"

// The contacts of one time step. Lists are matched to steps by position;
// m_itime is kept for display only.
class C2DForceInfoList
{
public:
    virtual ~C2DForceInfoList() = default;

    std::vector<C2DForceInfo> m_contacts;
    std::int32_t m_itime = 0;
    std::int32_t m_Nlist = 0;
};
