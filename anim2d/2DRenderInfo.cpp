/*
 * Turns every particle's speed, type, diameter and position into finished colours, so that drawing
 * merely picks one by colour mode; the value ranges and pixel bounds must already be set, because
 * the colours are scaled between them.
 */
#include "anim2d/2DRenderInfo.h"

#include "common/ColorRamp.h"
#include "common/Parallel.h"

void C2DRenderInfo::ComputeColors()
{
    // A particle's colours depend only on itself, the ranges and the pixel
    // bounds.
    ForEachParticle(m_arrSteps, [this](C2DBallInfo& p) {
        p.m_crSpeed = ParticleRamp(p.m_fSpeed, m_fSpeedMin, m_fSpeedMax);
        p.m_crPart = ParticleRamp(p.m_dPart, m_nPartMin, m_nPartMax);
        p.m_crDiameter = ParticleRamp(p.m_fDiameter, m_fDiameterMin, m_fDiameterMax);
        const int gx = CoordinateLevel(p.m_fX, m_nLeft, m_nRight);
        const int gy = CoordinateLevel(p.m_fY, m_nTop, m_nBottom);
        p.m_crCoord = RGB(gx, gy, 122);
        p.m_crX = RGB(gx, gx, gx);
        p.m_crY = RGB(gy, gy, gy);
    });
}
