/*
 * Loads 3DA animations and 3DF contact forces from text into a C3DRenderInfo by formatted stream
 * extraction. PlainRead3DAnimationFile fills shapes, steps and value ranges; PlainRead3DForceFile
 * then adds contacts and looks up their end points in those steps, so the animation has to be
 * loaded into the same store first. Both handle a step as a unit: its records and its effect on
 * the ranges are kept only once it has been read whole, and the first incomplete step ends the
 * reading. They return false only when the file cannot be opened or does not start with the right
 * tag; data that breaks off later still gives true, with the steps before it.
 */
#include "bench/PlainReaders.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <locale>
#include <memory>
#include <vector>

#include "anim3d/3DAnimationReader.h"
#include "anim3d/3DRenderInfo.h"
#include "common/ColorRamp.h"
#include "common/Numeric.h"

namespace {

// The classic locale fixes the decimal point as a dot and rules out digit grouping, whatever
// global locale the program has set.
bool OpenText(std::ifstream& in, const std::string& path)
{
    in.imbue(std::locale::classic());
    in.open(path);
    return in.is_open();
}

// Never reserve more records than the file could hold.
std::size_t Reservation(std::int32_t count, std::uint64_t fileBytes, std::uint64_t minRecordBytes)
{
    // The quotient bounds how many records of the shortest possible text fit in the file. A count
    // of 1000000 in a 2900-byte file with 29-byte records reserves 2900 / 29 + 1 = 101. This is
    // only a starting capacity, since push_back still grows the vector.
    return static_cast<std::size_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(count), fileBytes / minRecordBytes + 1));
}

// An error yields 0 instead of an exception, which makes Reservation ask for at most one record.
std::uint64_t FileBytes(const std::string& path)
{
    std::error_code ec;
    const auto n = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<std::uint64_t>(n);
}

bool ReadShape(std::ifstream& in, C3DShape& shape)
{
    int number = 0;
    std::string kind;
    if (!(in >> number >> kind))
        return false;
    const int count = ShapeParameterCount3D(kind);
    // A negative count leaves the shape as constructed yet reports success, so ReadShapes still
    // appends it and reading goes on right after the kind word.
    if (count < 0)
        return true;
    shape.m_strKind = kind;
    shape.m_arrParams.resize(static_cast<std::size_t>(count));
    for (double& v : shape.m_arrParams)
        in >> v;
    // Once an extraction fails the later ones do nothing, so a single test after the loop covers
    // every parameter.
    return static_cast<bool>(in);
}

// Shapes read before a failure stay in the vector; the caller decides whether to keep what owns
// them.
bool ReadShapes(std::ifstream& in, int count, std::vector<std::unique_ptr<C3DShape>>& shapes)
{
    for (int i = 0; i < count; ++i) {
        auto shape = std::make_unique<C3DShape>();
        if (!ReadShape(in, *shape))
            return false;
        shapes.push_back(std::move(shape));
    }
    return true;
}

// Each range starts inside out, so that the first ordinary value sets both ends. With no particles
// in the kept steps these starting values go into the store unchanged.
struct CParticleRanges
{
    float fSpeedMax = -65535.0f, fSpeedMin = 65535.0f;
    float fDiameterMax = -65535.0f, fDiameterMin = 65535.0f;
    std::int32_t nPartMax = -1, nPartMin = 65534;
};

} // namespace

// Static shapes and steps are appended to whatever info holds, while the ranges cover this file
// alone, so callers should pass a fresh store.
bool PlainRead3DAnimationFile(const std::string& path, C3DRenderInfo& info)
{
    std::ifstream in;
    std::string tag;
    if (!OpenText(in, path) || !(in >> tag) || tag != "3DA:")
        return false;
    const std::uint64_t fileBytes = FileBytes(path);

    CParticleRanges r;
    int staticCount = 0;
    in >> info.m_dXmin >> info.m_dXmax >> info.m_dYmin >> info.m_dYmax >> info.m_dZmin >>
        info.m_dZmax;
    in >> info.m_fConcentration >> info.m_fShearRate >> info.m_fRestitution >> info.m_fFriction;
    in >> staticCount;
    // This one stream test covers all the header values above. When it or the static shapes fail,
    // no step is read, but the starting ranges are still stored.
    if (in && staticCount >= 0 && ReadShapes(in, staticCount, info.m_arrStaticShapes)) {
        int itime = 0;
        while (in >> itime) {
            auto step = std::make_unique<C3DBallInfoList>();
            step->m_nTime = itime;
            if (!(in >> step->m_nParticleCount >> step->m_nDynamicShapeCount) ||
                step->m_nParticleCount < 0 || step->m_nDynamicShapeCount < 0 ||
                !ReadShapes(in, step->m_nDynamicShapeCount, step->m_arrDynamicShapes))
                break;
            // A particle is 15 numbers, at least 15 digits and 14 separators, hence 29 bytes.
            step->m_listParticles.reserve(Reservation(step->m_nParticleCount, fileBytes, 29));
            // The step widens a copy of the ranges, which replaces r only after the last particle,
            // so a step cut short leaves no trace in them.
            CParticleRanges s = r;
            bool complete = true;
            for (int k = 1; k <= step->m_nParticleCount; ++k) {
                // The values at 0 and 8 to 13 are read only to move past them. The index stored is
                // the particle's position in the step, counted from 1, not the number in the file.
                float v[15];
                for (float& f : v)
                    in >> f;
                if (!in) {
                    complete = false;
                    break;
                }
                C3DBallInfo p;
                p.m_nIndex = k;
                p.m_fX = v[1];
                p.m_fY = v[2];
                p.m_fZ = v[3];
                p.m_fDiameter = v[4];
                p.m_fU = v[5];
                p.m_fV = v[6];
                p.m_fW = v[7];
                // Squaring in double keeps large float velocities from overflowing; components 3,
                // 4 and 0 give a speed of 5.
                const double u = v[5], vv = v[6], w = v[7];
                p.m_fSpeed = static_cast<float>(std::sqrt(u * u + vv * vv + w * w));
                p.m_nPart = TruncToInt(v[14]);
                if (p.m_fDiameter > s.fDiameterMax)
                    s.fDiameterMax = p.m_fDiameter;
                if (p.m_fDiameter < s.fDiameterMin)
                    s.fDiameterMin = p.m_fDiameter;
                if (p.m_fSpeed > s.fSpeedMax)
                    s.fSpeedMax = p.m_fSpeed;
                if (p.m_fSpeed < s.fSpeedMin)
                    s.fSpeedMin = p.m_fSpeed;
                // The type is compared as read but stored truncated: with a maximum of 2, a value
                // of 2.7 passes the test and stores 2 again.
                if (double(s.nPartMax) < v[14])
                    s.nPartMax = p.m_nPart;
                if (double(s.nPartMin) > v[14])
                    s.nPartMin = p.m_nPart;
                step->m_listParticles.push_back(p);
            }
            if (!complete)
                break;
            r = s;
            info.m_arrSteps.push_back(std::move(step));
        }
    }

    // Steps and ranges are both in place before ComputeColors is called.
    info.m_fSpeedMin = r.fSpeedMin;
    info.m_fSpeedMax = r.fSpeedMax;
    info.m_fDiameterMin = r.fDiameterMin;
    info.m_fDiameterMax = r.fDiameterMax;
    info.m_nPartMin = r.nPartMin;
    info.m_nPartMax = r.nPartMax;
    info.ComputeColors();
    return true;
}

bool PlainRead3DForceFile(const std::string& path, C3DRenderInfo& info)
{
    std::ifstream in;
    std::string tag;
    if (!OpenText(in, path) || !(in >> tag) || tag != "3DF:")
        return false;
    const std::uint64_t fileBytes = FileBytes(path);

    float fMinFN = 65535.0f, fMaxFN = -65535.0f;
    float fMinFT = 65535.0f, fMaxFT = -65535.0f;
    float fMinF = 65535.0f, fMaxF = -65535.0f;
    std::vector<std::unique_ptr<C3DForceInfoList>> lists;
    int itime = 0;
    while (in >> itime) {
        auto list = std::make_unique<C3DForceInfoList>();
        list->m_itime = itime;
        if (!(in >> list->m_Nlist) || list->m_Nlist < 0)
            break;
        // Five numbers of one digit each with four separators make 9 bytes.
        list->m_contacts.reserve(Reservation(list->m_Nlist, fileBytes, 9));
        // Index 0 is FN, 1 is FT and 2 is F, in the same order as f below; like the particle
        // ranges, these copies are written back only for a complete list.
        float lo[3] = {fMinFN, fMinFT, fMinF}, hi[3] = {fMaxFN, fMaxFT, fMaxF};
        bool complete = true;
        for (int i = 0; i < list->m_Nlist; ++i) {
            double ilist = 0.0;
            C3DForceInfo c;
            if (!(in >> ilist >> c.m_ia >> c.m_ib >> c.m_FN >> c.m_FT)) {
                complete = false;
                break;
            }
            // The magnitude is derived, not read: FN 3 and FT 4 give F 5.
            c.m_F = static_cast<float>(std::sqrt(double(c.m_FN) * c.m_FN + double(c.m_FT) * c.m_FT));
            const float f[3] = {c.m_FN, c.m_FT, c.m_F};
            for (int j = 0; j < 3; ++j) {
                if (f[j] > hi[j])
                    hi[j] = f[j];
                if (f[j] < lo[j])
                    lo[j] = f[j];
            }
            list->m_contacts.push_back(c);
        }
        if (!complete)
            break;
        fMinFN = lo[0], fMinFT = lo[1], fMinF = lo[2];
        fMaxFN = hi[0], fMaxFT = hi[1], fMaxF = hi[2];
        lists.push_back(std::move(list));
    }

    // Colours need the final ranges over all kept lists, so they wait for this second pass. Lists
    // pair with animation steps by position, not by time; a list beyond the last step gets colours
    // but no end points.
    for (std::size_t k = 0; k < lists.size(); ++k) {
        const C3DBallInfoList* step = k < info.m_arrSteps.size() ? info.m_arrSteps[k].get() : nullptr;
        for (C3DForceInfo& c : lists[k]->m_contacts) {
            if (step) {
                // When ParticleAt finds nothing, that end of the contact keeps its initial
                // coordinates.
                if (const C3DBallInfo* b = step->ParticleAt(c.m_ib)) {
                    c.m_xb = b->m_fX;
                    c.m_yb = b->m_fY;
                    c.m_zb = b->m_fZ;
                }
                if (const C3DBallInfo* a = step->ParticleAt(c.m_ia)) {
                    c.m_xa = a->m_fX;
                    c.m_ya = a->m_fY;
                    c.m_za = a->m_fZ;
                }
            }
            // With a range of 0 to 10, a force of 2.5 gives 2.5 * 2 / 10 * 255 = 127.5, cut to
            // 127, and so the colour RGB(0, 127, 128).
            c.m_crFN = ForceRamp(c.m_FN, fMinFN, fMaxFN);
            c.m_crFT = ForceRamp(c.m_FT, fMinFT, fMaxFT);
            c.m_crF = ForceRamp(c.m_F, fMinF, fMaxF);
        }
    }

    // Force lists from an earlier load are replaced, unlike the steps, which are appended.
    info.m_arrForceSteps = std::move(lists);
    info.m_fMinFN = fMinFN;
    info.m_fMaxFN = fMaxFN;
    info.m_fMinFT = fMinFT;
    info.m_fMaxFT = fMaxFT;
    info.m_fMinF = fMinF;
    info.m_fMaxF = fMaxF;
    info.m_bForceLoaded = true;
    return true;
}
