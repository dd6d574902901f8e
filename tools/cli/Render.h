#pragma once
#include <string>

class C2DRenderInfo;

// Writes the bitmap that "Save as BMP" writes for step `index` of a 2D
// animation shown whole (no zoom): the picture with the time number at
// (15, 10). Works without a display. False when the file cannot be written.
bool Render2DBitmap(const C2DRenderInfo& info, int index, const std::string& path);
