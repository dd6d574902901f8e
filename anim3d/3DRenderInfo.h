/*
 * Keeps one 3D animation together with the settings for showing it. The reader fills the domain,
 * parameters, boundaries, steps and particle ranges, and ComputeColors then turns those ranges
 * into colours stored in the particles. A change to the ranges or the domain afterwards does not
 * reach the colours until they are computed again.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "anim3d/3DBallInfoList1.h"
#include "anim3d/3DShape.h"
#include "common/Color.h"
#include "forces/3DForceInfoList.h"

// The 3D animation store, its display settings and its view angles.
class C3DRenderInfo
{
public:
    virtual ~C3DRenderInfo() = default;

    // Fills the seven colours of every particle of every step. Called once,
    // after reading.
    void ComputeColors();

    // Unlike C3DBallInfoList::ParticleAt, k counts from 0. The store keeps ownership of the step
    // returned.
    const C3DForceInfoList* ForceStepAt(std::int64_t k) const
    {
        if (k < 0 || k >= static_cast<std::int64_t>(m_arrForceSteps.size()))
            return nullptr;
        return m_arrForceSteps[static_cast<std::size_t>(k)].get();
    }

    std::vector<std::unique_ptr<C3DBallInfoList>> m_arrSteps;
    std::vector<std::unique_ptr<C3DForceInfoList>> m_arrForceSteps;
    // Boundaries from the file header, kept once for the whole animation; those of a single step
    // are in its m_arrDynamicShapes.
    std::vector<std::unique_ptr<C3DShape>> m_arrStaticShapes;

    // Domain from the file header; it scales the coordinate colours.
    double m_dXmin = 0.0, m_dXmax = 0.0;
    double m_dYmin = 0.0, m_dYmax = 0.0;
    double m_dZmin = 0.0, m_dZmax = 0.0;

    // Read3DAnimationFile leaves these at zero.
    float m_fMinFN = 0.0f, m_fMaxFN = 0.0f;
    float m_fMinFT = 0.0f, m_fMaxFT = 0.0f;
    float m_fMinF = 0.0f, m_fMaxF = 0.0f;

    double m_dClipRear = 0.0;
    double m_dClipFront = -0.3;
    double m_dClipLeft = 0.0;
    double m_dClipRight = 0.0;
    double m_dClipTop = 0.0;
    double m_dClipBottom = 0.0;
    // 0.25 turns is 90 degrees.
    double m_dAzimuth = 0.25;    // turns
    double m_dElevation = 0.0;   // turns

    float m_fSpeedMin = 0.0f, m_fSpeedMax = 0.0f;
    float m_fDiameterMin = 0.0f, m_fDiameterMax = 0.0f;
    std::int32_t m_nPartMin = 0, m_nPartMax = 0;

    float m_fConcentration = 0.0f;
    float m_fShearRate = 0.0f;
    float m_fRestitution = 0.0f;
    float m_fFriction = 0.0f;

    ColorRef m_crConstant = RGB(128, 64, 64);
    ColorRef m_crBackground = RGB(255, 255, 255);
    ColorRef m_crBoundary = RGB(128, 255, 128);
    std::int32_t m_nColorMode = 1;   // 1 Speed ... 8 Part
    bool m_bShowParticles = false;
    bool m_bForceLoaded = false;
    std::int32_t m_nForceKind = 0;
    double m_dBoundaryWidth = 0.4;
    bool m_bShowBoundary = true;
    std::int32_t m_nBoundaryAlpha = 255;
    std::int32_t m_nParticleAlpha = 122;
    bool m_bScaleForceWidth = false;
    double m_dForceWidth = 0.2;
    double m_dForceWidthScale = 0.0;
};
