// Input no simulation writes: huge and negative counts, non-finite and
// out-of-range numbers, degenerate domains, binary garbage and very long
// tokens. Nothing may crash or overflow (these also run under the address
// and undefined-behaviour sanitizers), memory stays bounded by the file, and
// what the store then holds is checked exactly where the rules decide it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "app/FileKind.h"
#include "common/Color.h"
#include "forces/ForceReader.h"
#include "tests/model/ModelTestSupport.h"

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The header stops short of the static boundary count, so a test appends that line itself, "0\n"
// for none. Domain 10 by 5 gives scale 80, which makes the picture 800 by 400 pixels.
const std::string kHead2D = "2DA:\n0 10 0 5\n0.6 0.01 0.9 0.5\n";
const std::string kHead3D = "3DA:\n0 10 0 10 0 10\n0.5 0.1 0.8 0.3\n";
// A step line holds the step number, the particle count and the dynamic boundary count. A 2D
// particle line is nine values: index, x, y, diameter, angle, two velocity components, one more
// value and the type. In 3D it is fifteen values, with the type again last.
const std::string kStep2D = "1 1 0\n1 1 1 0.5 0 1 0 0 1\n";
const std::string kStep3D = "1 1 0\n1 1 1 1 0.5 1 0 0 0 0 0 0 0 0 1\n";
// One force list: a step number and a contact count, then per contact a leading real, two particle
// indices and the force values. Here particle 1 touches itself with FN 2 and FT 3, so the list
// also fits a store of one particle.
const std::string kList = "1 1\n1 1 1 2 3\n";

// Largest single allocation a reader may make on these small files: its
// read buffer (about 1 MiB) and little more.
constexpr std::size_t kAllocationBound = 4 * kMiB;

// Fixture that turns a text into a file and reads it back through the real readers. In these tests
// ok answers only whether the tag was accepted: a file that breaks off later still gives ok, and
// the store then holds the complete records before the break. That is why the tests assert ok
// first and then count steps.
class BadInput : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture per test, so files do not carry over between tests. Within
    // one test a helper reuses the same file name, so the latest text replaces the earlier one.
    tftest::TempDir dir;

    tftest::Read2DResult Read2DText(const std::string& text, std::size_t* largest = nullptr)
    {
        const std::string path = dir.Write("anim2d.dat", text);
        // Started after the file is written, so the test's own large strings and the writing of
        // them do not count towards the reader's largest allocation.
        tftest::AllocationWatch watch;
        auto r = tftest::Read2D(path);
        if (largest)
            *largest = watch.Largest();
        return r;
    }
    tftest::Read3DResult Read3DText(const std::string& text, std::size_t* largest = nullptr)
    {
        const std::string path = dir.Write("anim3d.dat", text);
        tftest::AllocationWatch watch;
        auto r = tftest::Read3D(path);
        if (largest)
            *largest = watch.Largest();
        return r;
    }
    // Reads the force text into a store holding one step of two particles.
    tftest::Read2DResult Forces2D(const std::string& text, bool& ok, std::size_t* largest = nullptr)
    {
        // Contacts refer to particles by index, so the store needs particles 1 and 2 before the
        // force file is read. This rewrites anim2d.dat, so a test that still needs its own
        // anim2d.dat must use it before calling this helper.
        auto anim = Read2DText(kHead2D + "0\n1 2 0\n1 1 1 0.5 0 1 0 0 1\n2 2 2 0.5 0 1 0 0 1\n");
        EXPECT_TRUE(anim.ok);
        const std::string path = dir.Write("force2d.dat", text);
        std::string message;
        // The animation has been read by now, so only the force reader is measured.
        tftest::AllocationWatch watch;
        ok = Read2DForceFile(path, *anim.info, message);
        if (largest)
            *largest = watch.Largest();
        // The result is returned even when the force file was refused. The caller learns that from
        // ok, because anim.ok speaks of the animation alone.
        return anim;
    }
    tftest::Read3DResult Forces3D(const std::string& text, bool& ok)
    {
        // This store holds a single particle, so a contact that should resolve has to use index 1
        // on both sides.
        auto anim = Read3DText(kHead3D + "0\n" + kStep3D);
        EXPECT_TRUE(anim.ok);
        std::string message;
        ok = Read3DForceFile(dir.Write("force3d.dat", text), *anim.info, message);
        return anim;
    }
};

} // namespace

// ---------------------------------------------------------------------------
// Counts

TEST_F(BadInput, HugeCountsHoldOnlyWhatWasRead)
{
    // Three records follow a count of two thousand million. Space reserved from the count would be
    // about 2 GB even at one byte per record, far beyond the 4 MiB bound, so storage has to grow
    // with the records actually read.
    const std::string three2D = "1 1 1 0.5 0 1 0 0 1\n2 2 2 0.5 0 1 0 0 1\n3 3 3 0.5 0 1 0 0 1\n";
    const std::string lines = "1 line 0 0 1 1\n2 line 1 1 2 2\n3 line 2 2 3 3\n";
    {
        SCOPED_TRACE("2D particle count of 2,000,000,000");
        std::size_t largest = 0;
        // The first step is complete. The second promises more particles than the file holds, so
        // it is dropped whole and its three good particles go with it.
        const auto r = Read2DText(kHead2D + "0\n" + kStep2D + "2 2000000000 0\n" + three2D, &largest);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.info->m_arrSteps.size(), 1u);
        EXPECT_LT(largest, kAllocationBound);
    }
    {
        SCOPED_TRACE("2D static boundary count of 2,000,000,000");
        std::size_t largest = 0;
        // Static shapes are kept one by one, unlike the particles of an unfinished step, so the
        // three that were read stay. The list runs to the end of the file, so no step follows.
        const auto r = Read2DText(kHead2D + "2000000000\n" + lines, &largest);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.info->m_arrStaticShapes.size(), 3u);
        // The capacity is checked as well as the size, because a reserve taken from the count
        // would leave the size at 3 and show only here.
        EXPECT_LE(r.info->m_arrStaticShapes.capacity(), 64u);
        EXPECT_TRUE(r.info->m_arrSteps.empty());
        EXPECT_LT(largest, kAllocationBound);
    }
    {
        SCOPED_TRACE("2D dynamic boundary count of 2,000,000,000");
        std::size_t largest = 0;
        // The dynamic boundary records come before the particles of their step. The three shapes
        // are used up by the count, the particle is never reached and the second step is not
        // stored.
        const auto r = Read2DText(kHead2D + "0\n" + kStep2D + "2 1 2000000000\n" + lines, &largest);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.info->m_arrSteps.size(), 1u);
        EXPECT_LT(largest, kAllocationBound);
    }
    {
        SCOPED_TRACE("3D particle and static boundary counts of 2,000,000,000");
        std::size_t largest = 0;
        const auto r = Read3DText(kHead3D + "2000000000\n1 line 0 0 0 1 1 1\n2 circle 1 2 3 4 5 6 7\n",
                                  &largest);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.info->m_arrStaticShapes.size(), 2u);
        EXPECT_LE(r.info->m_arrStaticShapes.capacity(), 64u);
        EXPECT_LT(largest, kAllocationBound);
        const auto s = Read3DText(kHead3D + "0\n" + kStep3D + "2 2000000000 0\n" +
                                      "1 1 1 1 0.5 1 0 0 0 0 0 0 0 0 1\n2 2 2 2 0.5 1 0 0 0 0 0 0 0 0 1\n",
                                  &largest);
        ASSERT_TRUE(s.ok);
        EXPECT_EQ(s.info->m_arrSteps.size(), 1u);
        EXPECT_LT(largest, kAllocationBound);
    }
    {
        SCOPED_TRACE("contact count of 2,000,000,000");
        bool ok = false;
        std::size_t largest = 0;
        const auto r = Forces2D("2DF:\n" + kList + "2 2000000000\n1 1 2 3 4\n2 2 1 3 4\n", ok, &largest);
        ASSERT_TRUE(ok);
        EXPECT_EQ(r.info->m_arrForceSteps.size(), 1u);
        EXPECT_LT(largest, kAllocationBound);
    }
}

// A negative count cannot be met by any number of records: the record that
// carries it is incomplete, so reading stops there.
TEST_F(BadInput, NegativeCountsStopReading)
{
    struct Case { const char* name; std::string text; std::size_t steps, statics; };
    // Good records follow the bad count on purpose. If -1 were taken as "no records", the first
    // case would give three steps (the good one, an empty one and the one after it) instead of
    // one. The smallest 32-bit value is included because it has no positive counterpart: negating
    // it overflows.
    const Case cases2D[] = {
        {"particle count -1", kHead2D + "0\n" + kStep2D + "2 -1 0\n" + kStep2D, 1, 0},
        {"dynamic count -5", kHead2D + "0\n" + kStep2D + "2 0 -5\n" + kStep2D, 1, 0},
        {"smallest count", kHead2D + "0\n" + kStep2D + "2 -2147483648 0\n" + kStep2D, 1, 0},
        {"static count -1", kHead2D + "-1\n1 line 0 0 1 1\n" + kStep2D, 0, 0},
    };
    for (const Case& c : cases2D) {
        SCOPED_TRACE(c.name);
        const auto r = Read2DText(c.text);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.info->m_arrSteps.size(), c.steps);
        EXPECT_EQ(r.info->m_arrStaticShapes.size(), c.statics);
    }
    const auto r3 = Read3DText(kHead3D + "0\n" + kStep3D + "2 -3 0\n" + kStep3D);
    ASSERT_TRUE(r3.ok);
    EXPECT_EQ(r3.info->m_arrSteps.size(), 1u);
    const auto s3 = Read3DText(kHead3D + "-2\n" + kStep3D);
    ASSERT_TRUE(s3.ok);
    EXPECT_TRUE(s3.info->m_arrSteps.empty());
    bool ok = false;
    const auto f = Forces2D("2DF:\n" + kList + "2 -1\n" + kList, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(f.info->m_arrForceSteps.size(), 1u);
}

// ---------------------------------------------------------------------------
// Numbers

// A particle line with one value replaced, read next to an ordinary particle
// (d 0.5, speed 1, type 1) at scale 80.
TEST_F(BadInput, NonFiniteParticleValues2D)
{
    // The ranges are those of the whole file, the ordinary particle included; the three colours
    // belong to the odd particle alone.
    struct Case
    {
        const char* name;
        std::string line;
        float speedMin, speedMax;
        std::int32_t partMin, partMax;
        ColorRef crSpeed, crPart, crX;  // of the odd particle
    };
    const ColorRef green = RGB(0, 255, 0), blue = RGB(0, 0, 255);
    const ColorRef white = RGB(255, 255, 255);
    // 40 * 255 / 800 is 12.75, which truncates to 12.
    const ColorRef grey12 = RGB(12, 12, 12);  // x = 0.5: 40 of 800 pixels
    // A NaN changes no extreme, so the range stays 1 to 1, and an empty range is green whatever
    // the value. An infinite speed widens the range to infinity; its own level is then inf / inf,
    // a NaN, and green again. A type is stored as a 32-bit integer, so an infinite one saturates
    // and lands on the end of its range: red at the top, blue at the bottom. An infinite x
    // saturates its level, whose low byte is 255, hence white.
    const Case cases[] = {
        {"x nan", "2 nan 1 0.5 0 1 0 0 1", 1, 1, 1, 1, green, green, RGB(0, 0, 0)},
        {"x inf", "2 inf 1 0.5 0 1 0 0 1", 1, 1, 1, 1, green, green, white},
        {"speed inf", "2 0.5 1 0.5 0 inf 0 0 1", 1, kInf, 1, 1, green, green, grey12},
        {"speed nan", "2 0.5 1 0.5 0 nan 0 0 1", 1, 1, 1, 1, green, green, grey12},
        {"type nan", "2 0.5 1 0.5 0 1 0 0 nan", 1, 1, 1, 1, green, green, grey12},
        {"type inf", "2 0.5 1 0.5 0 1 0 0 inf", 1, 1, 1, kIntMax, green, RGB(255, 0, 0), grey12},
        {"type -inf", "2 0.5 1 0.5 0 1 0 0 -inf", 1, 1, kIntMin, 1, green, blue, grey12},
        {"type 1e30", "2 0.5 1 0.5 0 1 0 0 1e30", 1, 1, 1, kIntMax, green, RGB(255, 0, 0), grey12},
        {"type -1e30", "2 0.5 1 0.5 0 1 0 0 -1e30", 1, 1, kIntMin, 1, green, blue, grey12},
        {"type 1e39 (beyond float)", "2 0.5 1 0.5 0 1 0 0 1e39", 1, 1, 1, kIntMax, green,
         RGB(255, 0, 0), grey12},
        {"diameter nan", "2 0.5 1 nan 0 1 0 0 1", 1, 1, 1, 1, green, green, grey12},
        {"angle nan", "2 0.5 1 0.5 nan 1 0 0 1", 1, 1, 1, 1, green, green, grey12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ordinary particle comes first, so the odd one is ps[1] below.
        const auto r = Read2DText(kHead2D + "0\n1 2 0\n1 1 1 0.5 0 1 0 0 1\n" + c.line + "\n");
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.info->m_arrSteps.size(), 1u);
        const auto& ps = r.info->m_arrSteps[0]->m_listParticles;
        ASSERT_EQ(ps.size(), 2u);
        tftest::ExpectConsistent(*r.info);
        EXPECT_EQ(r.info->m_fSpeedMin, c.speedMin);
        EXPECT_EQ(r.info->m_fSpeedMax, c.speedMax);
        EXPECT_EQ(r.info->m_nPartMin, c.partMin);
        EXPECT_EQ(r.info->m_nPartMax, c.partMax);
        EXPECT_EQ(ps[1].m_crSpeed, c.crSpeed);
        EXPECT_EQ(ps[1].m_crPart, c.crPart);
        EXPECT_EQ(ps[1].m_crX, c.crX);
    }
}

TEST_F(BadInput, NonFiniteAndOutOfRangeTypes3D)
{
    struct Case { const char* type; std::int32_t part, partMin, partMax; };
    // A type is read as a real and truncated towards zero, so -2.9 becomes -2, and values beyond
    // 32 bits saturate. NaN is stored as 0, yet that 0 does not pull the minimum down from 1.
    const Case cases[] = {
        {"nan", 0, 1, 1},
        {"inf", kIntMax, 1, kIntMax},
        {"-inf", kIntMin, kIntMin, 1},
        {"1e10", kIntMax, 1, kIntMax},
        {"-1e10", kIntMin, kIntMin, 1},
        {"1e39", kIntMax, 1, kIntMax},
        {"-2.9", -2, -2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto r = Read3DText(kHead3D + "0\n1 2 0\n1 1 1 1 0.5 1 0 0 0 0 0 0 0 0 1\n" +
                                  "2 1 1 1 0.5 1 0 0 0 0 0 0 0 0 " + c.type + "\n");
        ASSERT_TRUE(r.ok);
        const auto& ps = r.info->m_arrSteps.at(0)->m_listParticles;
        ASSERT_EQ(ps.size(), 2u);
        EXPECT_EQ(ps[1].m_nPart, c.part);
        EXPECT_EQ(r.info->m_nPartMin, c.partMin);
        EXPECT_EQ(r.info->m_nPartMax, c.partMax);
        tftest::ExpectConsistent(*r.info);
    }
}

TEST_F(BadInput, NonFiniteDomains)
{
    // 2D: a NaN edge truncates to pixel 0; infinite edges saturate. Where no
    // finite non-zero scale comes out, file units are kept as pixels.
    struct Case { const char* domain; double scale; int left, right, top, bottom; };
    // A scale of 130 is 650 over the height 5. With an infinite width 800 / inf is 0, and with a
    // NaN height the quotient is NaN; neither is usable, so the scale falls back to 1 and the
    // edges are the file's own numbers, for example 0, 10, 0, 0 in the last row.
    const Case cases[] = {
        {"nan 10 0 5", 130, 0, 1300, 0, 650},
        {"0 inf 0 5", 1, 0, kIntMax, 0, 5},
        {"-inf inf 0 5", 1, kIntMin, kIntMax, 0, 5},
        {"0 10 nan nan", 1, 0, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.domain);
        // The second step places its particle at -3, -3, outside the finite domains, so colouring
        // also has to cope with coordinates below the low edge. Both steps must be stored.
        const auto r = Read2DText("2DA:\n" + std::string(c.domain) + "\n0.6 0.01 0.9 0.5\n0\n" +
                                  kStep2D + "2 1 0\n1 -3 -3 0.5 0 1 0 0 1\n");
        ASSERT_TRUE(r.ok);
        EXPECT_DOUBLE_EQ(r.scale, c.scale);
        EXPECT_EQ(r.info->m_nLeft, c.left);
        EXPECT_EQ(r.info->m_nRight, c.right);
        EXPECT_EQ(r.info->m_nTop, c.top);
        EXPECT_EQ(r.info->m_nBottom, c.bottom);
        EXPECT_EQ(r.info->m_arrSteps.size(), 2u);
        tftest::ExpectConsistent(*r.info);
    }
    // 3D: the domain is kept as read; a level over a NaN or infinite extent is 0.
    const auto r = Read3DText("3DA:\nnan 10 0 inf -inf inf\n0.5 0.1 0.8 0.3\n0\n" + kStep3D);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(std::isnan(r.info->m_dXmin));
    EXPECT_EQ(r.info->m_dYmax, std::numeric_limits<double>::infinity());
    const C3DBallInfo& p = r.info->m_arrSteps.at(0)->m_listParticles.at(0);
    EXPECT_EQ(p.m_crCoord, RGB(0, 0, 0));
}

// Zero or negative extents: the scale follows its rule (with file units kept
// as pixels when it has no finite non-zero value); reading and colouring go on.
TEST_F(BadInput, DegenerateDomains2D)
{
    struct Case { const char* domain; double scale; int left, right, top, bottom; };
    // The expected scales fit one rule: 800 over the width when width / height exceeds 800 / 650,
    // otherwise 650 over the height. For "10 0 0 5" the ratio is -2, so the height decides and the
    // scale is 130. For "10 0 5 0" both extents are negative, the ratio is 2 and the scale is 800
    // / -10 = -80, which puts the left edge at 10 * -80 = -800. With all zeros no quotient is
    // usable and the scale is 1.
    const Case cases[] = {
        {"0 0 0 0", 1, 0, 0, 0, 0},
        {"0 0 0 5", 130, 0, 0, 0, 650},
        {"0 10 0 0", 80, 0, 800, 0, 0},
        {"10 0 0 5", 130, 1300, 0, 0, 650},
        {"0 10 5 0", -130, 0, -1300, -650, 0},
        {"10 0 5 0", -80, -800, 0, -400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.domain);
        const auto r = Read2DText("2DA:\n" + std::string(c.domain) + "\n0.6 0.01 0.9 0.5\n0\n" +
                                  "1 2 0\n1 1 1 0.5 0 1 0 0 1\n2 2 2 1.0 0 2 0 0 2\n");
        ASSERT_TRUE(r.ok);
        EXPECT_DOUBLE_EQ(r.scale, c.scale);
        EXPECT_EQ(r.info->m_nLeft, c.left);
        EXPECT_EQ(r.info->m_nRight, c.right);
        EXPECT_EQ(r.info->m_nTop, c.top);
        EXPECT_EQ(r.info->m_nBottom, c.bottom);
        ASSERT_EQ(r.info->m_arrSteps.size(), 1u);
        tftest::ExpectConsistent(*r.info);
        const auto& ps = r.info->m_arrSteps[0]->m_listParticles;
        // The second particle lies at 2, 2, away from the collapsed edges, so level 0 comes from
        // the missing extent and not from its position.
        if (c.left == c.right) {
            EXPECT_EQ(ps[1].m_crX, RGB(0, 0, 0)) << "no width: level 0";
        }
        if (c.top == c.bottom) {
            EXPECT_EQ(ps[1].m_crY, RGB(0, 0, 0)) << "no height: level 0";
        }
    }
}

TEST_F(BadInput, NumbersTooLargeForTheirType)
{
    struct Case { const char* name; std::string text; std::size_t steps; };
    // An integer that does not fit is refused, not wrapped. 4294967297 is 2^32 + 1 and would turn
    // into a static count of 1 if it were cut to 32 bits. The last row is the counterpart:
    // 2147483647 still fits, and a step with no particles and no boundaries is complete, so it
    // counts.
    const Case cases[] = {
        {"itime beyond 32 bits", kHead2D + "0\n" + kStep2D + "2147483648 0 0\n" + kStep2D, 1},
        {"count beyond 32 bits", kHead2D + "0\n" + kStep2D + "2 99999999999 0\n" + kStep2D, 1},
        {"negative itime beyond 32 bits", kHead2D + "0\n" + kStep2D + "-2147483649 0 0\n", 1},
        {"static count beyond 32 bits", kHead2D + "4294967297\n" + kStep2D, 0},
        {"largest itime", kHead2D + "0\n" + kStep2D + "2147483647 0 0\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = Read2DText(c.text);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.info->m_arrSteps.size(), c.steps);
    }
    // Reals beyond float range become infinite, tiny ones zero.
    const auto r = Read2DText(kHead2D + "0\n1 1 0\n1 1e39 -1e39 0.5 0 1e-50 -1e-60 0 1\n");
    ASSERT_TRUE(r.ok);
    const C2DBallInfo& p = r.info->m_arrSteps.at(0)->m_listParticles.at(0);
    EXPECT_EQ(p.m_fX, kInf);
    EXPECT_EQ(p.m_fY, -kInf);
    EXPECT_EQ(p.m_fU, 0.0f);
    EXPECT_EQ(p.m_fV, 0.0f);
    EXPECT_EQ(p.m_fSpeed, 0.0f);
    // A 3D domain value is a 64-bit real: 1e39 is finite there, 1e400 is not.
    const auto d = Read3DText("3DA:\n1e39 1e400 -1e400 1e-400 0 1\n1e39 0 0 0\n0\n" + kStep3D);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.info->m_dXmin, 1e39);
    EXPECT_EQ(d.info->m_dXmax, std::numeric_limits<double>::infinity());
    EXPECT_EQ(d.info->m_dYmin, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(d.info->m_dYmax, 0.0);
    EXPECT_EQ(d.info->m_fConcentration, kInf);
    EXPECT_EQ(d.info->m_arrSteps.size(), 1u);
    // Force indices beyond 32 bits end the list; a huge ilist is just a real.
    bool ok = false;
    // The second list is kept although its first value is 1e300. In the third, 2147483648 is one
    // more than an index can hold, so that list is dropped and two remain.
    const auto f = Forces2D("2DF:\n" + kList + "2 1\n1e300 1 2 3 4\n3 1\n1 2147483648 1 1 1\n", ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(f.info->m_arrForceSteps.size(), 2u);
}

TEST_F(BadInput, NonFiniteForces)
{
    bool ok = false;
    // The third contact pairs a NaN normal force with a tangential force of 1. The NaN is passed
    // over, but the 1 still counts and becomes the FT maximum, so each component is judged on its
    // own.
    const auto r = Forces2D("2DF:\n1 4\n1 1 2 10 0\n2 1 2 20 0\n3 1 2 nan 1\n4 2 1 inf -inf\n", ok);
    ASSERT_TRUE(ok);
    const C2DRenderInfo& info = *r.info;
    const auto& cs = info.m_arrForceSteps.at(0)->m_contacts;
    ASSERT_EQ(cs.size(), 4u);
    EXPECT_TRUE(std::isnan(cs[2].m_F));
    EXPECT_EQ(cs[3].m_F, kInf);
    EXPECT_EQ(info.m_fMinFN, 10.0f);
    EXPECT_EQ(info.m_fMaxFN, kInf);
    EXPECT_EQ(info.m_fMinFT, -kInf);
    EXPECT_EQ(info.m_fMaxFT, 1.0f);
    // Over an infinite range every finite force is at the low end; the
    // infinite one and the NaN one come out green (their level is NaN).
    EXPECT_EQ(cs[0].m_crFN, RGB(0, 0, 255));
    EXPECT_EQ(cs[1].m_crFN, RGB(0, 0, 255));
    EXPECT_EQ(cs[2].m_crFN, RGB(0, 255, 0));
    EXPECT_EQ(cs[3].m_crFN, RGB(0, 255, 0));
    tftest::ExpectConsistent(info);
    // In 3D the range is never widened here, so the colour is green because the value itself is
    // NaN.
    const auto s = Forces3D("3DF:\n1 1\nnan 1 1 nan nan\n", ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(s.info->m_arrForceSteps.at(0)->m_contacts.at(0).m_crF, RGB(0, 255, 0));
    EXPECT_EQ(s.info->m_fMaxF, -65535.0f) << "a NaN force changes no extreme";
}

// ---------------------------------------------------------------------------
// Garbage

namespace {

std::string RandomBytes(std::mt19937& rng, std::size_t n)
{
    // The distribution runs over int and the result is cast, because the standard does not allow
    // character types as the result type of uniform_int_distribution.
    std::uniform_int_distribution<int> byte(0, 255);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(byte(rng));
    return s;
}

// Tokens a reader may meet in a damaged file: small counts, reals, kind
// words, non-finite values, huge numbers and raw bytes.
std::string TokenSoup(std::mt19937& rng, std::size_t tokens)
{
    // Small counts appear more than once, so they are drawn more often and some records can be
    // read before the damage is met. A soup made mostly of huge values would stop the readers at
    // once.
    static const char* const pool[] = {
        "0", "1", "2", "3", "1", "0", "2", "-1", "0.5", "2.5", "-3.25", "1e3", "nan", "inf", "-inf",
        "1e39", "-1e39", "1e-50", "2147483647", "-2147483648", "2147483648", "2000000000", "line",
        "circle", "cplate", "cylinder", "rplate", "Line", "x", "+", ".", "1.5.2", "2DA:", "3DF:"};
    // Both bounds are inclusive, so three picks lie past the pool: the first gives a NUL byte
    // followed by "7", the other two give three raw bytes. The NUL is built as a string of length
    // one because the literal "\07" would be a single octal character.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pool) + 2);
    std::uniform_int_distribution<int> sep(0, 9);
    std::string s;
    for (std::size_t i = 0; i < tokens; ++i) {
        const std::size_t k = pick(rng);
        if (k < std::size(pool))
            s += pool[k];
        else if (k == std::size(pool))
            s += std::string(1, '\0') + "7";
        else
            s += RandomBytes(rng, 3);
        const int w = sep(rng);
        // Of the ten values six give a space, two a newline, one a tab and one a CRLF pair, so
        // records mostly break across lines at random and the readers cannot lean on line
        // structure.
        s += w < 6 ? " " : w < 8 ? "\n" : w < 9 ? "\t" : "\r\n";
    }
    return s;
}

} // namespace

TEST_F(BadInput, RandomBytesAsAWholeFileAreRefused)
{
    // The fixed seed makes a failing sample repeatable with the same standard library. One
    // generator feeds all samples in turn, so an added or removed draw changes the samples after
    // it.
    std::mt19937 rng(20240611);
    for (int i = 0; i < 40; ++i) {
        // Sizes run from 1 byte to 1 + 39 * 97 = 3784 bytes.
        const std::string bytes = RandomBytes(rng, 1 + static_cast<std::size_t>(i) * 97);
        SCOPED_TRACE("sample " + std::to_string(i));
        EXPECT_FALSE(Read2DText(bytes).ok);
        EXPECT_FALSE(Read3DText(bytes).ok);
        // This must come before Forces2D, which overwrites anim2d.dat with a valid animation.
        EXPECT_EQ(DecideAnimationKind(dir.Path("anim2d.dat")), EAnimationKind::kNeither);
        // Starts as true so that the check below passes only if the force reader itself reported
        // the refusal.
        bool ok = true;
        Forces2D(bytes, ok);
        EXPECT_FALSE(ok);
    }
    const std::string nuls(4096, '\0');
    EXPECT_FALSE(Read2DText(nuls).ok);
    EXPECT_FALSE(Read3DText(nuls).ok);
}

TEST_F(BadInput, GarbageAfterAValidTagReadsWithoutHarm)
{
    std::mt19937 rng(7);
    for (int i = 0; i < 150; ++i) {
        SCOPED_TRACE("sample " + std::to_string(i));
        // The same remainder picks the kind of garbage and the prefix: raw bytes follow the bare
        // tag, while token soup follows the whole header or one good step, where plausible words
        // get deeper into the record readers.
        const bool soup = i % 3 != 0;
        const std::string tail = soup ? TokenSoup(rng, 20 + static_cast<std::size_t>(i) * 4)
                                      : RandomBytes(rng, 50 + static_cast<std::size_t>(i) * 40);
        // After the tag, after the whole header and after one good step.
        const std::string prefix2D[] = {"2DA:\n", kHead2D + "0\n", kHead2D + "1\n1 line 0 0 1 1\n" + kStep2D};
        const std::string prefix3D[] = {"3DA:\n", kHead3D + "0\n", kHead3D + "0\n" + kStep3D};
        const auto r2 = Read2DText(prefix2D[i % 3] + tail);
        ASSERT_TRUE(r2.ok);
        tftest::ExpectConsistent(*r2.info);
        const auto r3 = Read3DText(prefix3D[i % 3] + tail);
        ASSERT_TRUE(r3.ok);
        tftest::ExpectConsistent(*r3.info);
        // The step in the prefix is complete and must survive whatever follows. The soup may
        // happen to form further steps, so this is a lower bound, not an exact count.
        if (i % 3 == 2) {
            EXPECT_GE(r2.info->m_arrSteps.size(), 1u);
            EXPECT_GE(r3.info->m_arrSteps.size(), 1u);
        }
        bool ok = false;
        // Odd samples begin with a good list, even ones meet the garbage directly after the tag.
        const auto f2 = Forces2D("2DF:\n" + std::string(i % 2 ? kList : "") + tail, ok);
        ASSERT_TRUE(ok);
        tftest::ExpectConsistent(*f2.info);
        const auto f3 = Forces3D("3DF:\n" + tail, ok);
        ASSERT_TRUE(ok);
        tftest::ExpectConsistent(*f3.info);
    }
}

TEST_F(BadInput, NulBytesEndTheTokenTheyAreIn)
{
    // A NUL between two values glues them into one token that is no number.
    std::string text = kHead2D + "0\n" + kStep2D + "2 1 0\n1 1 1 0.5 0 1 0 0 1\n";
    // rfind hits the last particle line, so the first step stays intact. The space before "0 0 1"
    // becomes the NUL, and "1", NUL and "0" form one token. The second step is thereby incomplete,
    // and only the first is kept.
    text[text.rfind(" 0 0 1")] = '\0';
    const auto r = Read2DText(text);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.info->m_arrSteps.size(), 1u);
    // A NUL right after the tag makes the first word something else.
    EXPECT_FALSE(Read2DText(std::string("2DA:\0\n", 6) + "0 10 0 5\n").ok);
}

// ---------------------------------------------------------------------------
// Very long tokens

TEST_F(BadInput, TenMegabyteTokens)
{
    // Ten million bytes are more than twice the 4 MiB bound, so a reader that collected the token
    // whole, even once, would fail the allocation checks.
    const std::string huge(10'000'000, 'w');
    const std::string digits(10'000'000, '7');
    std::size_t largest = 0;
    {
        SCOPED_TRACE("as the tag");
        EXPECT_FALSE(Read2DText("2DA:" + huge + "\n", &largest).ok);
        EXPECT_LT(largest, kAllocationBound);
        // Looks at the file the 2D read above has just written; the 3D read that follows uses
        // another name.
        EXPECT_EQ(DecideAnimationKind(dir.Path("anim2d.dat")), EAnimationKind::kNeither);
        EXPECT_FALSE(Read3DText(huge, &largest).ok);
        EXPECT_LT(largest, kAllocationBound);
    }
    {
        // A kind word is any word: one of 10 MB is not "line", so the shape
        // has an empty kind and reading goes on with the next tokens.
        SCOPED_TRACE("as a 2D boundary kind word");
        // A shape of unknown kind takes no numbers after its word, so the next tokens are the
        // step, which must still be read correctly.
        const auto r = Read2DText(kHead2D + "1\n1 " + huge + "\n" + kStep2D, &largest);
        ASSERT_TRUE(r.ok);
        EXPECT_LT(largest, kAllocationBound);
        ASSERT_EQ(r.info->m_arrStaticShapes.size(), 1u);
        EXPECT_EQ(r.info->m_arrStaticShapes[0]->m_strKind, "");
        EXPECT_EQ(r.info->m_arrSteps.size(), 1u);
    }
    {
        SCOPED_TRACE("as a 3D boundary kind word");
        // The boundary record stands before the particle, as it does in any step. The step is
        // stored only if the reader finds the particle directly after the long word.
        const auto r = Read3DText(kHead3D + "0\n1 1 1\n1 " + huge + "\n1 1 1 1 0.5 1 0 0 0 0 0 0 0 0 1\n",
                                  &largest);
        ASSERT_TRUE(r.ok);
        EXPECT_LT(largest, kAllocationBound);
        ASSERT_EQ(r.info->m_arrSteps.size(), 1u);
        ASSERT_EQ(r.info->m_arrSteps[0]->m_arrDynamicShapes.size(), 1u);
        EXPECT_EQ(r.info->m_arrSteps[0]->m_arrDynamicShapes[0]->m_strKind, "");
    }
    {
        // Far longer than any real the formats write: not a number, so the
        // step it is in is incomplete and reading stops.
        SCOPED_TRACE("as a 2D particle value");
        // The token consists of digits only, so its spelling is that of a number. It is still
        // refused, whereas the short 1e39 becomes infinite and is kept.
        const auto r = Read2DText(kHead2D + "0\n" + kStep2D + "2 1 0\n1 " + digits +
                                      " 1 0.5 0 1 0 0 1\n" + kStep2D,
                                  &largest);
        ASSERT_TRUE(r.ok);
        EXPECT_LT(largest, kAllocationBound);
        EXPECT_EQ(r.info->m_arrSteps.size(), 1u);
    }
    {
        SCOPED_TRACE("as a 3D step count");
        const auto r = Read3DText(kHead3D + "0\n" + kStep3D + "2 " + digits + " 0\n" + kStep3D,
                                  &largest);
        ASSERT_TRUE(r.ok);
        EXPECT_LT(largest, kAllocationBound);
        EXPECT_EQ(r.info->m_arrSteps.size(), 1u);
    }
    {
        SCOPED_TRACE("as a contact index");
        bool ok = false;
        // The long token stands where the first particle index belongs. The list that follows is
        // good, but reading has stopped by then, so only the first list remains.
        const auto f = Forces2D("2DF:\n" + kList + "2 1\n1 " + digits + " 2 3 4\n" + kList, ok, &largest);
        ASSERT_TRUE(ok);
        EXPECT_LT(largest, kAllocationBound);
        EXPECT_EQ(f.info->m_arrForceSteps.size(), 1u);
    }
}
