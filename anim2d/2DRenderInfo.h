#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "anim2d/2DBallInfoList.h"
#include "anim2d/2DShape.h"
#include "common/Color.h"
#include "forces/2DForceInfoList.h"

// The 2D animation store and its display settings. The data never changes
// after reading; the settings are written by the control panel.
class C2DRenderInfo
{
public:
    virtual ~C2DRenderInfo() = default;

    // Fills the six colours of every particle of every step from the ranges
    // and the pixel bounds. Called once, after reading.
    void ComputeColors();

    // The force list that belongs to step k, or null when the force file has
    // none for it.
    const C2DForceInfoList* ForceStepAt(std::int64_t k) const
    {
        if (k < 0 || k >= static_cast<std::int64_t>(m_arrForceSteps.size()))
            return nullptr;
        return m_arrForceSteps[static_cast<std::size_t>(k)].get();
    }

    std::vector<std::unique_ptr<C2DBallInfoList>> m_arrSteps;
    std::vector<std::unique_ptr<C2DForceInfoList>> m_arrForceSteps;
    std::vector<std::unique_ptr<C2DShape>> m_arrStaticShapes;

    std::int32_t m_nLeft = 0;
    std::int32_t m_nRight = 0;
    std::int32_t m_nTop = 0;
    std::int32_t m_nBottom = 0;

    float m_fMinFN = 0.0f, m_fMaxFN = 0.0f;
    float m_fMinFT = 0.0f, m_fMaxFT = 0.0f;
    float m_fMinF = 0.0f, m_fMaxF = 0.0f;

    std::int32_t m_nPartMin = 0, m_nPartMax = 0;
    float m_fSpeedMin = 0.0f, m_fSpeedMax = 0.0f;
    float m_fDiameterMin = 0.0f, m_fDiameterMax = 0.0f;

    float m_fConcentration = 0.0f;
    float m_fShearRate = 0.0f;
    float m_fRestitution = 0.0f;
    float m_fFriction = 0.0f;

    ColorRef m_crConstant = RGB(128, 64, 64);
    ColorRef m_crBackground = RGB(128, 255, 128);
    ColorRef m_crBoundary = RGB(255, 255, 255);
    bool m_bForceLoaded = false;
    std::int32_t m_nForceKind = 0;   // 0 none, 1 normal, 2 tangential, 3 magnitude
    std::int32_t m_nColorMode = 1;   // 1 Speed ... 7 Part
    bool m_bShowOutline = false;
    bool m_bShowDot = false;
    bool m_bShowRotation = false;
    bool m_bBlackEdge = false;
    std::int32_t m_nBoundaryWidth = 5;
    bool m_bShowBoundary = true;
    std::int32_t m_nDotRadius = 1;
    std::int32_t m_nOutlineWidth = 1;
    bool m_bScaleForceWidth = false;
    double m_dForceWidth = 0.2;
    double m_dForceWidthScale = 0.0;
};
