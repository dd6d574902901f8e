// Files cut at every byte, and files whose tokens straddle the token reader's
// 1 MiB chunk: the readers keep exactly the complete steps (or force lists)
// and read the same content the same way wherever it lies in the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forces/ForceReader.h"
#include "platform/TextInput.h"
#include "tests/model/ModelTestSupport.h"

using tftest::FixtureBuilder;

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Expected ranges after k complete steps (or lists).
struct Ranges
{
    // A row whose low value is above its high value, such as 65535 and -65535, means that nothing
    // has been counted yet.
    float lo1, hi1;  // speeds (or FN)
    float lo2, hi2;  // diameters (or FT)
    int lo3, hi3;    // types
};

// Three steps; the last token of every static boundary, step and list is one
// character, so a cut inside it cannot leave a shorter number behind.
// The second step's first particle is its fastest, so a cut in the second
// step's second particle must not let it count.
FixtureBuilder Small2DA()
{
    // The expected ranges follow from these lines: velocity 1.0 -2.0 gives the speed 2.236068, 3 4
    // gives 5 and 6 8 gives 10. The fourth number of a particle line times 80 is its diameter in
    // pixels, so 0.5 gives 40. Changing a line means changing the Ranges rows.
    FixtureBuilder b;
    b.TagLine("2DA:")
        .Line("0 10 0 5")
        .Line("0.6 0.01 0.9 0.5")
        .Line("1")
        .StaticEnd("1 line 0 5 10 5")
        .Line("10 2 1")
        .Line("1 line 0 0 10 1")
        .Line("1 2.5 3.0 0.5 0.1 1.0 -2.0 7 3")
        .StepEnd("2 5 2.5 1.0 0 3 4 0 1")
        .Line("20 2 0")
        .Line("1 1 1 0.5 0 6 8 0 2")
        .StepEnd("2 9 4 0.25 0 0 0 0 1")
        .StepEnd("30 0 0");
    return b;
}

FixtureBuilder Small3DA()
{
    // Velocity 1 2 2 gives the speed 3 and 0 3 4 gives 5. Diameters (the fifth number) are
    // expected unscaled here, and the last number of a particle line is its type.
    FixtureBuilder b;
    b.TagLine("3DA:")
        .Line("0 10 0 20 0 5")
        .Line("0.5 0.1 0.8 0.3")
        .Line("2")
        .StaticEnd("1 line 0 0 0 10 0 0")
        .StaticEnd("2 cylinder 5 0 2 1 5 20 2 1")
        .Line("7 2 1")
        .Line("1 rplate 0 0 0 10 0 0 10 20 0 0 20 0")
        .Line("1 1 2 3 0.5 1 2 2 0 0 0 0 0 0 2")
        .StepEnd("2 4 5 1 1.0 0 0 0 0 0 0 0 0 0 1")
        .Line("8 2 0")
        .Line("1 10 20 5 2.0 0 3 4 0 0 0 0 0 0 4")
        .StepEnd("2 1 1 1 1.0 0 0 0 0 0 0 0 0 0 1")
        .StepEnd("9 0 0");
    return b;
}

FixtureBuilder SmallForces(const char* tag)
{
    // The lists begin with 99, 98 and 97, which match no step time of either animation, and they
    // are still expected to be kept. The last two numbers of a contact line are FN and FT.
    FixtureBuilder b;
    b.TagLine(tag)
        .Line("99 2")
        .Line("1 1 2 10 -2")
        .StepEnd("2 2 1 30 4")
        .Line("98 2")
        .Line("1 1 2 50 -9")
        .StepEnd("2 2 1 20 0")
        .StepEnd("97 0");
    return b;
}

const int kTimes2D[] = {10, 20, 30};
// The third step has no particles but still counts as a step, which is why the ranges of the last
// two rows are equal.
const std::size_t kCounts2D[] = {2, 2, 0};
const int kTimes3D[] = {7, 8, 9};
const std::size_t kCounts3D[] = {2, 2, 0};
const std::size_t kContacts[] = {2, 2, 0};

// A template because the 2D and 3D infos are separate types that share these member names.
template <class TInfo>
void ExpectSteps(const TInfo& info, std::size_t steps, const int* times, const std::size_t* counts)
{
    // A failed ASSERT leaves this helper but not the calling test, so the index below stays in
    // range while the caller goes on to its range checks.
    ASSERT_EQ(info.m_arrSteps.size(), steps);
    for (std::size_t k = 0; k < steps; ++k) {
        EXPECT_EQ(info.m_arrSteps[k]->m_nTime, times[k]);
        EXPECT_EQ(info.m_arrSteps[k]->m_listParticles.size(), counts[k]);
    }
    tftest::ExpectConsistent(info);
}

} // namespace

TEST(Truncation, Every2DAPrefixKeepsExactlyTheCompleteSteps)
{
    tftest::TempDir dir;
    const FixtureBuilder f = Small2DA();
    // Speeds, diameters in pixels (scale 80), types.
    const Ranges ranges[] = {{65535, -65535, 0, 0, 65534, -1},
                             {2.2360680f, 5, 40, 80, 1, 3},
                             {0, 10, 20, 80, 1, 3},
                             {0, 10, 20, 80, 1, 3}};
    const std::string& text = f.Text();
    // Runs from the empty file up to and including the whole text, hence the <=.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes: ..." +
                     text.substr(cut >= 12 ? cut - 12 : 0, std::min<std::size_t>(cut, 12)));
        const auto r = tftest::Read2D(dir.Write("cut.dat", text.substr(0, cut)));
        // The tag decides success: a file cut inside it is refused, while one that ends right
        // after it is read as an animation without steps.
        ASSERT_EQ(r.ok, cut >= f.TagEnd());
        if (!r.ok)
            continue;
        const std::size_t steps = f.StepsBefore(cut);
        // Static boundaries are counted apart from steps: a complete one stays even when the cut
        // comes before the first step.
        EXPECT_EQ(r.info->m_arrStaticShapes.size(), f.StaticsBefore(cut));
        ExpectSteps(*r.info, steps, kTimes2D, kCounts2D);
        // A cut inside the second step selects row 1, so the maximum speed must still be 5,
        // although the particle with speed 10 may already have been read in full.
        const Ranges& e = ranges[steps];
        EXPECT_FLOAT_EQ(r.info->m_fSpeedMin, e.lo1);
        EXPECT_FLOAT_EQ(r.info->m_fSpeedMax, e.hi1);
        // Without a step the diameters are not compared, so the zeros in the first row take no
        // part.
        if (steps > 0) {
            EXPECT_FLOAT_EQ(r.info->m_fDiameterMin, e.lo2);
            EXPECT_FLOAT_EQ(r.info->m_fDiameterMax, e.hi2);
        }
        EXPECT_EQ(r.info->m_nPartMin, e.lo3);
        EXPECT_EQ(r.info->m_nPartMax, e.hi3);
    }
}

TEST(Truncation, Every3DAPrefixKeepsExactlyTheCompleteSteps)
{
    tftest::TempDir dir;
    const FixtureBuilder f = Small3DA();
    // Unlike in the 2D test, the diameters are compared from the first row on, so they too must
    // start out as an empty range.
    const Ranges ranges[] = {{65535, -65535, 65535, -65535, 65534, -1},
                             {0, 3, 0.5f, 1, 1, 2},
                             {0, 5, 0.5f, 2, 1, 4},
                             {0, 5, 0.5f, 2, 1, 4}};
    const std::string& text = f.Text();
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes");
        const auto r = tftest::Read3D(dir.Write("cut.dat", text.substr(0, cut)));
        ASSERT_EQ(r.ok, cut >= f.TagEnd());
        if (!r.ok)
            continue;
        const std::size_t steps = f.StepsBefore(cut);
        EXPECT_EQ(r.info->m_arrStaticShapes.size(), f.StaticsBefore(cut));
        ExpectSteps(*r.info, steps, kTimes3D, kCounts3D);
        const Ranges& e = ranges[steps];
        EXPECT_FLOAT_EQ(r.info->m_fSpeedMin, e.lo1);
        EXPECT_FLOAT_EQ(r.info->m_fSpeedMax, e.hi1);
        EXPECT_FLOAT_EQ(r.info->m_fDiameterMin, e.lo2);
        EXPECT_FLOAT_EQ(r.info->m_fDiameterMax, e.hi2);
        EXPECT_EQ(r.info->m_nPartMin, e.lo3);
        EXPECT_EQ(r.info->m_nPartMax, e.hi3);
    }
}

namespace {

// Serves both dimensions: readAnimation supplies the info that load then fills, and their types
// must fit together.
template <class TRead, class TLoad>
void CheckForcePrefixes(const char* tag, const std::string& animation, TRead readAnimation,
                        TLoad load)
{
    tftest::TempDir dir;
    const std::string animPath = dir.Write("anim.dat", animation);
    const FixtureBuilder f = SmallForces(tag);
    // FN, FT.
    const Ranges ranges[] = {{65535, -65535, 65535, -65535, 0, 0},
                             {10, 30, -2, 4, 0, 0},
                             {10, 50, -9, 4, 0, 0},
                             {10, 50, -9, 4, 0, 0}};
    const std::string& text = f.Text();
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes");
        // Read afresh for each cut because load writes the force lists, their ranges and the
        // loaded flag into the info. A reused one could carry results over from the previous cut.
        auto anim = readAnimation(animPath);
        ASSERT_TRUE(anim.ok);
        std::string message;
        const bool ok = load(dir.Write("cut.dat", text.substr(0, cut)), *anim.info, message);
        ASSERT_EQ(ok, cut >= f.TagEnd());
        // The flag must follow the result, so a file refused for its tag leaves the animation
        // without forces.
        EXPECT_EQ(anim.info->m_bForceLoaded, ok);
        if (!ok)
            continue;
        const std::size_t lists = f.StepsBefore(cut);
        ASSERT_EQ(anim.info->m_arrForceSteps.size(), lists);
        for (std::size_t k = 0; k < lists; ++k)
            EXPECT_EQ(anim.info->m_arrForceSteps[k]->m_contacts.size(), kContacts[k]);
        tftest::ExpectConsistent(*anim.info);
        // Row 1 spans FN 10 to 30 and FT -2 to 4. The second list widens this to 50 and -9; its
        // values 20 and 0 lie inside and change nothing.
        const Ranges& e = ranges[lists];
        // Exact comparison works because the forces are small whole numbers, which a float holds
        // exactly.
        EXPECT_EQ(anim.info->m_fMinFN, e.lo1);
        EXPECT_EQ(anim.info->m_fMaxFN, e.hi1);
        EXPECT_EQ(anim.info->m_fMinFT, e.lo2);
        EXPECT_EQ(anim.info->m_fMaxFT, e.hi2);
    }
}

} // namespace

TEST(Truncation, Every2DFPrefixKeepsExactlyTheCompleteLists)
{
    CheckForcePrefixes("2DF:", Small2DA().Text(), tftest::Read2D,
                       [](const std::string& p, C2DRenderInfo& i, std::string& m) {
                           return Read2DForceFile(p, i, m);
                       });
}

TEST(Truncation, Every3DFPrefixKeepsExactlyTheCompleteLists)
{
    CheckForcePrefixes("3DF:", Small3DA().Text(), tftest::Read3D,
                       [](const std::string& p, C3DRenderInfo& i, std::string& m) {
                           return Read3DForceFile(p, i, m);
                       });
}

// ---------------------------------------------------------------------------
// Chunk boundary

namespace {

// Many steps with boundaries and particles whose reals have many lengths.
std::string Body2D()
{
    std::string s;
    for (int t = 0; t < 12; ++t) {
        // The second 4 counts boundary records, and the three lines below make four of them: after
        // "2 Wall" the reader takes "3 4" as a record of its own. With a count of 3, "7 line"
        // would be left over and read as particle data.
        s += std::to_string(100 + t) + " 4 4\n";
        s += "1 line 0.125 " + std::to_string(t) + ".75 9.875 1\n";
        s += "2 Wall 3 4\n";  // unknown kind: "3 4" is read as the next record
        s += "7 line 1 1 2 2\n";
        // The diameter gets i + t % 5 threes, from one to eight: i = 2 and t = 3 give "0.433333".
        // Tokens of changing length keep the steps from all having the same byte layout.
        for (int i = 1; i <= 4; ++i)
            s += std::to_string(i) + " " + std::to_string(i + t) + ".0625 " + "2.5e-1 0.4" +
                 std::string(static_cast<std::size_t>(i + t % 5), '3') + " -0.01 1.5e+0 -2.25 7 " +
                 std::to_string(i % 3 + 1) + "\n";
    }
    return s;
}

std::string Body3D()
{
    std::string s;
    for (int t = 0; t < 10; ++t) {
        // A tab follows the time here, so that separator is covered along with blanks and
        // newlines.
        s += std::to_string(t) + "\t3 1\n2 cplate 1 2 3 0.5 90 0 4" + std::to_string(t) + ".5\n";
        // Each line has the 15 numbers of a 3D particle, with exponents spelled e-3, E-3 and e-03.
        // The last one is written as a real, such as 2.9, where Small3DA has a whole number.
        for (int i = 1; i <= 3; ++i)
            s += std::to_string(i) + " 1.000" + std::to_string(i * t) + " 2e0 3.25 0.5 1 -1 0.125 " +
                 "0 0 0 1e-3 2E-3 3e-03 " + std::to_string(i) + ".9\n";
    }
    return s;
}

std::string Body2DF()
{
    std::string s;
    for (int t = 0; t < 12; ++t) {
        s += std::to_string(500 + t) + " 3\n";
        // The second and third numbers stay within 1 to 4, the particle numbers used in Body2D. FN
        // gets c + t % 7 sevens: c = 2 and t = 3 give 177777.5.
        for (int c = 1; c <= 3; ++c)
            s += std::to_string(c) + ".0 " + std::to_string(c) + " " + std::to_string(c % 4 + 1) +
                 " 1" + std::string(static_cast<std::size_t>(c + t % 7), '7') + ".5 -0." +
                 std::to_string(t * c) + "\n";
    }
    return s;
}

// The content with white space inserted in front of the body so that byte
// 1 MiB of the file falls at byte `at` of the body.
std::string Padded(const std::string& head, const std::string& body, std::size_t at)
{
    // Head and blanks together fill kMiB - at bytes, so the body starts there. The sizes are
    // unsigned: head.size() + at must not exceed 1 MiB, or the count would wrap around to a huge
    // number.
    return head + std::string(kMiB - head.size() - at, ' ') + body;
}

} // namespace

TEST(ChunkBoundary, TokensStraddlingOneMebibyteReadIdentically2DA)
{
    tftest::TempDir dir;
    const std::string head = "2DA:\n0 10 0 5\n0.6 0.01 0.9 0.5\n0\n";
    const std::string body = Body2D();
    // The unpadded file is far smaller than 1 MiB, so its tokens never meet the boundary and its
    // dump can serve as the reference.
    const auto whole = tftest::Read2D(dir.Write("whole.dat", head + body));
    ASSERT_TRUE(whole.ok);
    // Confirms that the body is read to its last step; otherwise two equally shortened results
    // would compare as equal.
    ASSERT_EQ(whole.info->m_arrSteps.size(), 12u);
    const std::string expected = tftest::Dump(*whole.info);
    // These bytes lie among the particles of the third step, so the boundary falls while a step is
    // half read. The trace takes eight bytes before this position, so it must stay at 8 or more.
    for (std::size_t at = 600; at < 640; ++at) {
        SCOPED_TRACE("1 MiB at body byte " + std::to_string(at) + " in '" + body.substr(at - 8, 16) + "'");
        const auto r = tftest::Read2D(dir.Write("padded.dat", Padded(head, body, at)));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(tftest::Dump(*r.info), expected);
    }
}

TEST(ChunkBoundary, TokensStraddlingOneMebibyteReadIdentically3DA)
{
    tftest::TempDir dir;
    const std::string head = "3DA:\n0 10 0 20 0 5\n0.5 0.1 0.8 0.3\n0\n";
    const std::string body = Body3D();
    const auto whole = tftest::Read3D(dir.Write("whole.dat", head + body));
    ASSERT_TRUE(whole.ok);
    ASSERT_EQ(whole.info->m_arrSteps.size(), 10u);
    const std::string expected = tftest::Dump(*whole.info);
    // Bytes 500 to 539 of the body run from one particle line into the next, so the line break
    // between them meets the boundary too.
    for (std::size_t at = 500; at < 540; ++at) {
        SCOPED_TRACE("1 MiB at body byte " + std::to_string(at));
        const auto r = tftest::Read3D(dir.Write("padded.dat", Padded(head, body, at)));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(tftest::Dump(*r.info), expected);
    }
}

TEST(ChunkBoundary, TokensStraddlingOneMebibyteReadIdentically2DF)
{
    tftest::TempDir dir;
    // The forces need an animation to load into. This one has the same twelve steps as Body2DF has
    // lists, and four particles in each.
    const std::string animPath =
        dir.Write("anim.dat", "2DA:\n0 10 0 5\n0.6 0.01 0.9 0.5\n0\n" + Body2D());
    const std::string head = "2DF:\n";
    const std::string body = Body2DF();
    auto whole = tftest::Read2D(animPath);
    std::string message;
    ASSERT_TRUE(Read2DForceFile(dir.Write("whole.dat", head + body), *whole.info, message));
    ASSERT_EQ(whole.info->m_arrForceSteps.size(), 12u);
    const std::string expected = tftest::Dump(*whole.info);
    // These positions fall in the last two contacts of the fifth list.
    for (std::size_t at = 300; at < 340; ++at) {
        SCOPED_TRACE("1 MiB at body byte " + std::to_string(at));
        // A fresh animation for each position, since the forces are written into it and the dump
        // must show this load alone.
        auto r = tftest::Read2D(animPath);
        ASSERT_TRUE(Read2DForceFile(dir.Write("padded.dat", Padded(head, body, at)), *r.info, message));
        EXPECT_EQ(tftest::Dump(*r.info), expected);
    }
}

// The tag itself across the boundary, after a megabyte of blank lines.
TEST(ChunkBoundary, TagStraddlingOneMebibyte)
{
    tftest::TempDir dir;
    // Holds one step with a single particle, enough for the dump to show that reading went on
    // correctly after the tag.
    const std::string rest = "\n0 10 0 5\n0.6 0.01 0.9 0.5\n0\n1 1 0\n1 1 1 0.5 0 1 0 0 1\n";
    const auto whole = tftest::Read2D(dir.Write("whole.dat", "2DA:" + rest));
    ASSERT_TRUE(whole.ok);
    // This many of the tag's four characters lie before the boundary, so the values 1 to 3 cover
    // each way to split it: with 1, the '2' is the last byte of the first mebibyte.
    for (std::size_t before = 1; before < 4; ++before) {
        SCOPED_TRACE(before);
        const std::string content = std::string(kMiB - before, '\n') + "2DA:" + rest;
        const auto r = tftest::Read2D(dir.Write("tag.dat", content));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(tftest::Dump(*r.info), tftest::Dump(*whole.info));
    }
}
