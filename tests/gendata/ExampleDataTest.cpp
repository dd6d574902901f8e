// The example generator: its files must read back with the viewer's own
// readers, hold a physically sound simulation, and be the same bytes for the
// same seed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "anim2d/2DAnimationReader.h"
#include "anim3d/3DAnimationReader.h"
#include "forces/ForceReader.h"
#include "tools/gendata/ExampleData.h"

namespace fs = std::filesystem;

namespace {

// Each test gets an empty scratch folder, has the generator write an animation file and a force
// file into it, and judges the result in two ways: as raw text through Slurp and CountLines, and
// as parsed content through the viewer's readers. The animation has to be read first, because the
// force reader fills the same info object and CheckContacts then sets each force step against the
// particles and friction read before. Other tests compare bytes between runs, provoke failures and
// drive the command line program.
class ExampleDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id plus test name keeps tests that run at the same time out of each other's
        // files.
        m_dir = fs::temp_directory_path() /
                ("tessaflux_gendata_" + std::to_string(::getpid()) + "_" + info->name());
        // Process ids are reused, so a run that died before TearDown may have left a folder of
        // this name.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    fs::path m_dir;
};

std::string Slurp(const std::string& path)
{
    // Binary mode turns off line end translation, so comparisons see the exact bytes. A file that
    // cannot be opened gives an empty string, which ExpectCleanLines rejects.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts line ends, which equals the number of lines only when the last line is terminated;
// ExpectCleanLines checks that.
std::size_t CountLines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

// One value per blank, one record per line, a line end after the last line,
// no decimal commas.
void ExpectCleanLines(const std::string& text)
{
    // Must stop here on empty text, since back() on an empty string is undefined. The ASSERT
    // leaves only this helper; the calling test goes on.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find("  "), std::string::npos);
    EXPECT_EQ(text.find(" \n"), std::string::npos);
    EXPECT_EQ(text.find("\n "), std::string::npos);
    EXPECT_EQ(text.find('\t'), std::string::npos);
    EXPECT_EQ(text.find(','), std::string::npos);
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
}

// Checks shared by both dimensions on one step: the contacts are real
// (centres closer than the sum of radii, compressive normal force, tangential
// force within the Coulomb limit) and complete (every clearly overlapping
// pair is listed). Pos(k) gives the centre of the k-th particle (1-based) and
// its radius, in the store's units.
template <class TList, class TPos>
void CheckContacts(const TList& list, int n, float friction, TPos pos, std::int64_t& contacts)
{
    // Particle numbers start at 1, so the table has n + 1 rows and columns and index 0 stays
    // unused.
    std::vector<std::vector<bool>> listed(static_cast<std::size_t>(n) + 1,
                                          std::vector<bool>(static_cast<std::size_t>(n) + 1, false));
    EXPECT_EQ(list.m_Nlist, static_cast<std::int32_t>(list.m_contacts.size()));
    for (const auto& c : list.m_contacts) {
        // These are ASSERTs because the numbers index the table and are handed to pos; going on
        // with one out of range would read outside both.
        ASSERT_GE(c.m_ia, 1);
        ASSERT_LE(c.m_ia, n);
        ASSERT_GE(c.m_ib, 1);
        ASSERT_LE(c.m_ib, n);
        ASSERT_NE(c.m_ia, c.m_ib);
        EXPECT_FALSE(listed[c.m_ia][c.m_ib]) << "contact listed twice";
        // Marking both orders means that 3-7 followed by 7-3 counts as a duplicate, and the
        // completeness check below need only look at i < j.
        listed[c.m_ia][c.m_ib] = listed[c.m_ib][c.m_ia] = true;
        double ra = 0, rb = 0;
        const auto a = pos(c.m_ia, ra), b = pos(c.m_ib, rb);
        double d2 = 0, size2 = 0;
        // The length of the vector from pos sets the dimension, two or three. size2 is the squared
        // distance of a from the origin, needed because rounding errors grow with the size of the
        // coordinates.
        for (std::size_t k = 0; k < a.size(); ++k) {
            d2 += (a[k] - b[k]) * (a[k] - b[k]);
            size2 += a[k] * a[k];
        }
        // Seven significant digits: a contact that has only just formed may
        // look apart by the rounding of the coordinates and diameters.
        const double rounding = 1e-6 * (std::sqrt(size2) + ra + rb);
        // With a centre at (300, 400) and two radii of 5 the tolerance is 1e-6 * 510 = 0.00051, so
        // a distance of 10.0004 still passes and 10.001 fails.
        EXPECT_LT(std::sqrt(d2), ra + rb + rounding) << c.m_ia << "-" << c.m_ib;
        EXPECT_GE(c.m_FN, 0.0f);
        // The factor allows for rounding in the file: with friction 0.5 and a normal force of 2
        // the limit is 1.0001. The tiny constant keeps the limit above zero when the normal force
        // is zero.
        EXPECT_LE(std::fabs(c.m_FT), friction * c.m_FN * (1.0f + 1e-4f) + 1e-12f);
        // The caller's total runs on over all steps and is later compared with the line count of
        // the force file.
        ++contacts;
    }
    // Tries each unordered pair once, 1770 pairs per step for 60 particles, without relying on the
    // contact list.
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            double ri = 0, rj = 0;
            const auto a = pos(i, ri), b = pos(j, rj);
            double d2 = 0;
            for (std::size_t k = 0; k < a.size(); ++k)
                d2 += (a[k] - b[k]) * (a[k] - b[k]);
            // Only a clear overlap must be listed. For radii adding up to 10 that means a distance
            // below 9.99; between there and touching, rounding may decide either way, so a missing
            // pair is accepted.
            if (std::sqrt(d2) < (ri + rj) * (1.0 - 1e-3)) {
                EXPECT_TRUE(listed[i][j]) << "overlapping pair " << i << "-" << j << " missing";
            }
        }
}

TEST_F(ExampleDataTest, TwoDimensionalFilesReadBackAsARealSimulation)
{
    CExampleOptions options;
    options.nParticles = 60;
    options.nSteps = 24;
    options.nSeed = 5;
    std::string error;
    ASSERT_TRUE(WriteExample2D(options, Path("a.dat"), Path("f.dat"), error)) << error;

    const std::string anim = Slurp(Path("a.dat")), forces = Slurp(Path("f.dat"));
    ExpectCleanLines(anim);
    ExpectCleanLines(forces);

    C2DRenderInfo info;
    double scale = 0;
    ASSERT_TRUE(Read2DAnimationFile(Path("a.dat"), info, scale, error)) << error;
    ASSERT_EQ(info.m_arrSteps.size(), 24u);
    // Each static shape takes one line of the file, so the count below comes to 4 + 6 + 24 * 62 =
    // 1498.
    ASSERT_EQ(info.m_arrStaticShapes.size(), 6u);
    for (const auto& shape : info.m_arrStaticShapes) {
        EXPECT_EQ(shape->m_strKind, "line");
        EXPECT_EQ(shape->m_arrParams.size(), 4u);
    }
    // Header lines, then per step its header, the gate and one line per particle.
    EXPECT_EQ(CountLines(anim), 4 + 6 + 24 * (2 + 60u));
    EXPECT_EQ(info.m_nPartMin, 1);
    EXPECT_EQ(info.m_nPartMax, 2);
    EXPECT_GT(info.m_fFriction, 0.0f);
    EXPECT_GT(info.m_nRight - info.m_nLeft, 0);
    EXPECT_GT(info.m_nBottom - info.m_nTop, 0);

    for (const auto& step : info.m_arrSteps) {
        ASSERT_EQ(step->m_nParticleCount, 60);
        ASSERT_EQ(step->m_listParticles.size(), 60u);
        // Has to hold before element 0 is used, here and in the gate comparison after the loop.
        ASSERT_EQ(step->m_arrDynamicShapes.size(), 1u);
        EXPECT_EQ(step->m_arrDynamicShapes[0]->m_strKind, "line");
        // Every bead inside the box; a wall may be pressed in, but never by
        // more than half a radius (the pixel bounds are truncated: 1 px).
        for (const C2DBallInfo& p : step->m_listParticles) {
            // A quarter of the diameter is half the radius. For a diameter of 8 the margin is 2,
            // so with a left bound of 0 and the one pixel of slack the centre may come as close as
            // x = 1.
            const float margin = p.m_fDiameter / 4.0f;
            EXPECT_GE(p.m_fX - margin, info.m_nLeft - 1.0f);
            EXPECT_LE(p.m_fX + margin, info.m_nRight + 1.0f);
            EXPECT_GE(p.m_fY - margin, info.m_nTop - 1.0f);
            EXPECT_LE(p.m_fY + margin, info.m_nBottom + 1.0f);
        }
    }
    EXPECT_GT(info.m_arrSteps[1]->m_nTime, info.m_arrSteps[0]->m_nTime);

    // The beads move, fall (downward coordinate grows) and roll; the gate
    // slides open.
    const auto meanY = [](const C2DBallInfoList& s) {
        // The mean is compared rather than single beads, since one bead may bounce upwards while
        // the whole lot falls.
        double y = 0;
        for (const auto& p : s.m_listParticles)
            y += p.m_fY;
        return y / static_cast<double>(s.m_listParticles.size());
    };
    const C2DBallInfoList& first = *info.m_arrSteps.front();
    const C2DBallInfoList& last = *info.m_arrSteps.back();
    EXPECT_GT(meanY(last), meanY(first));
    EXPECT_GT(info.m_fSpeedMax, 0.1f);
    bool turned = false;
    // One bead turned by more than the threshold is enough; beads that never touched anything need
    // not have rolled.
    for (const auto& p : last.m_listParticles)
        turned = turned || std::fabs(p.m_fAngle) > 0.01f;
    EXPECT_TRUE(turned);
    EXPECT_GT(last.m_arrDynamicShapes[0]->m_arrParams[0], first.m_arrDynamicShapes[0]->m_arrParams[0]);

    // Reads into the info that already holds the animation, so steps and friction are at hand for
    // the contact checks.
    ASSERT_TRUE(Read2DForceFile(Path("f.dat"), info, error)) << error;
    // Equal step counts make the index k below valid in both lists.
    ASSERT_EQ(info.m_arrForceSteps.size(), 24u);
    std::int64_t contacts = 0;
    for (std::size_t k = 0; k < info.m_arrForceSteps.size(); ++k) {
        const C2DBallInfoList& step = *info.m_arrSteps[k];
        // Force step k must carry the same time as animation step k, otherwise forces would be
        // checked against positions of another moment.
        EXPECT_EQ(info.m_arrForceSteps[k]->m_itime, step.m_nTime);
        CheckContacts(*info.m_arrForceSteps[k], 60, info.m_fFriction,
                      [&](int i, double& r) {
                          // ParticleAt takes the same 1-based number that the contacts use. The
                          // radius goes back through r, the centre as the return value.
                          const C2DBallInfo& p = *step.ParticleAt(i);
                          r = p.m_fDiameter / 2.0;
                          return std::vector<double>{p.m_fX, p.m_fY};
                      },
                      contacts);
    }
    // Without contacts the loops in CheckContacts would pass with nothing checked. This asks for
    // more than 60 over 24 steps, about 2.5 per step.
    EXPECT_GT(contacts, 60);
    // One line for the file header, one per step and one per contact: 100 contacts would give 125
    // lines.
    EXPECT_EQ(CountLines(forces), 1 + 24 + static_cast<std::size_t>(contacts));
    EXPECT_LT(info.m_fMinFT, 0.0f);   // tangential forces of both signs
    EXPECT_GT(info.m_fMaxFT, 0.0f);
}

TEST_F(ExampleDataTest, ThreeDimensionalFilesReadBackAsARealSimulation)
{
    CExampleOptions options;
    options.nParticles = 80;
    options.nSteps = 70;
    options.nSeed = 9;
    std::string error;
    ASSERT_TRUE(WriteExample3D(options, Path("a.dat"), Path("f.dat"), error)) << error;

    const std::string anim = Slurp(Path("a.dat")), forces = Slurp(Path("f.dat"));
    ExpectCleanLines(anim);
    ExpectCleanLines(forces);

    C3DRenderInfo info;
    ASSERT_TRUE(Read3DAnimationFile(Path("a.dat"), info, error)) << error;
    ASSERT_EQ(info.m_arrSteps.size(), 70u);
    // The number of static shapes is taken from the reader here. With 7 of them the file would
    // have 4 + 7 + 70 * 81 = 5681 lines.
    EXPECT_EQ(CountLines(anim), 4 + info.m_arrStaticShapes.size() + 70 * (1 + 80u));
    int plates = 0, cylinders = 0;
    for (const auto& shape : info.m_arrStaticShapes) {
        ASSERT_FALSE(shape->m_strKind.empty());
        EXPECT_EQ(static_cast<int>(shape->m_arrParams.size()), ShapeParameterCount3D(shape->m_strKind));
        // The comparison adds 1 when it is true and 0 otherwise.
        plates += shape->m_strKind == "rplate";
        cylinders += shape->m_strKind == "cylinder";
    }
    // Lower bounds only, so the scene may gain plates or cylinders without breaking the test.
    EXPECT_GE(plates, 5);
    EXPECT_GE(cylinders, 1);
    EXPECT_EQ(info.m_nPartMin, 1);
    EXPECT_EQ(info.m_nPartMax, 2);

    for (const auto& step : info.m_arrSteps) {
        ASSERT_EQ(step->m_nParticleCount, 80);
        ASSERT_EQ(step->m_listParticles.size(), 80u);
        // No moving shapes in 3D, which is why a step takes just its header and 80 particle lines
        // in the count above.
        EXPECT_TRUE(step->m_arrDynamicShapes.empty());
        for (const C3DBallInfo& p : step->m_listParticles) {
            // Half a radius again, but without the extra unit of the 2D test, which is there for
            // truncated pixel bounds.
            const double margin = p.m_fDiameter / 4.0;
            EXPECT_GE(p.m_fX - margin, info.m_dXmin);
            EXPECT_LE(p.m_fX + margin, info.m_dXmax);
            EXPECT_GE(p.m_fY - margin, info.m_dYmin);
            EXPECT_LE(p.m_fY + margin, info.m_dYmax);
            EXPECT_GE(p.m_fZ - margin, info.m_dZmin);
            EXPECT_LE(p.m_fZ + margin, info.m_dZmax);
        }
    }

    // The second position value is the height: the beads fall.
    const auto meanHeight = [](const C3DBallInfoList& s) {
        double y = 0;
        for (const auto& p : s.m_listParticles)
            y += p.m_fY;
        return y / static_cast<double>(s.m_listParticles.size());
    };
    // The comparison runs the other way round than in 2D, where the coordinate grows downwards.
    EXPECT_LT(meanHeight(*info.m_arrSteps.back()), meanHeight(*info.m_arrSteps.front()));

    ASSERT_TRUE(Read3DForceFile(Path("f.dat"), info, error)) << error;
    ASSERT_EQ(info.m_arrForceSteps.size(), 70u);
    std::int64_t contacts = 0;
    for (std::size_t k = 0; k < info.m_arrForceSteps.size(); ++k) {
        const C3DBallInfoList& step = *info.m_arrSteps[k];
        EXPECT_EQ(info.m_arrForceSteps[k]->m_itime, step.m_nTime);
        CheckContacts(*info.m_arrForceSteps[k], 80, info.m_fFriction,
                      [&](int i, double& r) {
                          const C3DBallInfo& p = *step.ParticleAt(i);
                          r = p.m_fDiameter / 2.0;
                          return std::vector<double>{p.m_fX, p.m_fY, p.m_fZ};
                      },
                      contacts);
    }
    EXPECT_GT(contacts, 80);
    EXPECT_EQ(CountLines(forces), 1 + 70 + static_cast<std::size_t>(contacts));
}

TEST_F(ExampleDataTest, SameSeedSameBytesOtherSeedOtherFiles)
{
    using Writer = bool (*)(const CExampleOptions&, const std::string&, const std::string&, std::string&);
    for (Writer write : {Writer(WriteExample2D), Writer(WriteExample3D)}) {
        CExampleOptions options;
        options.nParticles = 50;
        options.nSteps = 12;
        options.nSeed = 77;
        std::string error;
        ASSERT_TRUE(write(options, Path("a1"), Path("f1"), error)) << error;
        // The second call runs in the same process, so random state carried over from the first
        // call would show up as different bytes.
        ASSERT_TRUE(write(options, Path("a2"), Path("f2"), error)) << error;
        options.nSeed = 78;
        ASSERT_TRUE(write(options, Path("a3"), Path("f3"), error)) << error;
        EXPECT_EQ(Slurp(Path("a1")), Slurp(Path("a2")));
        EXPECT_EQ(Slurp(Path("f1")), Slurp(Path("f2")));
        // Only the animation has to differ between seeds; nothing is asked of the force files.
        EXPECT_NE(Slurp(Path("a1")), Slurp(Path("a3")));
    }
}

TEST_F(ExampleDataTest, FailuresAreReported)
{
    struct Case
    {
        const char* what;
        int particles;
        int steps;
        std::string anim;
        std::string forces;
    };
    const std::string good = Path("ok.dat");
    // /dev/full can be opened but every write to it fails for lack of space, so that row tests
    // errors during writing, while the missing folders test errors on opening. The last row still
    // fits in an int; it is the step numbers derived from it that do not.
    const std::vector<Case> cases = {
        {"missing folder", 10, 2, Path("none/a.dat"), good},
        {"missing folder for the forces", 10, 2, good, Path("none/f.dat")},
        {"full device", 10, 2, "/dev/full", good},
        {"negative particle count", -1, 2, good, good},
        {"negative step count", 10, -1, good, good},
        {"step numbers beyond 32 bits", 10, 2000000000, good, good},
    };
    for (const Case& c : cases) {
        // The device is a Linux feature, so the row is skipped where it does not exist.
        if (c.anim == "/dev/full" && !fs::exists("/dev/full"))
            continue;
        CExampleOptions options;
        options.nParticles = c.particles;
        options.nSteps = c.steps;
        for (auto write : {WriteExample2D, WriteExample3D}) {
            // A fresh string per call, so that text found in it can only come from this writer.
            std::string error;
            EXPECT_FALSE(write(options, c.anim, c.forces, error)) << c.what;
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
}

#ifdef TESSAFLUX_GENDATA_EXE
// Runs the program through the shell with its output discarded. The program path is quoted here,
// but args is passed as it stands, so callers must quote paths themselves.
int RunGenerator(const std::string& args)
{
    const std::string command = std::string("'") + TESSAFLUX_GENDATA_EXE + "' " + args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // system() returns a wait status, not the exit code. A program ended by a signal gives -1,
    // which matches neither the 0 nor the 1 the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ExampleDataTest, CommandLineRefusesBadArgumentsAndWritesTheChosenFiles)
{
    const std::string out = "--out '" + Path("out") + "'";
    // The temporary stream is destroyed at the end of the statement, so the file is closed and on
    // disk before the generator starts.
    std::ofstream(Path("plain")) << "x";
    // 3x catches a parser that stops at the first non-digit, and a seed of -1 one that lets a
    // negative number wrap round to a large unsigned value.
    const std::vector<std::string> bad = {
        "",                                      // no --out
        "--steps 3",                             // still no --out
        out + " --bogus",
        out + " --steps",
        out + " --steps abc",
        out + " --steps 3x",
        out + " --particles -5",
        out + " --dim 4",
        out + " --seed -1",
        "--out '" + Path("plain") + "/sub'",    // a file stands where the folder should be
    };
    for (const std::string& args : bad)
        EXPECT_EQ(RunGenerator(args), 1) << args;
    // Most of the bad calls name this folder, so its absence shows that arguments are refused
    // before anything is created.
    EXPECT_FALSE(fs::exists(Path("out")));

    // Neither level exists yet, so the generator has to create both.
    const std::string nested = Path("new/sub");
    ASSERT_EQ(RunGenerator("--dim 2 --particles 20 --steps 3 --seed 4 --out '" + nested + "'"), 0);
    EXPECT_TRUE(fs::is_regular_file(nested + "/flow2d.dat"));
    EXPECT_TRUE(fs::is_regular_file(nested + "/flow2d_forces.dat"));
    EXPECT_FALSE(fs::exists(nested + "/flow3d.dat"));

    // The executable writes what the library writes.
    CExampleOptions options;
    // These values must match the command line above, or the byte comparison below fails.
    options.nParticles = 20;
    options.nSteps = 3;
    options.nSeed = 4;
    std::string error;
    ASSERT_TRUE(WriteExample2D(options, Path("a.dat"), Path("f.dat"), error)) << error;
    EXPECT_EQ(Slurp(nested + "/flow2d.dat"), Slurp(Path("a.dat")));

    ASSERT_EQ(RunGenerator("--dim 2 --dim 3 --particles 20 --steps 2 " + out), 0);   // the last one counts
    EXPECT_TRUE(fs::is_regular_file(Path("out/flow3d.dat")));
    EXPECT_TRUE(fs::is_regular_file(Path("out/flow3d_forces.dat")));
    // Shows that the second --dim replaced the first instead of adding to it. The check is
    // meaningful because no earlier run created this folder.
    EXPECT_FALSE(fs::exists(Path("out/flow2d.dat")));
}
#endif

} // namespace
