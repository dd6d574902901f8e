/*
 * Measures a loaded C3DRenderInfo in two independent ways without changing it. StoreBytes walks
 * the steps, shapes and force lists and adds an estimated heap block for each allocation, working
 * from capacities. StoreDigest walks the same data in a fixed order and feeds the raw bytes of the
 * values to a CDigest. Two stores with equal contents therefore give equal digests even when their
 * byte counts differ through spare capacity.
 */
#include "bench/StoreMeasure.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "anim3d/3DRenderInfo.h"

namespace {

constexpr std::uint64_t kPage = 4096;
// Blocks this large come straight from the system in whole pages.
constexpr std::uint64_t kLargeBlock = 128 * 1024;

// Small requests gain an 8-byte header and round up to 16, with a minimum of 32: 100 bytes become
// 112, and 1 byte becomes 32. At 131072 bytes the page rule takes over and gives 33 pages, 135168
// bytes. Zero means nothing was allocated.
std::uint64_t HeapBlock(std::uint64_t n)
{
    if (n == 0)
        return 0;
    if (n >= kLargeBlock)
        return (n + 16 + kPage - 1) / kPage * kPage;
    const std::uint64_t b = (n + 8 + 15) / 16 * 16;
    return b < 32 ? 32 : b;
}

template <class T> std::uint64_t VectorBlock(const std::vector<T>& v)
{
    return HeapBlock(static_cast<std::uint64_t>(v.capacity()) * sizeof(T));
}

// The data pointer shows where the characters live: inside the object they are already part of its
// sizeof. Otherwise the block holds the capacity plus the terminating null.
std::uint64_t StringBlock(const std::string& s)
{
    const char* p = s.data();
    const char* self = reinterpret_cast<const char*>(&s);
    if (p >= self && p < self + sizeof s)
        return 0;  // short string kept inside the object
    return HeapBlock(s.capacity() + 1);
}

// Counts the pointer array, then for every shape its own object, parameter array and kind string.
std::uint64_t ShapesBytes(const std::vector<std::unique_ptr<C3DShape>>& shapes)
{
    std::uint64_t n = VectorBlock(shapes);
    for (const auto& s : shapes)
        n += HeapBlock(sizeof(C3DShape)) + VectorBlock(s->m_arrParams) + StringBlock(s->m_strKind);
    return n;
}

// Word-at-a-time mixing; not cryptographic, only good at telling stores apart.
class CDigest
{
public:
    void Bytes(const void* data, std::size_t n)
    {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        while (n >= 8) {
            // Copying through memcpy lets the data start at any alignment.
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            Word(w);
            p += 8;
            n -= 8;
        }
        std::uint64_t tail = 0;
        if (n > 0)  // an empty array may have no data pointer at all
            std::memcpy(&tail, p, n);
        // Fewer than 8 bytes remain here, so on a little-endian machine the top byte of the tail
        // is free for their number. Three bytes and the same three followed by a zero thus give
        // different words. The word is mixed in even when nothing remains, so an empty array
        // counts too.
        Word(tail ^ (std::uint64_t{n} << 56));
    }
    // Hashes the object representation, so T must have no padding, and 0.0 and -0.0 count as
    // different.
    template <class T> void Value(const T& v) { Bytes(&v, sizeof v); }
    void Word(std::uint64_t w)
    {
        // The new word is combined with shifts of the current state, which makes the result depend
        // on the order of the words.
        m_h ^= w + 0x9E3779B97F4A7C15ull + (m_h << 6) + (m_h >> 2);
        m_h *= 0xFF51AFD7ED558CCDull;
        m_h ^= m_h >> 32;
    }
    std::uint64_t Result() const { return m_h; }

private:
    std::uint64_t m_h = 0xCBF29CE484222325ull;
};

// Sizes go in ahead of the contents, so the boundaries between shapes and arrays are part of the
// digest.
void DigestShapes(CDigest& d, const std::vector<std::unique_ptr<C3DShape>>& shapes)
{
    d.Value(shapes.size());
    for (const auto& s : shapes) {
        d.Value(s->m_arrParams.size());
        d.Bytes(s->m_arrParams.data(), s->m_arrParams.size() * sizeof(double));
        d.Value(s->m_strKind.size());
        d.Bytes(s->m_strKind.data(), s->m_strKind.size());
    }
}

} // namespace

std::uint64_t StoreBytes(const C3DRenderInfo& info)
{
    // This sizeof already includes the vector objects held as members; only the blocks they own
    // are added below.
    std::uint64_t n = sizeof(C3DRenderInfo);
    n += VectorBlock(info.m_arrSteps);
    for (const auto& step : info.m_arrSteps) {
        n += HeapBlock(sizeof(C3DBallInfoList));
        n += VectorBlock(step->m_listParticles);
        n += ShapesBytes(step->m_arrDynamicShapes);
    }
    n += ShapesBytes(info.m_arrStaticShapes);
    n += VectorBlock(info.m_arrForceSteps);
    for (const auto& list : info.m_arrForceSteps)
        n += HeapBlock(sizeof(C3DForceInfoList)) + VectorBlock(list->m_contacts);
    return n;
}

std::uint64_t StoreDigest(const C3DRenderInfo& info)
{
    // Padding bytes have no defined value and could make equal records hash differently. A field
    // added to either record means updating these sizes, 68 and 56 bytes.
    static_assert(sizeof(C3DBallInfo) == 17 * 4 && sizeof(C3DForceInfo) == 14 * 4,
                  "records are hashed as raw bytes and must hold no padding");
    CDigest d;
    d.Value(info.m_dXmin);
    d.Value(info.m_dXmax);
    d.Value(info.m_dYmin);
    d.Value(info.m_dYmax);
    d.Value(info.m_dZmin);
    d.Value(info.m_dZmax);
    d.Value(info.m_fConcentration);
    d.Value(info.m_fShearRate);
    d.Value(info.m_fRestitution);
    d.Value(info.m_fFriction);
    d.Value(info.m_fSpeedMin);
    d.Value(info.m_fSpeedMax);
    d.Value(info.m_fDiameterMin);
    d.Value(info.m_fDiameterMax);
    d.Value(info.m_nPartMin);
    d.Value(info.m_nPartMax);
    DigestShapes(d, info.m_arrStaticShapes);
    d.Value(info.m_arrSteps.size());
    // Only what the pointers lead to is hashed, since addresses differ from one load to the next.
    // The declared particle count and the actual number of records go in separately.
    for (const auto& step : info.m_arrSteps) {
        d.Value(step->m_nTime);
        d.Value(step->m_nParticleCount);
        d.Value(step->m_nDynamicShapeCount);
        DigestShapes(d, step->m_arrDynamicShapes);
        d.Value(step->m_listParticles.size());
        d.Bytes(step->m_listParticles.data(), step->m_listParticles.size() * sizeof(C3DBallInfo));
    }
    d.Value(info.m_bForceLoaded);
    d.Value(info.m_fMinFN);
    d.Value(info.m_fMaxFN);
    d.Value(info.m_fMinFT);
    d.Value(info.m_fMaxFT);
    d.Value(info.m_fMinF);
    d.Value(info.m_fMaxF);
    d.Value(info.m_arrForceSteps.size());
    for (const auto& list : info.m_arrForceSteps) {
        d.Value(list->m_itime);
        d.Value(list->m_Nlist);
        d.Value(list->m_contacts.size());
        d.Bytes(list->m_contacts.data(), list->m_contacts.size() * sizeof(C3DForceInfo));
    }
    return d.Result();
}
