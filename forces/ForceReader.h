#pragma once
#include <string>

class C2DRenderInfo;
class C3DRenderInfo;

// Reads a "2DF:" / "3DF:" force file into an animation store: one contact
// list per complete time step, matched to the animation's steps by position,
// the force ranges of the whole file, each contact's end points (the centres
// of its particles ib and ia in the same step) and its three colours. Sets
// m_bForceLoaded. Returns false, with the refusal text in strMessage and the
// store unchanged, when the file cannot be opened or has the wrong tag.
//
// A contact whose particle does not exist in its step keeps zero end points,
// and lists beyond the animation's last step get no end points; the renderer
// checks both before drawing.
bool Read2DForceFile(const std::string& path, C2DRenderInfo& info, std::string& strMessage);
bool Read3DForceFile(const std::string& path, C3DRenderInfo& info, std::string& strMessage);
