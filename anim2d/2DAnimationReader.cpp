#include "anim2d/2DAnimationReader.h"

#include <algorithm>
#include <cmath>

#include "common/Messages.h"
#include "common/Numeric.h"
#include "common/ReaderSupport.h"
#include "platform/TextInput.h"

namespace {

// Smallest number of bytes a particle line can take (nine one-character
// tokens and their separators); bounds what a claimed count may reserve.
constexpr std::uint64_t kMinParticleBytes = 17;

// One boundary record. False when a value cannot be read.
bool ReadShape(CTokenReader& in, double scale, C2DShape& shape)
{
    std::int32_t number = 0;
    std::string_view kind;
    bool overlong = false;
    // The kind is any word: one too long to keep is just an unknown kind.
    if (!in.ReadInt(number) || !in.ReadToken(kind, overlong))
        return false;
    if (kind != "line")
        return true;
    shape.m_strKind = "line";
    shape.m_arrParams.reserve(4);
    for (int i = 0; i < 4; ++i) {
        double v = 0.0;
        if (!in.ReadDouble(v))
            return false;
        shape.m_arrParams.push_back(v * scale);
    }
    return true;
}

bool ReadShapes(CTokenReader& in, double scale, std::int32_t count,
                std::vector<std::unique_ptr<C2DShape>>& shapes)
{
    return ReadShapeRecords(in, count, shapes,
                            [scale](CTokenReader& r, C2DShape& shape) { return ReadShape(r, scale, shape); });
}

bool ReadParticle(CTokenReader& in, double scale, std::int32_t k, C2DBallInfo& p, CParticleExtremes& ext)
{
    float v[9];
    if (!in.ReadFloats(v, 9))
        return false;
    // i x -y d ang u v w P; the particle number i and w are not kept.
    const float d = v[3];
    const float speed = static_cast<float>(std::sqrt(double(v[5]) * v[5] + double(v[6]) * v[6]));
    p.m_nIndex = k;
    p.m_fX = static_cast<float>(v[1] * scale);
    p.m_fY = static_cast<float>(v[2] * scale);
    p.m_fU = v[5];
    p.m_fV = v[6];
    p.m_fSpeed = speed;
    p.m_fDiameter = static_cast<float>(d * scale);
    p.m_fAngle = -v[4];
    p.m_dPart = v[8];
    ext.Update(d, speed, p.m_dPart);
    return true;
}

// One time-step record; false when it is incomplete.
bool ReadStep(CTokenReader& in, double scale, C2DBallInfoList& step, CParticleExtremes& ext)
{
    if (!in.ReadInt(step.m_nTime) || !in.ReadInt(step.m_nParticleCount) ||
        !in.ReadInt(step.m_nDynamicShapeCount))
        return false;
    // A negative count is not a count: the step cannot be read.
    if (step.m_nParticleCount < 0 || step.m_nDynamicShapeCount < 0)
        return false;
    if (!ReadShapes(in, scale, step.m_nDynamicShapeCount, step.m_arrDynamicShapes))
        return false;
    const std::uint64_t fits = in.BytesLeft() / kMinParticleBytes + 1;
    step.m_listParticles.reserve(static_cast<std::size_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(step.m_nParticleCount), fits)));
    for (std::int32_t k = 1; k <= step.m_nParticleCount; ++k) {
        C2DBallInfo p;
        if (!ReadParticle(in, scale, k, p, ext))
            return false;
        step.m_listParticles.push_back(p);
    }
    return true;
}

} // namespace

double Fit2DScale(double dx, double dy, int nRefWidth, int nRefHeight)
{
    const double w = nRefWidth;
    const double h = nRefHeight;
    const double scale = (w / h < dx / dy) ? w / dx : h / dy;
    if (!std::isfinite(scale) || scale == 0.0)
        return 1.0;
    return scale;
}

bool Read2DAnimationFile(const std::string& path, C2DRenderInfo& info, double& dScale,
                         std::string& strMessage, int nRefWidth, int nRefHeight)
{
    CTokenReader in;
    std::string_view tag;
    if (!in.Open(path) || !in.ReadWord(tag) || tag != "2DA:") {
        strMessage = kMsgNot2DFile;
        return false;
    }

    // Everything after the tag is read until the first value that cannot be;
    // what was read completely up to there is kept.
    double xmin = 0.0, xmax = 0.0, ytop = 0.0, ybottom = 0.0;
    const bool domainRead =
        in.ReadDouble(xmin) && in.ReadDouble(xmax) && in.ReadDouble(ytop) && in.ReadDouble(ybottom);

    const double scale = Fit2DScale(xmax - xmin, ybottom - ytop, nRefWidth, nRefHeight);
    dScale = scale;
    info.m_nLeft = TruncToInt(xmin * scale);
    info.m_nRight = TruncToInt(xmax * scale);
    info.m_nTop = TruncToInt(ytop * scale);
    info.m_nBottom = TruncToInt(ybottom * scale);

    CParticleExtremes ext;
    std::int32_t staticCount = 0;
    const bool headerRead = domainRead && in.ReadFloat(info.m_fConcentration) &&
                            in.ReadFloat(info.m_fShearRate) && in.ReadFloat(info.m_fRestitution) &&
                            in.ReadFloat(info.m_fFriction) && in.ReadInt(staticCount) &&
                            staticCount >= 0 &&
                            ReadShapes(in, scale, staticCount, info.m_arrStaticShapes);

    if (headerRead) {
        while (!in.AtEnd()) {
            auto step = std::make_unique<C2DBallInfoList>();
            const CParticleExtremes before = ext;
            if (!ReadStep(in, scale, *step, ext)) {
                ext = before;  // the dropped step's particles do not count
                break;
            }
            info.m_arrSteps.push_back(std::move(step));
        }
    }

    info.m_fSpeedMin = ext.fSpeedMin;
    info.m_fSpeedMax = ext.fSpeedMax;
    info.m_fDiameterMin = static_cast<float>(ext.fDiameterMin * scale);
    info.m_fDiameterMax = static_cast<float>(ext.fDiameterMax * scale);
    info.m_nPartMin = ext.nPartMin;
    info.m_nPartMax = ext.nPartMax;
    in.Close();
    info.ComputeColors();
    return true;
}
