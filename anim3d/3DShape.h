#pragma once
#include <string>
#include <vector>

// One 3D boundary: "line" (6 parameters), "rplate" (12), "cylinder" (8),
// "cplate" (7) or "circle" (7), in file order. Any other kind word leaves the
// kind empty and no parameters; such a shape draws nothing.
class C3DShape
{
public:
    virtual ~C3DShape() = default;

    std::vector<double> m_arrParams;
    std::string m_strKind;
};
