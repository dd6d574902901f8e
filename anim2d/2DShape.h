#pragma once
#include <string>
#include <vector>

// One boundary. The only kind is "line" (x1, y1, x2, y2 in picture pixels);
// any other kind word leaves the kind empty and the shape draws nothing.
class C2DShape
{
public:
    virtual ~C2DShape() = default;

    std::vector<double> m_arrParams;
    std::string m_strKind;
};
