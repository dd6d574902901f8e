#pragma once
#include <string>

#include "anim2d/2DRenderInfo.h"

// Reads a "2DA:" file into an empty store: the domain fitted into
// nRefWidth by nRefHeight pixels (the scale is returned in dScale), the
// parameters, the boundaries, every complete time step, the value ranges and
// the particle colours. Returns false, with the refusal text in strMessage
// and the store unchanged, when the file cannot be opened or is not a 2D
// animation. An incomplete last step is dropped without a message.
bool Read2DAnimationFile(const std::string& path, C2DRenderInfo& info, double& dScale,
                         std::string& strMessage, int nRefWidth = 800, int nRefHeight = 650);

// The scale that fits a domain of dx by dy file units into the reference
// area. A domain without extent in both directions, or with non-finite
// bounds, keeps file units as pixels (scale 1).
double Fit2DScale(double dx, double dy, int nRefWidth, int nRefHeight);
