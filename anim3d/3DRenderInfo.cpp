/*
 * Derives the stored particle colours from value ranges that must already be final.
 */
#include "anim3d/3DRenderInfo.h"

#include "common/ColorRamp.h"
#include "common/Parallel.h"

void C3DRenderInfo::ComputeColors()
{
    // A particle's colours depend only on itself and the ranges.
    ForEachParticle(m_arrSteps, [this](C3DBallInfo& p) {
        p.m_crSpeed = ParticleRamp(p.m_fSpeed, m_fSpeedMin, m_fSpeedMax);
        p.m_crPart = ParticleRamp(p.m_nPart, m_nPartMin, m_nPartMax);
        p.m_crDiameter = ParticleRamp(p.m_fDiameter, m_fDiameterMin, m_fDiameterMax);
        // Each axis level is used twice: levels 10, 20, 30 give the combined colour RGB(10, 20,
        // 30) and the greys RGB(10, 10, 10), RGB(20, 20, 20) and RGB(30, 30, 30).
        const int gx = CoordinateLevel(p.m_fX, m_dXmin, m_dXmax);
        const int gy = CoordinateLevel(p.m_fY, m_dYmin, m_dYmax);
        const int gz = CoordinateLevel(p.m_fZ, m_dZmin, m_dZmax);
        p.m_crCoord = RGB(gx, gy, gz);
        p.m_crX = RGB(gx, gx, gx);
        p.m_crY = RGB(gy, gy, gy);
        p.m_crZ = RGB(gz, gz, gz);
    });
}
