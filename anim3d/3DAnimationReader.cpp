/*
 * Turns the tokens of a 3D animation file into a filled store. The header values and static
 * boundaries go straight into the store; then steps are read one at a time, each as three counts,
 * its boundaries and its particles, until the input ends or a step fails. One CParticleExtremes
 * gathers the value ranges while particles are read. The ranges must be copied to the store before
 * the colours are computed, since the colours are scaled by them.
 */
#include "anim3d/3DAnimationReader.h"

#include <algorithm>
#include <cmath>

#include "common/Messages.h"
#include "common/Numeric.h"
#include "common/ReaderSupport.h"
#include "platform/TextInput.h"

namespace {


// Fifteen one-character tokens and their separators.
constexpr std::uint64_t kMinParticleBytes = 29;

// The leading number is read only to get past it; the shape keeps nothing of it.
bool ReadShape(CTokenReader& in, C3DShape& shape)
{
    std::int32_t number = 0;
    std::string_view kind;
    bool overlong = false;
    // The kind is any word: one too long to keep is just an unknown kind.
    if (!in.ReadInt(number) || !in.ReadToken(kind, overlong))
        return false;
    // The kind decides how many numbers belong to the shape: after "cylinder" eight are read, and
    // running out before the eighth fails the shape and with it the step or header.
    const int count = ShapeParameterCount3D(kind);
    if (count < 0)
        return true;  // unknown kind: empty, and the numbers after it are read as what follows
    shape.m_strKind = std::string(kind);
    shape.m_arrParams.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        double v = 0.0;
        if (!in.ReadDouble(v))
            return false;
        shape.m_arrParams.push_back(v);
    }
    return true;
}

bool ReadShapes(CTokenReader& in, std::int32_t count, std::vector<std::unique_ptr<C3DShape>>& shapes)
{
    return ReadShapeRecords(in, count, shapes, ReadShape);
}

// The index comes from the caller's count k, not from the file's own first value v[0], which is
// dropped along with v[8] to v[13].
bool ReadParticle(CTokenReader& in, std::int32_t k, C3DBallInfo& p, CParticleExtremes& ext)
{
    // i x z y d u v w omx omy omz thx thy thz p
    float v[15];
    if (!in.ReadFloats(v, 15))
        return false;
    // Doubles keep the squares in range: a float component of 1e20 squares to 1e40, which a float
    // cannot hold.
    const double u = v[5], vv = v[6], w = v[7];
    p.m_nIndex = k;
    p.m_fX = v[1];
    p.m_fY = v[2];
    p.m_fZ = v[3];
    p.m_fDiameter = v[4];
    p.m_fU = v[5];
    p.m_fV = v[6];
    p.m_fW = v[7];
    p.m_fSpeed = static_cast<float>(std::sqrt(u * u + vv * vv + w * w));
    p.m_nPart = TruncToInt(v[14]);
    ext.Update(p.m_fDiameter, p.m_fSpeed, v[14]);
    return true;
}

bool ReadStep(CTokenReader& in, C3DBallInfoList& step, CParticleExtremes& ext)
{
    if (!in.ReadInt(step.m_nTime) || !in.ReadInt(step.m_nParticleCount) ||
        !in.ReadInt(step.m_nDynamicShapeCount))
        return false;
    if (step.m_nParticleCount < 0 || step.m_nDynamicShapeCount < 0)
        return false;
    if (!ReadShapes(in, step.m_nDynamicShapeCount, step.m_arrDynamicShapes))
        return false;
    // The announced count is not trusted for memory. With 290 bytes left, fits is 290 / 29 + 1 =
    // 11, so a count of a billion reserves 11 places; the loop below still demands every announced
    // particle.
    const std::uint64_t fits = in.BytesLeft() / kMinParticleBytes + 1;
    step.m_listParticles.reserve(static_cast<std::size_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(step.m_nParticleCount), fits)));
    for (std::int32_t k = 1; k <= step.m_nParticleCount; ++k) {
        C3DBallInfo p;
        if (!ReadParticle(in, k, p, ext))
            return false;
        step.m_listParticles.push_back(p);
    }
    return true;
}

} // namespace

int ShapeParameterCount3D(std::string_view kind)
{
    if (kind == "line")
        return 6;
    if (kind == "circle" || kind == "cplate")
        return 7;
    if (kind == "cylinder")
        return 8;
    if (kind == "rplate")
        return 12;
    return -1;
}

bool Read3DAnimationFile(const std::string& path, C3DRenderInfo& info, std::string& strMessage)
{
    CTokenReader in;
    std::string_view tag;
    if (!in.Open(path) || !in.ReadWord(tag) || tag != "3DA:") {
        strMessage = kMsgNot3DFile;
        return false;
    }

    CParticleExtremes ext;
    std::int32_t staticCount = 0;
    // Values not read keep their initial zero; reading stops at the first one.
    const bool headerRead =
        in.ReadDouble(info.m_dXmin) && in.ReadDouble(info.m_dXmax) && in.ReadDouble(info.m_dYmin) &&
        in.ReadDouble(info.m_dYmax) && in.ReadDouble(info.m_dZmin) && in.ReadDouble(info.m_dZmax) &&
        in.ReadFloat(info.m_fConcentration) && in.ReadFloat(info.m_fShearRate) &&
        in.ReadFloat(info.m_fRestitution) && in.ReadFloat(info.m_fFriction) &&
        in.ReadInt(staticCount) && staticCount >= 0 &&
        ReadShapes(in, staticCount, info.m_arrStaticShapes);

    // A header that breaks off yields a store without steps, and the function still returns true.
    if (headerRead) {
        while (!in.AtEnd()) {
            auto step = std::make_unique<C3DBallInfoList>();
            // A failing step may already have widened the ranges. If it announces 100 particles
            // and ends after 40, those 40 are dropped, and restoring the copy takes their values
            // out again.
            const CParticleExtremes before = ext;
            if (!ReadStep(in, *step, ext)) {
                ext = before;
                break;
            }
            info.m_arrSteps.push_back(std::move(step));
        }
    }

    info.m_fSpeedMin = ext.fSpeedMin;
    info.m_fSpeedMax = ext.fSpeedMax;
    info.m_fDiameterMin = ext.fDiameterMin;
    info.m_fDiameterMax = ext.fDiameterMax;
    info.m_nPartMin = ext.nPartMin;
    info.m_nPartMax = ext.nPartMax;
    info.ComputeColors();
    in.Close();
    return true;
}
