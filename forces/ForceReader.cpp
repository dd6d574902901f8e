/*
 * Reads a tagged force file into a 2D or 3D animation store in two passes. The first pass parses
 * one list after another and widens the shared force ranges. The second looks up the contact end
 * points and picks the colours, which must wait because a colour depends on the ranges of the
 * whole file. The store is written only after both passes, so a refused file leaves it as it was.
 * One set of templates serves both dimensions, and the overloads of SetEnds supply the part that
 * differs.
 */
#include "forces/ForceReader.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "anim2d/2DRenderInfo.h"
#include "anim3d/3DRenderInfo.h"
#include "common/ColorRamp.h"
#include "common/Messages.h"
#include "platform/TextInput.h"

namespace {

struct CForceExtremes
{
    // The ranges start inverted so that the first ordinary value becomes both minimum and maximum.
    // With no contacts they stay inverted and reach the store that way.
    float fMinFN = 65535.0f, fMaxFN = -65535.0f;
    float fMinFT = 65535.0f, fMaxFT = -65535.0f;
    float fMinF = 65535.0f, fMaxF = -65535.0f;

    static void Update(float v, float& lo, float& hi)
    {
        if (v > hi)
            hi = v;
        if (v < lo)
            lo = v;
    }
};

// ilist ia ib FN FT: five one-character tokens and their separators.
constexpr std::uint64_t kMinContactBytes = 9;

template <class TContact, class TList>
bool ReadList(CTokenReader& in, TList& list, CForceExtremes& ext)
{
    // A negative count must be refused here, since the cast to unsigned below would turn -1 into a
    // huge number.
    if (!in.ReadInt(list.m_itime) || !in.ReadInt(list.m_Nlist) || list.m_Nlist < 0)
        return false;
    // Caps the reservation by what the rest of the file could hold. With 90 bytes left, at most 90
    // / 9 + 1 = 11 contacts are reserved, however large the count in the header.
    const std::uint64_t fits = in.BytesLeft() / kMinContactBytes + 1;
    list.m_contacts.reserve(static_cast<std::size_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(list.m_Nlist), fits)));
    for (std::int32_t i = 0; i < list.m_Nlist; ++i) {
        // Read only to step over the token; its value is not kept.
        double ilist = 0.0;
        TContact c;
        if (!in.ReadDouble(ilist) || !in.ReadInt(c.m_ia) || !in.ReadInt(c.m_ib) ||
            !in.ReadFloat(c.m_FN) || !in.ReadFloat(c.m_FT))
            return false;
        // The squares are formed in double, where they cannot overflow as float squares could. FN
        // 3 and FT 4 give 5.
        c.m_F = static_cast<float>(std::sqrt(double(c.m_FN) * c.m_FN + double(c.m_FT) * c.m_FT));
        CForceExtremes::Update(c.m_FN, ext.fMinFN, ext.fMaxFN);
        CForceExtremes::Update(c.m_FT, ext.fMinFT, ext.fMaxFT);
        CForceExtremes::Update(c.m_F, ext.fMinF, ext.fMaxF);
        list.m_contacts.push_back(c);
    }
    return true;
}

void SetEnds(C2DForceInfo& c, const C2DBallInfo* a, const C2DBallInfo* b)
{
    if (b) {
        c.m_xb = b->m_fX;
        c.m_yb = b->m_fY;
    }
    if (a) {
        c.m_xa = a->m_fX;
        c.m_ya = a->m_fY;
    }
}

void SetEnds(C3DForceInfo& c, const C3DBallInfo* a, const C3DBallInfo* b)
{
    if (b) {
        c.m_xb = b->m_fX;
        c.m_yb = b->m_fY;
        c.m_zb = b->m_fZ;
    }
    if (a) {
        c.m_xa = a->m_fX;
        c.m_ya = a->m_fY;
        c.m_za = a->m_fZ;
    }
}

template <class TContact, class TList, class TInfo>
bool ReadForceFile(const std::string& path, TInfo& info, std::string_view tag,
                   const char* refusal, std::string& strMessage)
{
    CTokenReader in;
    std::string_view first;
    if (!in.Open(path) || !in.ReadWord(first) || first != tag) {
        strMessage = refusal;
        return false;
    }

    CForceExtremes ext;
    std::vector<std::unique_ptr<TList>> lists;
    while (!in.AtEnd()) {
        auto list = std::make_unique<TList>();
        // The ranges cover the lists that are kept, as for the particles.
        const CForceExtremes before = ext;
        // A list that breaks off may already have widened the ranges, so they are put back.
        // Earlier lists are kept and the read still succeeds.
        if (!ReadList<TContact>(in, *list, ext)) {
            ext = before;
            break;
        }
        lists.push_back(std::move(list));
    }
    in.Close();

    for (std::size_t k = 0; k < lists.size(); ++k) {
        // Without a matching step the contacts still get their colours below.
        const auto* step = k < info.m_arrSteps.size() ? info.m_arrSteps[k].get() : nullptr;
        for (TContact& c : lists[k]->m_contacts) {
            if (step)
                SetEnds(c, step->ParticleAt(c.m_ia), step->ParticleAt(c.m_ib));
            c.m_crFN = ForceRamp(c.m_FN, ext.fMinFN, ext.fMaxFN);
            c.m_crFT = ForceRamp(c.m_FT, ext.fMinFT, ext.fMaxFT);
            c.m_crF = ForceRamp(c.m_F, ext.fMinF, ext.fMaxF);
        }
    }

    info.m_arrForceSteps = std::move(lists);
    info.m_fMinFN = ext.fMinFN;
    info.m_fMaxFN = ext.fMaxFN;
    info.m_fMinFT = ext.fMinFT;
    info.m_fMaxFT = ext.fMaxFT;
    info.m_fMinF = ext.fMinF;
    info.m_fMaxF = ext.fMaxF;
    info.m_bForceLoaded = true;
    return true;
}

} // namespace

bool Read2DForceFile(const std::string& path, C2DRenderInfo& info, std::string& strMessage)
{
    return ReadForceFile<C2DForceInfo, C2DForceInfoList>(path, info, "2DF:", kMsgNot2DFile, strMessage);
}

bool Read3DForceFile(const std::string& path, C3DRenderInfo& info, std::string& strMessage)
{
    return ReadForceFile<C3DForceInfo, C3DForceInfoList>(path, info, "3DF:", kMsgNot3DFile, strMessage);
}
