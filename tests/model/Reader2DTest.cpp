#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/Color.h"
#include "common/Messages.h"
#include "platform/TextInput.h"
#include "tests/model/ModelTestSupport.h"

using tftest::Read2D;

namespace {

// "2DA:", the domain, the four parameters and no static boundary.
std::string Header(const std::string& domain = "0 10 0 5", const std::string& statics = "0")
{
    return "2DA:\n" + domain + "\n0.6 0.01 0.9 0.5\n" + statics + "\n";
}

// A particle line with the given velocity, diameter and type.
std::string Particle(int i, double x, double y, double d, double u, double v, double type)
{
    return std::to_string(i) + " " + FormatReal(x) + " " + FormatReal(y) + " " + FormatReal(d) +
           " 0 " + FormatReal(u) + " " + FormatReal(v) + " 0 " + FormatReal(type) + "\n";
}

class Reader2D : public ::testing::Test
{
protected:
    tftest::TempDir dir;
    tftest::Read2DResult ReadText(const std::string& text)
    {
        return Read2D(dir.Write("anim.dat", text));
    }
};

} // namespace

TEST_F(Reader2D, ScaleFitsTheDomainInto800By650)
{
    struct Case { const char* domain; double scale; int left, right, top, bottom; };
    const Case cases[] = {
        {"0 10 0 5", 80, 0, 800, 0, 400},
        {"0 10 0 10", 65, 0, 650, 0, 650},
        {"0 5 0 10", 65, 0, 325, 0, 650},
        {"-5 5 2 12", 65, -325, 325, 130, 780},
        {"0 800 0 650", 1, 0, 800, 0, 650},
        {"0 1600 0 100", 0.5, 0, 800, 0, 50},
        // Truncation toward zero, not down: -80.8 gives -80.
        {"-1.01 8.99 0.5 5.5", 80, -80, 719, 40, 440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.domain);
        const auto r = ReadText(Header(c.domain));
        ASSERT_TRUE(r.ok);
        EXPECT_NEAR(r.scale, c.scale, 1e-12 * c.scale);
        EXPECT_EQ(r.info->m_nLeft, c.left);
        EXPECT_EQ(r.info->m_nRight, c.right);
        EXPECT_EQ(r.info->m_nTop, c.top);
        EXPECT_EQ(r.info->m_nBottom, c.bottom);
    }
}

TEST_F(Reader2D, ParticleLineBecomesARecordInPicturePixels)
{
    const auto r = ReadText(Header() + "5 1 0\n1 2.5 3.0 0.5 0.1 1.0 -2.0 7 3\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.info->m_fConcentration, 0.6f);
    EXPECT_EQ(r.info->m_fShearRate, 0.01f);
    EXPECT_EQ(r.info->m_fRestitution, 0.9f);
    EXPECT_EQ(r.info->m_fFriction, 0.5f);
    ASSERT_EQ(r.info->m_arrSteps.size(), 1u);
    const C2DBallInfoList& step = *r.info->m_arrSteps[0];
    EXPECT_EQ(step.m_nTime, 5);
    EXPECT_EQ(step.m_nParticleCount, 1);
    EXPECT_EQ(step.m_nDynamicShapeCount, 0);
    ASSERT_EQ(step.m_listParticles.size(), 1u);
    const C2DBallInfo& p = step.m_listParticles[0];
    EXPECT_EQ(p.m_nIndex, 1);
    EXPECT_FLOAT_EQ(p.m_fX, 200.0f);
    EXPECT_FLOAT_EQ(p.m_fY, 240.0f);
    EXPECT_FLOAT_EQ(p.m_fDiameter, 40.0f);
    EXPECT_FLOAT_EQ(p.m_fAngle, -0.1f);
    EXPECT_EQ(p.m_fU, 1.0f);
    EXPECT_EQ(p.m_fV, -2.0f);
    EXPECT_FLOAT_EQ(p.m_fSpeed, 2.2360680f);
    EXPECT_EQ(p.m_dPart, 3.0);
}

TEST_F(Reader2D, ParticlesAreNumberedByPositionAndBoundariesScaled)
{
    const auto r = ReadText(Header("0 10 0 5", "1\n4 line 0 5 10 5") +
                            "3 3 1\n9 line 1 0 2 0.5\n" + Particle(7, 1, 1, 1, 0, 0, 1) +
                            Particle(7, 2, 2, 1, 0, 0, 1) + Particle(7, 3, 3, 1, 0, 0, 1) +
                            "4 0 0\n");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.info->m_arrStaticShapes.size(), 1u);
    EXPECT_EQ(r.info->m_arrStaticShapes[0]->m_strKind, "line");
    EXPECT_EQ(r.info->m_arrStaticShapes[0]->m_arrParams, (std::vector<double>{0, 400, 800, 400}));
    ASSERT_EQ(r.info->m_arrSteps.size(), 2u);
    const C2DBallInfoList& first = *r.info->m_arrSteps[0];
    ASSERT_EQ(first.m_arrDynamicShapes.size(), 1u);
    EXPECT_EQ(first.m_arrDynamicShapes[0]->m_arrParams, (std::vector<double>{80, 0, 160, 40}));
    ASSERT_EQ(first.m_listParticles.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(first.m_listParticles[k].m_nIndex, k + 1);
        EXPECT_FLOAT_EQ(first.m_listParticles[k].m_fX, 80.0f * (k + 1));
    }
    // A step without particles and boundaries is still a step.
    EXPECT_EQ(r.info->m_arrSteps[1]->m_nTime, 4);
    EXPECT_TRUE(r.info->m_arrSteps[1]->m_listParticles.empty());
    EXPECT_TRUE(r.info->m_arrSteps[1]->m_arrDynamicShapes.empty());
}

TEST_F(Reader2D, RangesRunOverAllStepsWithTruncatedTypesAndPixelDiameters)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<double>> steps;  // per particle: d, u, v, type
        float speedMin, speedMax, diameterMin, diameterMax;
        int partMin, partMax;
    };
    const Case cases[] = {
        {"types 1 and 2", {{0.5, 1, 0, 1}, {0.5, 1, 0, 2}}, 1, 1, 40, 40, 1, 2},
        {"types 1.7 and 2.9", {{0.5, 1, 0, 1.7}, {0.5, 1, 0, 2.9}}, 1, 1, 40, 40, 1, 2},
        {"negative types", {{0.5, 1, 0, -2.9}, {0.5, 1, 0, -0.5}}, 1, 1, 40, 40, -2, 0},
        {"diameters 0.5 and 1.0", {{0.5, 0, 0, 1}, {1.0, 0, 0, 1}}, 0, 0, 40, 80, 1, 1},
        {"one particle of speed 5", {{1, 3, 4, 1}}, 5, 5, 80, 80, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = Header() + "1 " + std::to_string(c.steps.size()) + " 0\n";
        int i = 1;
        for (const auto& p : c.steps)
            text += Particle(i++, 1, 1, p[0], p[1], p[2], p[3]);
        const auto r = ReadText(text);
        ASSERT_TRUE(r.ok);
        EXPECT_FLOAT_EQ(r.info->m_fSpeedMin, c.speedMin);
        EXPECT_FLOAT_EQ(r.info->m_fSpeedMax, c.speedMax);
        EXPECT_FLOAT_EQ(r.info->m_fDiameterMin, c.diameterMin);
        EXPECT_FLOAT_EQ(r.info->m_fDiameterMax, c.diameterMax);
        EXPECT_EQ(r.info->m_nPartMin, c.partMin);
        EXPECT_EQ(r.info->m_nPartMax, c.partMax);
    }
    // The extremes cover every step, not just the first.
    const auto r = ReadText(Header() + "1 1 0\n" + Particle(1, 1, 1, 0.5, 1, 0, 2) + "2 1 0\n" +
                            Particle(1, 1, 1, 1.0, 6, 8, 5) + "3 1 0\n" +
                            Particle(1, 1, 1, 0.25, 0, 0, 3));
    ASSERT_TRUE(r.ok);
    EXPECT_FLOAT_EQ(r.info->m_fSpeedMin, 0);
    EXPECT_FLOAT_EQ(r.info->m_fSpeedMax, 10);
    EXPECT_FLOAT_EQ(r.info->m_fDiameterMin, 20);
    EXPECT_FLOAT_EQ(r.info->m_fDiameterMax, 80);
    EXPECT_EQ(r.info->m_nPartMin, 2);
    EXPECT_EQ(r.info->m_nPartMax, 5);
}

TEST_F(Reader2D, WithoutStepsTheRangesKeepTheirStartingValues)
{
    const auto r = ReadText(Header("0 10 0 5", "1\n1 line 0 0 10 0"));
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.info->m_arrSteps.empty());
    EXPECT_EQ(r.info->m_arrStaticShapes.size(), 1u);
    EXPECT_EQ(r.info->m_fSpeedMin, 65535.0f);
    EXPECT_EQ(r.info->m_fSpeedMax, -65535.0f);
    // The diameter extremes are stored multiplied by the scale (80).
    EXPECT_EQ(r.info->m_fDiameterMin, 65535.0f * 80);
    EXPECT_EQ(r.info->m_fDiameterMax, -65535.0f * 80);
    EXPECT_EQ(r.info->m_nPartMin, 65534);
    EXPECT_EQ(r.info->m_nPartMax, -1);
}

TEST_F(Reader2D, IncompleteLastStepIsDroppedWithItsParticles)
{
    const std::string complete = Header() + "1 1 0\n" + Particle(1, 1, 1, 0.5, 1, 0, 1);
    // The second step's first particle is the fastest, widest and of the
    // highest type; the step breaks off in its second particle.
    const auto r = ReadText(complete + "2 2 0\n" + Particle(1, 1, 1, 2.0, 30, 40, 9) + "2 1 1 0.5");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.info->m_arrSteps.size(), 1u);
    EXPECT_EQ(r.info->m_arrSteps[0]->m_nTime, 1);
    EXPECT_FLOAT_EQ(r.info->m_fSpeedMax, 1);
    EXPECT_FLOAT_EQ(r.info->m_fDiameterMax, 40);
    EXPECT_EQ(r.info->m_nPartMax, 1);
    // The same holds when the break is a token that is not a number.
    const auto r2 = ReadText(complete + "2 2 0\n" + Particle(1, 1, 1, 2.0, 30, 40, 9) +
                             "2 1 1 0.5 0 x 0 0 1\n3 0 0\n");
    ASSERT_TRUE(r2.ok);
    EXPECT_EQ(tftest::Dump(*r2.info), tftest::Dump(*r.info));
}

TEST_F(Reader2D, LineEndsAndLayoutDoNotMatter)
{
    const std::string lines = Header("0 10 0 5", "1\n1 line 0 0 10 0") + "10 2 0\n" +
                              Particle(1, 2.5, 3, 0.5, 1, -2, 3) + Particle(2, 5, 2.5, 1, 3, 4, 1);
    ASSERT_EQ(lines.back(), '\n');
    std::string oneLine = lines;
    for (char& ch : oneLine)
        if (ch == '\n')
            ch = ' ';
    std::string crlf;
    for (char ch : lines)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    std::string tabs = lines;
    for (char& ch : tabs)
        if (ch == ' ')
            ch = '\t';
    const auto reference = ReadText(lines);
    ASSERT_TRUE(reference.ok);
    ASSERT_EQ(reference.info->m_arrSteps.size(), 1u);
    const std::string expected = tftest::Dump(*reference.info);
    struct Case { const char* name; std::string text; };
    const Case cases[] = {
        {"without the final line end", lines.substr(0, lines.size() - 1)},
        {"everything on one line", oneLine},
        {"CR LF line ends", crlf},
        {"tabs for blanks", tabs},
        {"trailing blank lines", lines + "\n\n  \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = ReadText(c.text);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(tftest::Dump(*r.info), expected);
    }
}

// A kind word other than "line" gives a shape with an empty kind and no
// parameters, and the tokens after the word are read as what comes next.
TEST_F(Reader2D, UnknownBoundaryKindLeavesTheFollowingTokensToWhatComesNext)
{
    // Static: "1 arc" is a whole record; "9 line 1 2 3 4" becomes the second.
    {
        const auto r = ReadText(Header("0 10 0 5", "2\n1 arc 9 line 1 2 3 4") + "5 0 0\n");
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.info->m_arrStaticShapes.size(), 2u);
        EXPECT_EQ(r.info->m_arrStaticShapes[0]->m_strKind, "");
        EXPECT_TRUE(r.info->m_arrStaticShapes[0]->m_arrParams.empty());
        EXPECT_EQ(r.info->m_arrStaticShapes[1]->m_strKind, "line");
        EXPECT_EQ(r.info->m_arrStaticShapes[1]->m_arrParams, (std::vector<double>{80, 160, 240, 320}));
        ASSERT_EQ(r.info->m_arrSteps.size(), 1u);
        EXPECT_EQ(r.info->m_arrSteps[0]->m_nTime, 5);
    }
    // The numbers meant for the circle become a step header: itime 5, N 0,
    // NB_dynamics 0; the real step follows as the second step.
    {
        const auto r = ReadText(Header("0 10 0 5", "1\n1 circle 5 0 0") + "7 1 0\n" +
                                Particle(1, 1, 1, 0.5, 0, 0, 1));
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.info->m_arrStaticShapes.size(), 1u);
        EXPECT_EQ(r.info->m_arrStaticShapes[0]->m_strKind, "");
        ASSERT_EQ(r.info->m_arrSteps.size(), 2u);
        EXPECT_EQ(r.info->m_arrSteps[0]->m_nTime, 5);
        EXPECT_TRUE(r.info->m_arrSteps[0]->m_listParticles.empty());
        EXPECT_EQ(r.info->m_arrSteps[1]->m_nTime, 7);
        EXPECT_EQ(r.info->m_arrSteps[1]->m_listParticles.size(), 1u);
    }
    // A dynamic boundary "Line" (capital L): its four numbers and the first
    // five of the particle line are read as the particle; the last four
    // values of the particle line become a step header (itime 0, N 0,
    // NB_dynamics 0) and a step that breaks off after its itime.
    {
        const auto r = ReadText(Header() + "1 0 0\n" + "2 1 1\n1 Line 0 0 10 0\n" +
                                Particle(1, 1, 1, 0.5, 0, 0, 1));
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.info->m_arrSteps.size(), 3u);
        EXPECT_EQ(r.info->m_arrSteps[0]->m_nTime, 1);
        const C2DBallInfoList& step = *r.info->m_arrSteps[1];
        EXPECT_EQ(step.m_nTime, 2);
        ASSERT_EQ(step.m_arrDynamicShapes.size(), 1u);
        EXPECT_EQ(step.m_arrDynamicShapes[0]->m_strKind, "");
        EXPECT_TRUE(step.m_arrDynamicShapes[0]->m_arrParams.empty());
        ASSERT_EQ(step.m_listParticles.size(), 1u);
        const C2DBallInfo& p = step.m_listParticles[0];
        EXPECT_EQ(p.m_fX, 0.0f);
        EXPECT_EQ(p.m_fY, 800.0f);   // 10 x 80
        EXPECT_EQ(p.m_fDiameter, 0.0f);
        EXPECT_EQ(p.m_fAngle, -1.0f);
        EXPECT_EQ(p.m_fU, 1.0f);
        EXPECT_EQ(p.m_fV, 1.0f);
        EXPECT_EQ(p.m_dPart, 0.0);
        EXPECT_EQ(r.info->m_arrSteps[2]->m_nTime, 0);
        EXPECT_TRUE(r.info->m_arrSteps[2]->m_listParticles.empty());
    }
    // The same with a line that is long enough to be read as a particle.
    {
        const auto r = ReadText(Header() + "2 1 1\n1 Line 0 0.125 0.25 0.5 0 3 4 " +
                                "0 2\n3 0 0\n");
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.info->m_arrSteps.size(), 2u);
        const C2DBallInfoList& step = *r.info->m_arrSteps[0];
        ASSERT_EQ(step.m_arrDynamicShapes.size(), 1u);
        EXPECT_EQ(step.m_arrDynamicShapes[0]->m_strKind, "");
        ASSERT_EQ(step.m_listParticles.size(), 1u);
        EXPECT_FLOAT_EQ(step.m_listParticles[0].m_fX, 10.0f);   // 0.125 x 80
        EXPECT_FLOAT_EQ(step.m_listParticles[0].m_fY, 20.0f);
        EXPECT_FLOAT_EQ(step.m_listParticles[0].m_fSpeed, 5.0f);
        EXPECT_EQ(step.m_listParticles[0].m_dPart, 2.0);
        EXPECT_EQ(r.info->m_arrSteps[1]->m_nTime, 3);
    }
    // An empty-looking kind is impossible (white space separates tokens), so
    // the record's number itself can be taken as the kind word.
    {
        const auto r = ReadText(Header("0 10 0 5", "1\n1 2") + "6 0 0\n");
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.info->m_arrStaticShapes.size(), 1u);
        EXPECT_EQ(r.info->m_arrStaticShapes[0]->m_strKind, "");
        ASSERT_EQ(r.info->m_arrSteps.size(), 1u);
        EXPECT_EQ(r.info->m_arrSteps[0]->m_nTime, 6);
    }
}

TEST_F(Reader2D, RefusesAnythingButTheExactTag)
{
    const std::string body = "\n0 10 0 5\n0.6 0.01 0.9 0.5\n0\n1 0 0\n";
    struct Case { const char* name; std::string content; };
    const Case cases[] = {
        {"3D animation", "3DA:" + body},
        {"tag in lower case", "2da:" + body},
        {"tag without colon", "2DA" + body},
        {"tag followed by characters", "2DA:0" + body},
        {"2D force file", "2DF:\n1 0\n"},
        {"3D force file", "3DF:\n1 0\n"},
        {"empty file", ""},
        {"white space only", "\n \n"},
        {"tag of 300 characters", "2DA:" + std::string(296, 'x') + body},
    };
    const std::string untouched = tftest::Dump(C2DRenderInfo());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = ReadText(c.content);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, "This is not a 2D file");
        EXPECT_EQ(tftest::Dump(*r.info), untouched);
    }
    for (const std::string& path : {dir.Path("missing.dat"), dir.Path("")}) {
        SCOPED_TRACE(path);
        const auto r = Read2D(path);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, kMsgNot2DFile);
        EXPECT_EQ(tftest::Dump(*r.info), untouched);
    }
    // Preceding blank lines are fine.
    EXPECT_TRUE(ReadText("\n\n   2DA:" + body).ok);
}

TEST_F(Reader2D, ComputeColorsGivesTheWorkedColours)
{
    // Speeds 0, 2.5, 5, 7.5, 10 (u only); diameters all 0.5; types 1 to 4 and
    // one type 2.5; positions on the 800 by 400 picture (scale 80).
    const auto r = ReadText(Header() + "1 5 0\n" + Particle(1, 5, 2.5, 0.5, 0, 0, 1) +
                            Particle(2, 0, 0, 0.5, 2.5, 0, 2) + Particle(3, 10, 5, 0.5, 5, 0, 3) +
                            Particle(4, -0.125, 0, 0.5, 7.5, 0, 4) +
                            Particle(5, 5, 5, 0.5, -10, 0, 2.5));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.info->m_arrSteps.size(), 1u);
    const auto& ps = r.info->m_arrSteps[0]->m_listParticles;
    ASSERT_EQ(ps.size(), 5u);
    const ColorRef speed[] = {RGB(0, 0, 255), RGB(0, 127, 128), RGB(0, 255, 0), RGB(127, 128, 0),
                              RGB(255, 0, 0)};
    const ColorRef part[] = {RGB(0, 0, 255), RGB(0, 170, 85), RGB(85, 170, 0), RGB(255, 0, 0),
                             RGB(0, 255, 0)};
    for (std::size_t k = 0; k < ps.size(); ++k) {
        SCOPED_TRACE("particle " + std::to_string(k + 1));
        EXPECT_EQ(ps[k].m_crSpeed, speed[k]);
        EXPECT_EQ(ps[k].m_crPart, part[k]);
        EXPECT_EQ(ps[k].m_crDiameter, RGB(0, 255, 0)) << "all diameters equal";
    }
    // Picture pixel (400, 200) of an 800 by 400 picture.
    EXPECT_EQ(ps[0].m_crX, RGB(127, 127, 127));
    EXPECT_EQ(ps[0].m_crY, RGB(127, 127, 127));
    EXPECT_EQ(ps[0].m_crCoord, RGB(127, 127, 122));
    // The corners: black at the top left, white at the bottom right.
    EXPECT_EQ(ps[1].m_crX, RGB(0, 0, 0));
    EXPECT_EQ(ps[1].m_crCoord, RGB(0, 0, 122));
    EXPECT_EQ(ps[2].m_crX, RGB(255, 255, 255));
    EXPECT_EQ(ps[2].m_crY, RGB(255, 255, 255));
    EXPECT_EQ(ps[2].m_crCoord, RGB(255, 255, 122));
    // Ten pixels left of the left edge: gx = -3, whose low byte is 253.
    EXPECT_FLOAT_EQ(ps[3].m_fX, -10.0f);
    EXPECT_EQ(ps[3].m_crX, RGB(253, 253, 253));
    EXPECT_EQ(ps[3].m_crCoord, RGB(253, 0, 122));

    // A type with a fraction can lie above the truncated range: types 1 and
    // 2.5 give the range 1 .. 2, and 2.5 wraps (t = 510).
    const auto w = ReadText(Header() + "1 2 0\n" + Particle(1, 1, 1, 0.5, 0, 0, 1) +
                            Particle(2, 1, 1, 0.5, 0, 0, 2.5));
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.info->m_nPartMin, 1);
    EXPECT_EQ(w.info->m_nPartMax, 2);
    EXPECT_EQ(w.info->m_arrSteps[0]->m_listParticles[0].m_crPart, RGB(0, 0, 255));
    EXPECT_EQ(w.info->m_arrSteps[0]->m_listParticles[1].m_crPart, RGB(254, 1, 0));
}

TEST_F(Reader2D, OneTypeOrOneDiameterGivesPureGreen)
{
    const auto r = ReadText(Header() + "1 2 0\n" + Particle(1, 1, 1, 0.5, 1, 0, 4) +
                            Particle(2, 1, 1, 0.5, 2, 0, 4) + "2 1 0\n" +
                            Particle(1, 1, 1, 0.5, 3, 0, 4));
    ASSERT_TRUE(r.ok);
    for (const auto& step : r.info->m_arrSteps)
        for (const C2DBallInfo& p : step->m_listParticles) {
            EXPECT_EQ(p.m_crPart, RGB(0, 255, 0));
            EXPECT_EQ(p.m_crDiameter, RGB(0, 255, 0));
        }
    // The speed ramp runs over both steps: 1 is blue, 3 red.
    EXPECT_EQ(r.info->m_arrSteps[0]->m_listParticles[0].m_crSpeed, RGB(0, 0, 255));
    EXPECT_EQ(r.info->m_arrSteps[1]->m_listParticles[0].m_crSpeed, RGB(255, 0, 0));
}
