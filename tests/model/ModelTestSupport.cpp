/*
 * Gives the model tests temporary files, wrappers around the animation readers, text dumps of a
 * store, consistency checks and a builder for texts that are to be cut short. Content goes through
 * TempDir::Write to a file, through Read2D or Read3D into a store, and from there to Dump or
 * ExpectConsistent. Global operator new and delete are replaced for the whole program, and
 * AllocationWatch switches the recording on and off through two shared atomics. FixtureBuilder
 * notes byte offsets while it appends lines, so that a test can ask how many shapes and steps lie
 * before a cut.
 */
#include "tests/model/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <new>
#include <sstream>

#include <unistd.h>

#include "anim2d/2DAnimationReader.h"
#include "anim3d/3DAnimationReader.h"
#include "common/Numeric.h"
#include "platform/TextInput.h"

// ---------------------------------------------------------------------------
// Allocation watch: operator new is replaced for the whole test program so a
// test can tell the largest single request made while it read a file.

namespace {
std::atomic<bool> g_watching{false};
std::atomic<std::size_t> g_largest{0};

// Serves both replaced forms of new. The size is recorded before malloc is called, so a request
// that fails counts too.
void* Allocate(std::size_t n)
{
    if (g_watching.load(std::memory_order_relaxed)) {
        std::size_t cur = g_largest.load(std::memory_order_relaxed);
        // A failed exchange loads the current value into cur, and the loop compares again. If the
        // stored value is 100 and n is 300 while another thread stores 200, the exchange fails,
        // cur becomes 200 and the next round stores 300; had the other thread stored 400, the loop
        // would end.
        while (n > cur && !g_largest.compare_exchange_weak(cur, n, std::memory_order_relaxed)) {
        }
    }
    // malloc(0) may return null, which would look like a failure, while operator new must return a
    // non-null pointer for size 0.
    if (void* p = std::malloc(n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
// Allocate takes its memory from malloc, so each form of delete must go to free; changing one side
// means changing the other.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace tftest {

AllocationWatch::AllocationWatch()
{
    // The old maximum is cleared before recording starts; the other way round, a request made in
    // between would be lost. Both values are global, so watches must not overlap: a second one
    // clears the first one's maximum, and its end stops the recording for both.
    g_largest.store(0);
    g_watching.store(true);
}

AllocationWatch::~AllocationWatch() { g_watching.store(false); }

// The largest single request in bytes, not a sum; it includes what the test itself allocates while
// the watch is on.
std::size_t AllocationWatch::Largest() const { return g_largest.load(); }

// ---------------------------------------------------------------------------

TempDir::TempDir()
{
    // mkdtemp overwrites the six X characters in place, which is why it gets the string's own
    // writable buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "tessaflux-model-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        ADD_FAILURE() << "cannot create a temporary folder from " << pattern;
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code form reports a failed removal through ec instead of throwing
    // filesystem_error, which must not leave a destructor.
    std::filesystem::remove_all(m_path, ec);
}

// Only builds the path, so it can also name files that do not exist. An absolute name would
// replace the folder altogether.
std::string TempDir::Path(const std::string& name) const { return (m_path / name).string(); }

std::string TempDir::Write(const std::string& name, std::string_view content) const
{
    const std::string path = Path(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Closing flushes the buffer and records a failure in the stream state, so the check has to
    // come after it to catch a write that failed late.
    out.close();
    if (!out)
        ADD_FAILURE() << "cannot write " << path;
    return path;
}

Read2DResult Read2D(const std::string& path)
{
    Read2DResult r;
    r.ok = Read2DAnimationFile(path, *r.info, r.scale, r.message);
    return r;
}

Read3DResult Read3D(const std::string& path)
{
    Read3DResult r;
    r.ok = Read3DAnimationFile(path, *r.info, r.message);
    return r;
}

// ---------------------------------------------------------------------------
// Dumps

namespace {

// Two overloads, so that a float is not widened first: 12345.678f is printed as 12345.678, while
// its exact value as a double is 12345.677734375.
std::string R(double v) { return FormatReal(v); }
std::string R(float v) { return FormatReal(v); }

std::string C(ColorRef c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(c));
    return buf;
}

template <class TShape> void DumpShape(std::ostringstream& o, const TShape& s)
{
    o << "  shape '" << s.m_strKind << "'";
    for (double p : s.m_arrParams)
        o << ' ' << R(p);
    o << '\n';
}

void DumpForce(std::ostringstream& o, const C2DForceInfo& c)
{
    o << "  contact " << c.m_ia << ' ' << c.m_ib << ' ' << R(c.m_FN) << ' ' << R(c.m_FT) << ' '
      << R(c.m_F) << ' ' << C(c.m_crFN) << ' ' << C(c.m_crFT) << ' ' << C(c.m_crF) << " b("
      << R(c.m_xb) << ' ' << R(c.m_yb) << ") a(" << R(c.m_xa) << ' ' << R(c.m_ya) << ")\n";
}

void DumpForce(std::ostringstream& o, const C3DForceInfo& c)
{
    o << "  contact " << c.m_ia << ' ' << c.m_ib << ' ' << R(c.m_FN) << ' ' << R(c.m_FT) << ' '
      << R(c.m_F) << ' ' << C(c.m_crFN) << ' ' << C(c.m_crFT) << ' ' << C(c.m_crF) << " b("
      << R(c.m_xb) << ' ' << R(c.m_yb) << ' ' << R(c.m_zb) << ") a(" << R(c.m_xa) << ' '
      << R(c.m_ya) << ' ' << R(c.m_za) << ")\n";
}

// The flag and the extremes are written even when no force file is loaded, so a reader that
// changed them on a refused file shows up in the dump.
template <class TInfo> void DumpForces(std::ostringstream& o, const TInfo& info)
{
    o << "forces loaded " << info.m_bForceLoaded << " FN " << R(info.m_fMinFN) << ' '
      << R(info.m_fMaxFN) << " FT " << R(info.m_fMinFT) << ' ' << R(info.m_fMaxFT) << " F "
      << R(info.m_fMinF) << ' ' << R(info.m_fMaxF) << '\n';
    for (const auto& list : info.m_arrForceSteps) {
        o << "list " << list->m_itime << ' ' << list->m_Nlist << '\n';
        for (const auto& c : list->m_contacts)
            DumpForce(o, c);
    }
}

} // namespace

std::string Dump(const C2DRenderInfo& info)
{
    std::ostringstream o;
    // A stream takes the global locale when it is created, and the integers here go straight
    // through <<; with digit grouping 12345 could come out as 12.345.
    o.imbue(std::locale::classic());
    o << "bounds " << info.m_nLeft << ' ' << info.m_nRight << ' ' << info.m_nTop << ' '
      << info.m_nBottom << '\n';
    o << "params " << R(info.m_fConcentration) << ' ' << R(info.m_fShearRate) << ' '
      << R(info.m_fRestitution) << ' ' << R(info.m_fFriction) << '\n';
    o << "ranges speed " << R(info.m_fSpeedMin) << ' ' << R(info.m_fSpeedMax) << " diameter "
      << R(info.m_fDiameterMin) << ' ' << R(info.m_fDiameterMax) << " part " << info.m_nPartMin
      << ' ' << info.m_nPartMax << '\n';
    for (const auto& s : info.m_arrStaticShapes)
        DumpShape(o, *s);
    for (const auto& step : info.m_arrSteps) {
        o << "step " << step->m_nTime << ' ' << step->m_nParticleCount << ' '
          << step->m_nDynamicShapeCount << '\n';
        for (const auto& s : step->m_arrDynamicShapes)
            DumpShape(o, *s);
        for (const C2DBallInfo& p : step->m_listParticles)
            o << "  p " << p.m_nIndex << ' ' << R(p.m_fX) << ' ' << R(p.m_fY) << ' ' << R(p.m_fU)
              << ' ' << R(p.m_fV) << ' ' << R(p.m_fSpeed) << ' ' << R(p.m_fDiameter) << ' '
              << R(p.m_fAngle) << ' ' << R(p.m_dPart) << ' ' << C(p.m_crDiameter) << ' '
              << C(p.m_crSpeed) << ' ' << C(p.m_crCoord) << ' ' << C(p.m_crX) << ' '
              << C(p.m_crY) << ' ' << C(p.m_crPart) << '\n';
    }
    DumpForces(o, info);
    return o.str();
}

std::string Dump(const C3DRenderInfo& info)
{
    std::ostringstream o;
    o.imbue(std::locale::classic());
    o << "domain " << R(info.m_dXmin) << ' ' << R(info.m_dXmax) << ' ' << R(info.m_dYmin) << ' '
      << R(info.m_dYmax) << ' ' << R(info.m_dZmin) << ' ' << R(info.m_dZmax) << '\n';
    o << "params " << R(info.m_fConcentration) << ' ' << R(info.m_fShearRate) << ' '
      << R(info.m_fRestitution) << ' ' << R(info.m_fFriction) << '\n';
    o << "ranges speed " << R(info.m_fSpeedMin) << ' ' << R(info.m_fSpeedMax) << " diameter "
      << R(info.m_fDiameterMin) << ' ' << R(info.m_fDiameterMax) << " part " << info.m_nPartMin
      << ' ' << info.m_nPartMax << '\n';
    for (const auto& s : info.m_arrStaticShapes)
        DumpShape(o, *s);
    for (const auto& step : info.m_arrSteps) {
        o << "step " << step->m_nTime << ' ' << step->m_nParticleCount << ' '
          << step->m_nDynamicShapeCount << '\n';
        for (const auto& s : step->m_arrDynamicShapes)
            DumpShape(o, *s);
        for (const C3DBallInfo& p : step->m_listParticles)
            o << "  p " << p.m_nIndex << ' ' << R(p.m_fX) << ' ' << R(p.m_fY) << ' ' << R(p.m_fZ)
              << ' ' << R(p.m_fU) << ' ' << R(p.m_fV) << ' ' << R(p.m_fW) << ' '
              << R(p.m_fSpeed) << ' ' << R(p.m_fDiameter) << ' ' << p.m_nPart << ' '
              << C(p.m_crDiameter) << ' ' << C(p.m_crSpeed) << ' ' << C(p.m_crCoord) << ' '
              << C(p.m_crX) << ' ' << C(p.m_crY) << ' ' << C(p.m_crZ) << ' '
              << C(p.m_crPart) << '\n';
    }
    DumpForces(o, info);
    return o.str();
}

// ---------------------------------------------------------------------------
// Consistency after any read

namespace {

// v within the pair, whichever way round the pair is (a negative scale turns
// the pixel range of the diameters round).
template <class T> void ExpectWithin(double v, T a, T b, const char* what, std::size_t step,
                                     std::size_t index)
{
    // A NaN fails every comparison, so it would be reported as outside any range.
    if (std::isnan(v))
        return;
    // For the pair -40 and -80 this gives lo = -80 and hi = -40, so -60 is inside.
    const double lo = std::min<double>(a, b);
    const double hi = std::max<double>(a, b);
    EXPECT_TRUE(lo <= v && v <= hi)
        << what << ' ' << v << " outside " << a << " .. " << b << " (step " << step
        << ", particle " << index << ')';
}

template <class TList> void ExpectForcesConsistent(const TList& lists, float minFN, float maxFN,
                                                   float minFT, float maxFT, float minF, float maxF)
{
    for (std::size_t k = 0; k < lists.size(); ++k) {
        const auto& list = *lists[k];
        // A negative count turns into a huge unsigned value in the cast and so fails here as well.
        EXPECT_EQ(list.m_contacts.size(), static_cast<std::size_t>(list.m_Nlist)) << "list " << k;
        for (std::size_t i = 0; i < list.m_contacts.size(); ++i) {
            const auto& c = list.m_contacts[i];
            ExpectWithin(c.m_FN, minFN, maxFN, "FN", k, i + 1);
            ExpectWithin(c.m_FT, minFT, maxFT, "FT", k, i + 1);
            ExpectWithin(c.m_F, minF, maxF, "F", k, i + 1);
        }
    }
}

} // namespace

// ASSERT leaves only this function, so the calling test goes on after a fatal failure unless it
// checks for one.
void ExpectConsistent(const C2DRenderInfo& info)
{
    for (std::size_t k = 0; k < info.m_arrSteps.size(); ++k) {
        const C2DBallInfoList& step = *info.m_arrSteps[k];
        ASSERT_GE(step.m_nParticleCount, 0);
        ASSERT_EQ(step.m_listParticles.size(), static_cast<std::size_t>(step.m_nParticleCount))
            << "step " << k;
        EXPECT_EQ(step.m_arrDynamicShapes.size(),
                  static_cast<std::size_t>(step.m_nDynamicShapeCount))
            << "step " << k;
        for (std::size_t i = 0; i < step.m_listParticles.size(); ++i) {
            const C2DBallInfo& p = step.m_listParticles[i];
            EXPECT_EQ(p.m_nIndex, static_cast<std::int32_t>(i + 1)) << "step " << k;
            ExpectWithin(p.m_fSpeed, info.m_fSpeedMin, info.m_fSpeedMax, "speed", k, i + 1);
            ExpectWithin(p.m_fDiameter, info.m_fDiameterMin, info.m_fDiameterMax, "diameter", k,
                         i + 1);
            // NaN is tested here because the check inside ExpectWithin would come only after the
            // value had been turned into an integer.
            if (!std::isnan(p.m_dPart))
                ExpectWithin(TruncToInt(p.m_dPart), info.m_nPartMin, info.m_nPartMax, "type", k,
                             i + 1);
        }
    }
    if (info.m_bForceLoaded)
        ExpectForcesConsistent(info.m_arrForceSteps, info.m_fMinFN, info.m_fMaxFN, info.m_fMinFT,
                               info.m_fMaxFT, info.m_fMinF, info.m_fMaxF);
}

// Works as for 2D, except that the type is already an integer here. A stored 0 skips the range
// check, whether it came from a NaN or from a real type 0.
void ExpectConsistent(const C3DRenderInfo& info)
{
    for (std::size_t k = 0; k < info.m_arrSteps.size(); ++k) {
        const C3DBallInfoList& step = *info.m_arrSteps[k];
        ASSERT_GE(step.m_nParticleCount, 0);
        ASSERT_EQ(step.m_listParticles.size(), static_cast<std::size_t>(step.m_nParticleCount))
            << "step " << k;
        EXPECT_EQ(step.m_arrDynamicShapes.size(),
                  static_cast<std::size_t>(step.m_nDynamicShapeCount))
            << "step " << k;
        for (std::size_t i = 0; i < step.m_listParticles.size(); ++i) {
            const C3DBallInfo& p = step.m_listParticles[i];
            EXPECT_EQ(p.m_nIndex, static_cast<std::int32_t>(i + 1)) << "step " << k;
            ExpectWithin(p.m_fSpeed, info.m_fSpeedMin, info.m_fSpeedMax, "speed", k, i + 1);
            ExpectWithin(p.m_fDiameter, info.m_fDiameterMin, info.m_fDiameterMax, "diameter", k,
                         i + 1);
            // A NaN type is stored as 0 and takes no part in the ranges.
            if (p.m_nPart != 0)
                ExpectWithin(p.m_nPart, info.m_nPartMin, info.m_nPartMax, "type", k, i + 1);
        }
    }
    if (info.m_bForceLoaded)
        ExpectForcesConsistent(info.m_arrForceSteps, info.m_fMinFN, info.m_fMaxFN, info.m_fMinFT,
                               info.m_fMaxFT, info.m_fMinF, info.m_fMaxF);
}

// ---------------------------------------------------------------------------

std::size_t FixtureBuilder::Append(std::string_view text)
{
    // The returned offset is the end of the text without its line end: 2DA: appended to an empty
    // text returns 4 and leaves 5 characters.
    m_text.append(text);
    const std::size_t end = m_text.size();
    m_text.push_back('\n');
    return end;
}

FixtureBuilder& FixtureBuilder::Line(std::string_view text)
{
    Append(text);
    return *this;
}

FixtureBuilder& FixtureBuilder::TagLine(std::string_view text)
{
    m_tagEnd = Append(text);
    return *this;
}

FixtureBuilder& FixtureBuilder::StaticEnd(std::string_view text)
{
    const std::size_t start = m_text.size();
    const std::size_t kind = text.find(' ') + 1;
    m_kindWords.emplace_back(start + kind, start + text.find(' ', kind));
    m_staticEnds.push_back(Append(text));
    return *this;
}

FixtureBuilder& FixtureBuilder::StepEnd(std::string_view text)
{
    m_stepEnds.push_back(Append(text));
    return *this;
}

// Entry i of m_staticEnds and of m_kindWords belongs to the same shape. A shape counts when its
// whole line lies before the cut or when the cut falls strictly inside its kind word: with (22,
// 26) and a line that ends later, cuts 23 to 25 count, while 22 and 26 do not.
std::size_t FixtureBuilder::StaticsBefore(std::size_t cut) const
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < m_staticEnds.size(); ++i)
        if (m_staticEnds[i] <= cut || (m_kindWords[i].first < cut && cut < m_kindWords[i].second))
            ++n;
    return n;
}

// A step counts once the text given to StepEnd is complete, even without its line end: with an end
// at 40, a cut at 40 counts and one at 39 does not.
std::size_t FixtureBuilder::StepsBefore(std::size_t cut) const
{
    return static_cast<std::size_t>(
        std::count_if(m_stepEnds.begin(), m_stepEnds.end(), [cut](std::size_t e) { return e <= cut; }));
}

} // namespace tftest
