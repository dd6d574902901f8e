#pragma once
#include <string>

#include "anim3d/3DRenderInfo.h"

// Reads a "3DA:" file into an empty store: domain, parameters, boundaries,
// every complete time step, the value ranges and the particle colours.
// Returns false, with the refusal text in strMessage and the store
// unchanged, when the file cannot be opened or is not a 3D animation.
bool Read3DAnimationFile(const std::string& path, C3DRenderInfo& info, std::string& strMessage);

// Number of parameters of a 3D boundary kind; -1 for an unknown kind word.
int ShapeParameterCount3D(std::string_view kind);
