#pragma once
// Straightforward readers of the 3DA and 3DF formats over std::ifstream and
// operator>>, the yardstick the project's readers are measured against. They
// follow the same grammar and build the same store (records, ranges,
// colours, contact end points) from well-formed files; they are not meant
// for damaged input.
#include <string>

class C3DRenderInfo;

bool PlainRead3DAnimationFile(const std::string& path, C3DRenderInfo& info);
bool PlainRead3DForceFile(const std::string& path, C3DRenderInfo& info);
