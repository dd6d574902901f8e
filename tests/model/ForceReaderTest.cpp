/*
 * Tests Read2DForceFile and Read3DForceFile, which add contact lists to a store that already holds
 * an animation. Before each test the fixture reads a two-step 2D and a two-step 3D animation, and
 * Load2D and Load3D then read force text into those stores. The tests follow a list from the text
 * to the store: its match to a step, the contact ends taken from that step's particles, the force
 * extremes and the colours that depend on them. Others cover lists that are empty, cut short or
 * too many, and files with the wrong tag.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/Color.h"
#include "common/Messages.h"
#include "forces/ForceReader.h"
#include "tests/model/ModelTestSupport.h"

namespace {

// Two steps (itime 10 and 20) of three particles each at scale 80; in the
// second step every particle has moved one unit to the right.
const char* const k2DAnimation =
    "2DA:\n0 10 0 5\n0.6 0.01 0.9 0.5\n0\n"
    "10 3 0\n"
    "1 1 1 0.5 0 0 0 0 1\n"
    "2 2 1.5 0.5 0 0 0 0 1\n"
    "3 3 2 0.5 0 0 0 0 1\n"
    "20 3 0\n"
    "1 2 1 0.5 0 0 0 0 1\n"
    "2 3 1.5 0.5 0 0 0 0 1\n"
    "3 4 2 0.5 0 0 0 0 1\n";

// The same layout with three coordinates: in the second step only x changes, by 0.5, so an end
// taken from the wrong step is off in x alone.
const char* const k3DAnimation =
    "3DA:\n0 10 0 10 0 10\n0.5 0.1 0.8 0.3\n0\n"
    "10 3 0\n"
    "1 1 2 3 0.5 0 0 0 0 0 0 0 0 0 1\n"
    "2 4 5 6 0.5 0 0 0 0 0 0 0 0 0 1\n"
    "3 7 8 9 0.5 0 0 0 0 0 0 0 0 0 1\n"
    "20 3 0\n"
    "1 1.5 2 3 0.5 0 0 0 0 0 0 0 0 0 1\n"
    "2 4.5 5 6 0.5 0 0 0 0 0 0 0 0 0 1\n"
    "3 7.5 8 9 0.5 0 0 0 0 0 0 0 0 0 1\n";

// Holds one folder and two freshly read stores; googletest builds a new object for each TEST_F, so
// no forces carry over from one test to the next.
class ForceReader : public ::testing::Test
{
protected:
    tftest::TempDir dir;
    tftest::Read2DResult anim2d;
    tftest::Read3DResult anim3d;

    void SetUp() override
    {
        anim2d = tftest::Read2D(dir.Write("anim2d.dat", k2DAnimation));
        anim3d = tftest::Read3D(dir.Write("anim3d.dat", k3DAnimation));
        // A failed ASSERT in SetUp keeps the test body from running, so the bodies can rely on two
        // steps being there.
        ASSERT_TRUE(anim2d.ok);
        ASSERT_TRUE(anim3d.ok);
        ASSERT_EQ(anim2d.info->m_arrSteps.size(), 2u);
        ASSERT_EQ(anim3d.info->m_arrSteps.size(), 2u);
    }

    bool Load2D(const std::string& text, std::string& message)
    {
        return Read2DForceFile(dir.Write("force2d.dat", text), *anim2d.info, message);
    }
    bool Load3D(const std::string& text, std::string& message)
    {
        return Read3DForceFile(dir.Write("force3d.dat", text), *anim3d.info, message);
    }
};

} // namespace

// Each contact line holds its number, ia, ib, FN and FT. In the first list, 1 1 3 25 3 joins
// particles 1 and 3 of step 0, so at 80 pixels per unit b is (3 * 80, 2 * 80) = (240, 160) and a
// is (80, 80).
TEST_F(ForceReader, ListsMatchStepsByPositionAndEndsByOneBasedPosition)
{
    std::string message;
    // itime values that match no step: only the position counts.
    ASSERT_TRUE(Load2D("2DF:\n99 2\n1 1 3 25 3\n2 2 1 75 -4\n5 1\n1 3 2 0 0\n", message));
    const C2DRenderInfo& info = *anim2d.info;
    EXPECT_TRUE(info.m_bForceLoaded);
    ASSERT_EQ(info.m_arrForceSteps.size(), 2u);
    const C2DForceInfoList& first = *info.m_arrForceSteps[0];
    EXPECT_EQ(first.m_itime, 99);
    EXPECT_EQ(first.m_Nlist, 2);
    ASSERT_EQ(first.m_contacts.size(), 2u);
    const C2DForceInfo& c = first.m_contacts[0];
    EXPECT_EQ(c.m_ia, 1);
    EXPECT_EQ(c.m_ib, 3);
    EXPECT_EQ(c.m_FN, 25.0f);
    EXPECT_EQ(c.m_FT, 3.0f);
    EXPECT_FLOAT_EQ(c.m_F, std::sqrt(634.0f));
    // ib is the third particle of step 0, ia the first, in picture pixels.
    EXPECT_EQ(c.m_xb, 240.0f);
    EXPECT_EQ(c.m_yb, 160.0f);
    EXPECT_EQ(c.m_xa, 80.0f);
    EXPECT_EQ(c.m_ya, 80.0f);
    EXPECT_EQ(first.m_contacts[1].m_xb, 80.0f);
    EXPECT_EQ(first.m_contacts[1].m_xa, 160.0f);
    // The second list takes its ends from the second step.
    const C2DForceInfo& d = info.m_arrForceSteps[1]->m_contacts.at(0);
    EXPECT_EQ(info.m_arrForceSteps[1]->m_itime, 5);
    // Particle 3 has x = 4 in the second step, so 4 * 80 = 320; the first step would have given
    // 240.
    EXPECT_EQ(d.m_xa, 320.0f);
    EXPECT_EQ(d.m_xb, 240.0f);
    EXPECT_EQ(d.m_yb, 120.0f);
    // The extremes cover the whole file.
    EXPECT_EQ(info.m_fMinFN, 0.0f);
    EXPECT_EQ(info.m_fMaxFN, 75.0f);
    EXPECT_EQ(info.m_fMinFT, -4.0f);
    EXPECT_EQ(info.m_fMaxFT, 3.0f);
    // The zero contact of the second list sets the minima of FN and F; 5641 is 75 * 75 + 4 * 4.
    EXPECT_EQ(info.m_fMinF, 0.0f);
    EXPECT_FLOAT_EQ(info.m_fMaxF, std::sqrt(5641.0f));
    EXPECT_EQ(info.ForceStepAt(1), info.m_arrForceSteps[1].get());
    EXPECT_EQ(info.ForceStepAt(2), nullptr);
    EXPECT_EQ(info.ForceStepAt(-1), nullptr);
}

// The second list's contact carries the number 7 yet is still entry 0 of its list, so that number
// places nothing. Its ia 3 and ib 2 give x = 7.5 and 4.5 from the second step, and F is sqrt(10 *
// 10 + 10 * 10).
TEST_F(ForceReader, ThreeDimensionalEndsKeepTheRecordsAxisOrder)
{
    std::string message;
    ASSERT_TRUE(Load3D("3DF:\n1 1\n1 1 3 10 0\n2 1\n7 3 2 10 -10\n", message));
    const C3DRenderInfo& info = *anim3d.info;
    ASSERT_EQ(info.m_arrForceSteps.size(), 2u);
    const C3DForceInfo& c = info.m_arrForceSteps[0]->m_contacts.at(0);
    EXPECT_EQ(c.m_xb, 7.0f);
    EXPECT_EQ(c.m_yb, 8.0f);
    EXPECT_EQ(c.m_zb, 9.0f);
    EXPECT_EQ(c.m_xa, 1.0f);
    EXPECT_EQ(c.m_ya, 2.0f);
    EXPECT_EQ(c.m_za, 3.0f);
    const C3DForceInfo& d = info.m_arrForceSteps[1]->m_contacts.at(0);
    EXPECT_EQ(d.m_xa, 7.5f);
    EXPECT_EQ(d.m_xb, 4.5f);
    EXPECT_EQ(d.m_zb, 6.0f);
    EXPECT_FLOAT_EQ(d.m_F, std::sqrt(200.0f));
}

// The ramp runs from blue at the lowest value through green at the middle to red at the highest.
// FN 25 in 0 .. 100 is halfway from blue to green, 127.5, expected as 127 green and 128 blue; 75
// mirrors it between green and red. The maximum sits in the second list, so the colours of the
// first can only be right once the whole file has been read.
TEST_F(ForceReader, ColoursFollowTheForceRampOverTheFileExtremes)
{
    std::string message;
    // FN 0 .. 100, FT -10 .. 10; F equal for all but the last contact.
    ASSERT_TRUE(Load2D("2DF:\n1 3\n1 1 2 0 -10\n2 1 2 25 0\n3 1 2 75 5\n"
                       "2 2\n1 1 2 100 10\n2 1 2 50 0\n",
                       message));
    const auto& a = anim2d.info->m_arrForceSteps.at(0)->m_contacts;
    const auto& b = anim2d.info->m_arrForceSteps.at(1)->m_contacts;
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(a[0].m_crFN, RGB(0, 0, 255));
    EXPECT_EQ(a[1].m_crFN, RGB(0, 127, 128));
    EXPECT_EQ(a[2].m_crFN, RGB(127, 128, 0));
    EXPECT_EQ(b[0].m_crFN, RGB(255, 0, 0));
    EXPECT_EQ(b[1].m_crFN, RGB(0, 255, 0));
    EXPECT_EQ(a[0].m_crFT, RGB(0, 0, 255));
    EXPECT_EQ(a[1].m_crFT, RGB(0, 255, 0));
    EXPECT_EQ(a[2].m_crFT, RGB(127, 128, 0));
    EXPECT_EQ(b[0].m_crFT, RGB(255, 0, 0));
    // Magnitudes 10, 25, sqrt(5650), sqrt(10100), 50: the smallest is blue.
    EXPECT_EQ(a[0].m_crF, RGB(0, 0, 255));

    // All FN equal: every contact is pure green under "N".
    std::string m3;
    ASSERT_TRUE(Load3D("3DF:\n1 2\n1 1 2 4 -10\n2 2 3 4 10\n", m3));
    for (const C3DForceInfo& c : anim3d.info->m_arrForceSteps.at(0)->m_contacts) {
        EXPECT_EQ(c.m_crFN, RGB(0, 255, 0));
        // F is equal too, since the sign of FT drops out: both are sqrt(16 + 100).
        EXPECT_EQ(c.m_crF, RGB(0, 255, 0));
    }
    EXPECT_EQ(anim3d.info->m_arrForceSteps[0]->m_contacts[0].m_crFT, RGB(0, 0, 255));
    EXPECT_EQ(anim3d.info->m_arrForceSteps[0]->m_contacts[1].m_crFT, RGB(255, 0, 0));
}

TEST_F(ForceReader, FinalLineEndAndEmptyListsDoNotMatter)
{
    const std::string text = "2DF:\n3 2\n1 1 2 1 1\n2 2 3 2 2\n4 0\n";
    std::string message;
    ASSERT_TRUE(Load2D(text, message));
    const std::string expected = tftest::Dump(*anim2d.info);
    ASSERT_EQ(anim2d.info->m_arrForceSteps.size(), 2u);
    EXPECT_TRUE(anim2d.info->m_arrForceSteps[1]->m_contacts.empty());
    for (const std::string& variant : {text.substr(0, text.size() - 1), "\n" + text + "\n\n"}) {
        // Reading the animation again replaces the store, so each variant starts without the lists
        // and extremes of the load before it.
        anim2d = tftest::Read2D(dir.Path("anim2d.dat"));
        ASSERT_TRUE(Load2D(variant, message));
        EXPECT_EQ(tftest::Dump(*anim2d.info), expected);
    }
}

TEST_F(ForceReader, IndicesOutsideTheStepAndListCountsThatDoNotMatch)
{
    std::string message;
    // Step 0 has three particles: ia 0, -1 and 4 do not exist; ib 2 does.
    // Three lists for two steps; the third has no step to take ends from.
    ASSERT_TRUE(Load2D("2DF:\n1 4\n1 0 2 1 0\n2 -1 2 2 0\n3 4 2 3 0\n4 2 2147483647 4 0\n"
                       "2 0\n3 1\n1 1 2 99 0\n",
                       message));
    const C2DRenderInfo& info = *anim2d.info;
    ASSERT_EQ(info.m_arrForceSteps.size(), 3u);
    const auto& a = info.m_arrForceSteps[0]->m_contacts;
    ASSERT_EQ(a.size(), 4u);
    // Each bad ia zeroes only end a; end b still comes from particle 2, (2 * 80, 1.5 * 80) = (160,
    // 120).
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("contact " + std::to_string(k + 1));
        EXPECT_EQ(a[k].m_xa, 0.0f);
        EXPECT_EQ(a[k].m_ya, 0.0f);
        EXPECT_EQ(a[k].m_xb, 160.0f);
        EXPECT_EQ(a[k].m_yb, 120.0f);
    }
    EXPECT_EQ(a[3].m_xa, 160.0f);
    EXPECT_EQ(a[3].m_xb, 0.0f);
    const C2DForceInfo& extra = info.m_arrForceSteps[2]->m_contacts.at(0);
    EXPECT_EQ(extra.m_xa, 0.0f);
    EXPECT_EQ(extra.m_xb, 0.0f);
    // The extra list still counts in the extremes of the whole file.
    EXPECT_EQ(info.m_fMaxFN, 99.0f);
    EXPECT_EQ(extra.m_crFN, RGB(255, 0, 0));

    // Fewer lists than steps: the second step has no list.
    std::string m3;
    ASSERT_TRUE(Load3D("3DF:\n1 1\n1 1 2 5 5\n", m3));
    EXPECT_EQ(anim3d.info->m_arrForceSteps.size(), 1u);
    EXPECT_NE(anim3d.info->ForceStepAt(0), nullptr);
    EXPECT_EQ(anim3d.info->ForceStepAt(1), nullptr);
}

// The second list promises two contacts but the text ends after the ib of the second. The read
// still succeeds, and the complete first contact of that list, 500 and -70, leaves no trace in the
// extremes.
TEST_F(ForceReader, IncompleteListIsDroppedAndItsForcesDoNotCount)
{
    std::string message;
    ASSERT_TRUE(Load2D("2DF:\n1 1\n1 1 2 5 1\n2 2\n1 1 2 500 -70\n2 1 2", message));
    const C2DRenderInfo& info = *anim2d.info;
    ASSERT_EQ(info.m_arrForceSteps.size(), 1u);
    EXPECT_EQ(info.m_fMinFN, 5.0f);
    EXPECT_EQ(info.m_fMaxFN, 5.0f);
    EXPECT_EQ(info.m_fMinFT, 1.0f);
    EXPECT_EQ(info.m_fMaxFT, 1.0f);
    EXPECT_EQ(info.m_arrForceSteps[0]->m_contacts[0].m_crFN, RGB(0, 255, 0));
}

// A bare tag counts as a loaded file. The minima then stay above the maxima, 65535 against -65535,
// so code using the range must first know that a contact was read.
TEST_F(ForceReader, TagOnlyGivesNoListsAndStartingExtremes)
{
    std::string message;
    ASSERT_TRUE(Load3D("3DF:\n", message));
    EXPECT_TRUE(anim3d.info->m_bForceLoaded);
    EXPECT_TRUE(anim3d.info->m_arrForceSteps.empty());
    EXPECT_EQ(anim3d.info->m_fMinFN, 65535.0f);
    EXPECT_EQ(anim3d.info->m_fMaxFN, -65535.0f);
    EXPECT_EQ(anim3d.info->m_fMinF, 65535.0f);
    EXPECT_EQ(anim3d.info->m_fMaxFT, -65535.0f);
}

TEST_F(ForceReader, RefusesTheWrongTagAndLeavesTheStoreAlone)
{
    struct Case { const char* name; std::string content; };
    const Case cases[] = {
        {"2D animation", k2DAnimation},
        {"3D animation", k3DAnimation},
        {"tag in lower case", "2df:\n1 0\n"},
        {"tag without colon", "2DF\n1 0\n"},
        {"tag followed by characters", "2DF:1 0\n"},
        {"empty file", ""},
        {"other dimension", "3DF:\n1 0\n"},
    };
    // Dump includes the load flag, the extremes and the lists, so equal dumps show that a refusal
    // changed none of them. It is taken once, before all cases, so a change made by one case would
    // fail the later ones too.
    const std::string before2d = tftest::Dump(*anim2d.info);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message;
        EXPECT_FALSE(Load2D(c.content, message));
        EXPECT_EQ(message, "This is not a 2D file");
        EXPECT_EQ(tftest::Dump(*anim2d.info), before2d);
    }
    const std::string before3d = tftest::Dump(*anim3d.info);
    for (const std::string& content : {std::string("2DF:\n1 0\n"), std::string("3df:\n"),
                                       std::string(k3DAnimation)}) {
        std::string message;
        EXPECT_FALSE(Load3D(content, message));
        EXPECT_EQ(message, "This is not a 3D file");
        EXPECT_EQ(tftest::Dump(*anim3d.info), before3d);
    }
    std::string message;
    EXPECT_FALSE(Read2DForceFile(dir.Path("missing.dat"), *anim2d.info, message));
    EXPECT_EQ(message, kMsgNot2DFile);
    EXPECT_FALSE(Read3DForceFile(dir.Path("missing.dat"), *anim3d.info, message));
    EXPECT_EQ(message, kMsgNot3DFile);
    EXPECT_FALSE(anim2d.info->m_bForceLoaded);
    EXPECT_FALSE(anim3d.info->m_bForceLoaded);
}
