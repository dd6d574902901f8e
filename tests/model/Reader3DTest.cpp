/*
 * Writes short hand-made "3DA:" texts to a temporary file, reads each one back through the 3D
 * reader and checks the resulting store. Header and Particle build the text, ReadText puts it on
 * disk and returns a result that owns its store, and the tests then compare single fields or the
 * whole store as Dump text. The cases cover complete files, files that break off, all five
 * boundary kinds, unknown kinds, white space, refused tags and the colours of each particle.
 * Ranges and colours run over all steps, so the expected numbers depend on every particle in a
 * text, not just on the one being checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim3d/3DAnimationReader.h"
#include "common/Color.h"
#include "common/Messages.h"
#include "platform/TextInput.h"
#include "tests/model/ModelTestSupport.h"

using tftest::Read3D;

namespace {

// "3DA:", the domain (X 0..10, Y 0..20, Z 0..5 unless given), the four
// parameters and the static boundaries.
std::string Header(const std::string& statics = "0", const std::string& domain = "0 10 0 20 0 5")
{
    return "3DA:\n" + domain + "\n0.5 0.1 0.8 0.3\n" + statics + "\n";
}

// A particle line: i x z y d u v w, six angular values, p.
std::string Particle(int i, double x, double y, double z, double d, double u, double v, double w,
                     double type)
{
    std::string s = std::to_string(i);
    // Values go out in argument order, and the reader stores the second and third coordinate as Y
    // and Z without swapping them, so the y passed here is the one found in m_fY.
    for (double value : {x, y, z, d, u, v, w})
        s += " " + FormatReal(value);
    // A line has 15 tokens: the number, seven values, six fixed angular values and the type. One
    // token more or less would shift all that is read after it.
    return s + " 0.1 0.2 0.3 0.4 0.5 0.6 " + FormatReal(type) + "\n";
}

class Reader3D : public ::testing::Test
{
protected:
    tftest::TempDir dir;
    tftest::Read3DResult ReadText(const std::string& text)
    {
        // Every read within a test uses the same file name. Earlier results stay usable because
        // each one holds its store in memory.
        return Read3D(dir.Write("anim.dat", text));
    }
};

} // namespace

TEST_F(Reader3D, MinimalFileGivesOneStepWithOneParticle)
{
    const std::string text = Header() + "1 1 0\n" + Particle(42, 1, 2, 3, 0.5, 1, 2, 2, 2.9);
    // The second step announces one particle but gives only 7 of its 15 tokens. It must vanish as
    // a whole, so this text has to give the same store as the other two.
    const std::string cut = Header() + "1 1 0\n" + Particle(42, 1, 2, 3, 0.5, 1, 2, 2, 2.9) +
                            "2 1 0\n1 1 1 1 1 1 1";
    for (const std::string& variant : {text, text.substr(0, text.size() - 1), cut}) {
        const auto r = ReadText(variant);
        ASSERT_TRUE(r.ok);
        const C3DRenderInfo& info = *r.info;
        EXPECT_EQ(info.m_dXmax, 10);
        EXPECT_EQ(info.m_dYmax, 20);
        EXPECT_EQ(info.m_dZmax, 5);
        EXPECT_EQ(info.m_fConcentration, 0.5f);
        EXPECT_EQ(info.m_fShearRate, 0.1f);
        EXPECT_EQ(info.m_fRestitution, 0.8f);
        EXPECT_EQ(info.m_fFriction, 0.3f);
        ASSERT_EQ(info.m_arrSteps.size(), 1u);
        const C3DBallInfoList& step = *info.m_arrSteps[0];
        EXPECT_EQ(step.m_nTime, 1);
        EXPECT_EQ(step.m_nParticleCount, 1);
        ASSERT_EQ(step.m_listParticles.size(), 1u);
        const C3DBallInfo& p = step.m_listParticles[0];
        // The file says 42, but the index is the particle's position in its step.
        EXPECT_EQ(p.m_nIndex, 1);
        // File order x z y is taken as X Y Z; nothing is scaled.
        EXPECT_EQ(p.m_fX, 1.0f);
        EXPECT_EQ(p.m_fY, 2.0f);
        EXPECT_EQ(p.m_fZ, 3.0f);
        EXPECT_EQ(p.m_fDiameter, 0.5f);
        EXPECT_EQ(p.m_fU, 1.0f);
        EXPECT_EQ(p.m_fV, 2.0f);
        EXPECT_EQ(p.m_fW, 2.0f);
        // u, v, w = 1, 2, 2 gives sqrt(1 + 4 + 4) = 3.
        EXPECT_FLOAT_EQ(p.m_fSpeed, 3.0f);
        // The type is kept as an integer: 2.9 is cut to 2, not rounded to 3.
        EXPECT_EQ(p.m_nPart, 2);
    }
}

TEST_F(Reader3D, StepsIndicesAndRanges)
{
    // The particles carry the numbers 9, 9 and 3 to show that duplicates and disorder in the file
    // have no effect on the indices 1 to 3.
    const auto r = ReadText(Header() + "7 0 0\n" + "8 3 0\n" + Particle(9, 1, 1, 1, 1.0, 0, 0, 0, 1) +
                            Particle(9, 2, 2, 2, 2.0, 0, 3, 4, -2.9) +
                            Particle(3, 3, 3, 3, 1.0, 1, 0, 0, 3.7));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.info->m_arrSteps.size(), 2u);
    EXPECT_EQ(r.info->m_arrSteps[0]->m_nTime, 7);
    EXPECT_TRUE(r.info->m_arrSteps[0]->m_listParticles.empty());
    EXPECT_TRUE(r.info->m_arrSteps[0]->m_arrDynamicShapes.empty());
    const auto& ps = r.info->m_arrSteps[1]->m_listParticles;
    ASSERT_EQ(ps.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(ps[k].m_nIndex, k + 1);
    // Truncation is toward zero, so -2.9 gives -2 and not -3.
    EXPECT_EQ(ps[1].m_nPart, -2);
    EXPECT_EQ(ps[2].m_nPart, 3);
    EXPECT_EQ(r.info->m_fDiameterMin, 1.0f);
    EXPECT_EQ(r.info->m_fDiameterMax, 2.0f);
    EXPECT_EQ(r.info->m_fSpeedMin, 0.0f);
    // The velocity (0, 3, 4) has length 5; the other two speeds are 0 and 1. The empty step of
    // itime 7 adds nothing to any range.
    EXPECT_EQ(r.info->m_fSpeedMax, 5.0f);
    EXPECT_EQ(r.info->m_nPartMin, -2);
    EXPECT_EQ(r.info->m_nPartMax, 3);
}

TEST_F(Reader3D, WithoutStepsTheRangesKeepTheirStartingValues)
{
    const auto r = ReadText(Header("1\n1 line 0 0 0 1 1 1"));
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.info->m_arrSteps.empty());
    EXPECT_EQ(r.info->m_arrStaticShapes.size(), 1u);
    // With no particle read, each minimum still lies above its maximum. Code that uses the ranges
    // must expect this reversed state.
    EXPECT_EQ(r.info->m_fSpeedMin, 65535.0f);
    EXPECT_EQ(r.info->m_fSpeedMax, -65535.0f);
    EXPECT_EQ(r.info->m_fDiameterMin, 65535.0f);
    EXPECT_EQ(r.info->m_fDiameterMax, -65535.0f);
    EXPECT_EQ(r.info->m_nPartMin, 65534);
    EXPECT_EQ(r.info->m_nPartMax, -1);
}

TEST_F(Reader3D, HeaderCutShortKeepsZerosAndCompleteStaticBoundaries)
{
    {
        // A file that ends inside the domain is still a successful read. The three numbers fill
        // the bounds in file order, X min, X max, Y min, and the rest stay zero.
        const auto r = ReadText("3DA:\n1 2 3");
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.info->m_dXmin, 1);
        EXPECT_EQ(r.info->m_dXmax, 2);
        EXPECT_EQ(r.info->m_dYmin, 3);
        EXPECT_EQ(r.info->m_dYmax, 0);
        EXPECT_EQ(r.info->m_fConcentration, 0.0f);
        EXPECT_TRUE(r.info->m_arrSteps.empty());
    }
    {
        // The count promises two boundaries, but the cylinder has only 6 of its 8 parameters when
        // the input ends. It is dropped, and the line before it is kept.
        const auto r = ReadText(Header("2\n1 line 0 0 0 1 1 1\n2 cylinder 0 0 0 1 0 1"));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.info->m_fFriction, 0.3f);
        ASSERT_EQ(r.info->m_arrStaticShapes.size(), 1u);
        EXPECT_EQ(r.info->m_arrStaticShapes[0]->m_strKind, "line");
        EXPECT_TRUE(r.info->m_arrSteps.empty());
    }
}

TEST_F(Reader3D, FiveBoundaryKindsWithTheirParameterCounts)
{
    struct Kind { const char* word; int count; };
    const Kind kinds[] = {{"line", 6}, {"rplate", 12}, {"cylinder", 8}, {"cplate", 7}, {"circle", 7}};
    std::string statics = std::to_string(std::size(kinds));
    std::string dynamics;
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.word);
        EXPECT_EQ(ShapeParameterCount3D(k.word), k.count);
        // All records carry the number 3, so repeated numbers must be accepted. The values 1.5,
        // 2.5 and so on all differ, which makes a lost or shifted value show up; they are exact in
        // binary and can be compared with ==.
        std::string record = "\n3 " + std::string(k.word);
        for (int i = 1; i <= k.count; ++i)
            record += " " + std::to_string(i) + ".5";
        statics += record;
        dynamics += record;
    }
    // The kind must match as a whole word and in lower case; -1 is the answer for anything else,
    // the empty word included.
    for (const char* other : {"Cylinder", "LINE", "plate", "", "line:"})
        EXPECT_EQ(ShapeParameterCount3D(other), -1) << other;

    // The 5 in the step header must equal the number of entries in kinds. The dynamic boundaries
    // come before the particle lines.
    const auto r = ReadText(Header(statics) + "1 1 5" + dynamics + "\n" +
                            Particle(1, 1, 1, 1, 1, 0, 0, 0, 1));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.info->m_arrStaticShapes.size(), std::size(kinds));
    ASSERT_EQ(r.info->m_arrSteps.size(), 1u);
    const auto& dyn = r.info->m_arrSteps[0]->m_arrDynamicShapes;
    ASSERT_EQ(dyn.size(), std::size(kinds));
    EXPECT_EQ(r.info->m_arrSteps[0]->m_nDynamicShapeCount, 5);
    for (std::size_t s = 0; s < std::size(kinds); ++s) {
        SCOPED_TRACE(kinds[s].word);
        std::vector<double> params;
        for (int i = 1; i <= kinds[s].count; ++i)
            params.push_back(i + 0.5);
        EXPECT_EQ(r.info->m_arrStaticShapes[s]->m_strKind, kinds[s].word);
        EXPECT_EQ(r.info->m_arrStaticShapes[s]->m_arrParams, params);
        EXPECT_EQ(dyn[s]->m_strKind, kinds[s].word);
        EXPECT_EQ(dyn[s]->m_arrParams, params);
    }
}

TEST_F(Reader3D, UnknownKindIsKeptEmptyAndItsNumbersAreReadAsWhatFollows)
{
    // "Cylinder" with a capital C: the eight reals that follow are read as
    // the next static boundary's number ("1") and kind ("2": unknown again),
    // then as the first step's header (3, 4, 5: itime 3, N 4, five dynamic
    // boundaries) ... which cannot be read, so no step is kept.
    {
        const auto r = ReadText(Header("2\n1 Cylinder 1 2 3 4 5 6 7 8") + "1 0 0\n");
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.info->m_arrStaticShapes.size(), 2u);
        for (const auto& s : r.info->m_arrStaticShapes) {
            EXPECT_EQ(s->m_strKind, "");
            EXPECT_TRUE(s->m_arrParams.empty());
        }
        // The step header 3 4 5 asks for five dynamic boundaries, but only 6 7 8 1 0 0 remain.
        // They make three records of number and unknown kind, then the input ends. The line "1 0
        // 0" is used up on the way and does not become a step.
        EXPECT_TRUE(r.info->m_arrSteps.empty());
    }
    // An unknown kind among the dynamic boundaries; the numbers after it form
    // an empty step of itime 6, then the real step follows.
    {
        // "1 sphere" completes the only dynamic boundary of step 5, which has no particles, so the
        // reader next expects a step header and finds 6 0 0.
        const auto r = ReadText(Header() + "5 0 1\n1 sphere 6 0 0\n" + "7 1 0\n" +
                                Particle(1, 1, 1, 1, 1, 0, 0, 0, 1));
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.info->m_arrSteps.size(), 3u);
        EXPECT_EQ(r.info->m_arrSteps[0]->m_nTime, 5);
        ASSERT_EQ(r.info->m_arrSteps[0]->m_arrDynamicShapes.size(), 1u);
        EXPECT_EQ(r.info->m_arrSteps[0]->m_arrDynamicShapes[0]->m_strKind, "");
        EXPECT_EQ(r.info->m_arrSteps[1]->m_nTime, 6);
        EXPECT_TRUE(r.info->m_arrSteps[1]->m_listParticles.empty());
        EXPECT_EQ(r.info->m_arrSteps[2]->m_nTime, 7);
        EXPECT_EQ(r.info->m_arrSteps[2]->m_listParticles.size(), 1u);
    }
}

TEST_F(Reader3D, LineEndsAndLayoutDoNotMatter)
{
    const std::string lines = Header("1\n1 circle 1 2 3 0.5 0 90 0") + "1 2 0\n" +
                              Particle(1, 1, 2, 3, 0.5, 1, 2, 2, 1) +
                              Particle(2, 4, 5, 1, 1.5, 0, 0, 1, 2);
    std::string oneLine = lines, tabs = lines, crlf;
    for (char& ch : oneLine)
        if (ch == '\n')
            ch = ' ';
    for (char& ch : tabs)
        if (ch == ' ')
            ch = '\t';
    for (char ch : lines)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    const auto reference = ReadText(lines);
    ASSERT_TRUE(reference.ok);
    // Makes sure the reference really holds the step; otherwise the comparisons below could pass
    // on stores that all lack it.
    ASSERT_EQ(reference.info->m_arrSteps.size(), 1u);
    const std::string expected = tftest::Dump(*reference.info);
    for (const std::string& variant :
         {lines.substr(0, lines.size() - 1), oneLine, tabs, crlf, "\n\n" + lines + "\n\n"}) {
        const auto r = ReadText(variant);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(tftest::Dump(*r.info), expected);
    }
}

TEST_F(Reader3D, RefusesAnythingButTheExactTag)
{
    // Complete and readable after a correct tag, as the last check of this test shows, so the tag
    // alone decides the refusals.
    const std::string body = "\n0 1 0 1 0 1\n1 1 1 1\n0\n";
    struct Case { const char* name; std::string content; };
    // The binary case gives its length of 5 explicitly, because the zero byte inside would
    // otherwise end the string early.
    const Case cases[] = {
        {"2D animation", "2DA:" + body},
        {"tag in lower case", "3da:" + body},
        {"tag without colon", "3DA" + body},
        {"tag followed by characters", "3DA:1" + body},
        {"3D force file", "3DF:\n1 0\n"},
        {"empty file", ""},
        {"binary", std::string("\x01\x02\xff\x00\x7f", 5)},
    };
    // A refused file must leave the store exactly as constructed, with no value partly filled in.
    const std::string untouched = tftest::Dump(C3DRenderInfo());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = ReadText(c.content);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, "This is not a 3D file");
        EXPECT_EQ(tftest::Dump(*r.info), untouched);
    }
    // A file that cannot be opened gives the same message as one with the wrong tag.
    const auto missing = Read3D(dir.Path("missing.dat"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.message, kMsgNot3DFile);
    EXPECT_TRUE(ReadText("\n\n 3DA:" + body).ok);
}

TEST_F(Reader3D, ComputeColorsGivesTheWorkedColours)
{
    // Speeds 0, 0.5, 1 and 0.25; types 1 to 4; the domain's corners.
    const auto r = ReadText(Header() + "1 4 0\n" + Particle(1, 0, 0, 0, 1, 0, 0, 0, 1) +
                            Particle(2, 10, 20, 5, 1, 0, 0.5, 0, 2) +
                            Particle(3, 5, 10, 2.5, 1, 0, 0, 1, 3) +
                            Particle(4, -0.2, 20, 10, 1, 0.25, 0, 0, 4));
    ASSERT_TRUE(r.ok);
    const auto& ps = r.info->m_arrSteps.at(0)->m_listParticles;
    ASSERT_EQ(ps.size(), 4u);
    // The colours run from blue over green to red, with 510 levels over the range. Speed 0.25 in
    // 0..1 gives 127.5, cut to 127, hence (0, 127, 128). Type 3 in 1..4 gives 340, which is 85
    // past green, hence (85, 170, 0).
    const ColorRef speed[] = {RGB(0, 0, 255), RGB(0, 255, 0), RGB(255, 0, 0), RGB(0, 127, 128)};
    const ColorRef part[] = {RGB(0, 0, 255), RGB(0, 170, 85), RGB(85, 170, 0), RGB(255, 0, 0)};
    for (std::size_t k = 0; k < ps.size(); ++k) {
        SCOPED_TRACE("particle " + std::to_string(k + 1));
        EXPECT_EQ(ps[k].m_crSpeed, speed[k]);
        EXPECT_EQ(ps[k].m_crPart, part[k]);
        EXPECT_EQ(ps[k].m_crDiameter, RGB(0, 255, 0));
    }
    // Minimum corner black, maximum corner white.
    for (ColorRef c : {ps[0].m_crX, ps[0].m_crY, ps[0].m_crZ, ps[0].m_crCoord})
        EXPECT_EQ(c, RGB(0, 0, 0));
    for (ColorRef c : {ps[1].m_crX, ps[1].m_crY, ps[1].m_crZ, ps[1].m_crCoord})
        EXPECT_EQ(c, RGB(255, 255, 255));
    // X, Y and Z supply red, green and blue. The middle of each axis gives 127.5, cut to 127.
    EXPECT_EQ(ps[2].m_crCoord, RGB(127, 127, 127));
    // Outside the domain: X -0.2 gives -5.1, truncated -5, low byte 251;
    // Z 10 (twice the extent) gives 510, low byte 254.
    EXPECT_EQ(ps[3].m_crX, RGB(251, 251, 251));
    EXPECT_EQ(ps[3].m_crZ, RGB(254, 254, 254));
    EXPECT_EQ(ps[3].m_crCoord, RGB(251, 255, 254));

    // Types 1 and 2 only: blue and red; all speeds equal: green.
    const auto two = ReadText(Header() + "1 2 0\n" + Particle(1, 0, 0, 0, 1, 1, 0, 0, 1) +
                              Particle(2, 0, 0, 0, 2, 1, 0, 0, 2));
    ASSERT_TRUE(two.ok);
    const auto& qs = two.info->m_arrSteps.at(0)->m_listParticles;
    EXPECT_EQ(qs.at(0).m_crPart, RGB(0, 0, 255));
    EXPECT_EQ(qs.at(1).m_crPart, RGB(255, 0, 0));
    EXPECT_EQ(qs.at(0).m_crSpeed, RGB(0, 255, 0));
    EXPECT_EQ(qs.at(1).m_crSpeed, RGB(0, 255, 0));
    // The diameters 1 and 2 are the two ends of their range, so here they differ in colour, unlike
    // in the read above.
    EXPECT_EQ(qs.at(0).m_crDiameter, RGB(0, 0, 255));
    EXPECT_EQ(qs.at(1).m_crDiameter, RGB(255, 0, 0));
}

TEST_F(Reader3D, AcceptsRealsOfTheDocumentedLengths)
{
    const std::string real19 = "1.23456789012345678";          // a 32-bit value
    const std::string real27 = "-1.2345678901234567890123e5";  // a 64-bit value
    // Guards the two literals: if someone edits them, the test must still cover the lengths it is
    // about.
    ASSERT_EQ(real19.size(), 19u);
    ASSERT_EQ(real27.size(), 27u);
    // The particle line is spelled out because Particle takes doubles and would not pass on the
    // digits as written.
    const auto r = ReadText("3DA:\n" + real27 + " 10 0 10 0 10\n0.5 0.1 0.8 0.3\n0\n1 1 0\n1 " +
                            real19 + " 1 1 0.5 0 0 0 0 0 0 0 0 0 1\n");
    ASSERT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(r.info->m_dXmin, -1.2345678901234567890123e5);
    ASSERT_EQ(r.info->m_arrSteps.size(), 1u);
    EXPECT_FLOAT_EQ(r.info->m_arrSteps[0]->m_listParticles.at(0).m_fX, 1.23456789012345678f);
}

TEST_F(Reader3D, AxisWithoutOrWithReversedExtent)
{
    // Y and Z have no extent. The first particle lies on their bounds and the second off them, so
    // both 0 / 0 and a non-zero value over 0 would arise in a plain division; the expected share
    // is 0 in both cases.
    const auto r = ReadText(Header("0", "0 10 3 3 1 1") + "1 2 0\n" +
                            Particle(1, 10, 3, 1, 1, 0, 0, 0, 1) +
                            Particle(2, 10, 7, -4, 1, 0, 0, 0, 1));
    ASSERT_TRUE(r.ok);
    for (const C3DBallInfo& p : r.info->m_arrSteps.at(0)->m_listParticles) {
        EXPECT_EQ(p.m_crX, RGB(255, 255, 255));
        EXPECT_EQ(p.m_crY, RGB(0, 0, 0));
        EXPECT_EQ(p.m_crZ, RGB(0, 0, 0));
        EXPECT_EQ(p.m_crCoord, RGB(255, 0, 0));
    }
    // A reversed axis (first bound above the second) runs the other way.
    const auto rev = ReadText(Header("0", "10 0 0 20 0 5") + "1 2 0\n" +
                              Particle(1, 10, 0, 0, 1, 0, 0, 0, 1) +
                              Particle(2, 0, 0, 0, 1, 0, 0, 0, 1));
    ASSERT_TRUE(rev.ok);
    // With bounds 10 and 0, X = 10 gives (10 - 10) / (0 - 10) = 0, black, and X = 0 gives (0 - 10)
    // / (0 - 10) = 1, white.
    EXPECT_EQ(rev.info->m_arrSteps.at(0)->m_listParticles.at(0).m_crX, RGB(0, 0, 0));
    EXPECT_EQ(rev.info->m_arrSteps.at(0)->m_listParticles.at(1).m_crX, RGB(255, 255, 255));
}
