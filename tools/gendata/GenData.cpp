// tessaflux-gendata: writes the example animations and their force files.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "tools/gendata/ExampleData.h"

namespace {

// Turns the command line into a CExampleOptions and runs the 2D generator, the 3D one or both into
// a single output folder. main checks every argument before it touches the disk, then creates the
// folder, then hands each generator to WriteOne, which builds the two file paths and reports the
// outcome. Bad arguments leave through Usage, and every failure ends with exit code 1.
constexpr const char* kUsage =
    "usage: tessaflux-gendata [--particles N] [--steps S] [--seed X] [--dim 2|3|both] --out DIR\n"
    "\n"
    "Runs small granular-flow simulations and writes them as example files:\n"
    "  DIR/flow2d.dat         2D animation (a hopper emptying through a sliding gate)\n"
    "  DIR/flow2d_forces.dat  its contact forces\n"
    "  DIR/flow3d.dat         3D animation (beads dropped into a box across a cylinder)\n"
    "  DIR/flow3d_forces.dat  its contact forces\n"
    "\n"
    "  --particles N  particles per simulation (default 300 in 2D, 400 in 3D)\n"
    "  --steps S      time steps written (default 100)\n"
    "  --seed X       seed of the initial positions and velocities (default 1);\n"
    "                 the same seed gives the same files\n"
    "  --dim D        2, 3 or both (default both)\n"
    "  --out DIR      folder for the files; created when missing\n";

int Usage(const std::string& problem)
{
    std::fprintf(stderr, "tessaflux-gendata: %s\n\n%s", problem.c_str(), kUsage);
    return 1;
}

// Accepts the text only if all of it is a number that fits T. For "12x", from_chars reads 12 and
// stops at the x, so r.ptr differs from last and the result is false, though value already holds
// 12. Callers must therefore drop value on failure. A leading plus or space is refused, and so is
// a minus when T is unsigned, as for the seed.
template <class T> bool ParseNumber(std::string_view text, T& value)
{
    const char* last = text.data() + text.size();
    const auto r = std::from_chars(text.data(), last, value);
    return !text.empty() && r.ec == std::errc() && r.ptr == last;
}

// Both generators share one signature, so the function pointer selects 2D or 3D. The stem "flow2d"
// gives flow2d.dat and flow2d_forces.dat.
bool WriteOne(bool (*write)(const CExampleOptions&, const std::string&, const std::string&, std::string&),
              const CExampleOptions& options, const std::filesystem::path& dir, const char* stem)
{
    const std::string anim = (dir / (std::string(stem) + ".dat")).string();
    const std::string forces = (dir / (std::string(stem) + "_forces.dat")).string();
    std::string error;
    if (!write(options, anim, forces, error)) {
        std::fprintf(stderr, "tessaflux-gendata: %s\n", error.c_str());
        return false;
    }
    std::printf("wrote %s and %s\n", anim.c_str(), forces.c_str());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Stays negative unless --particles is given, since 0 is a valid count and the default differs
    // between 2D and 3D.
    int particles = -1;   // not given
    int steps = 100;
    std::uint64_t seed = 1;
    bool want2D = true, want3D = true;
    std::string out;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg != "--particles" && arg != "--steps" && arg != "--seed" && arg != "--dim" && arg != "--out")
            return Usage("unknown argument '" + std::string(arg) + "'");
        if (i + 1 >= argc)
            return Usage(std::string(arg) + " needs a value");
        // Steps past the value, so the loop's own increment lands on the next option. A repeated
        // option overrides the earlier one.
        const std::string_view value = argv[++i];
        if (arg == "--particles") {
            if (!ParseNumber(value, particles) || particles < 0)
                return Usage("--particles takes a count, not '" + std::string(value) + "'");
        } else if (arg == "--steps") {
            if (!ParseNumber(value, steps) || steps < 0)
                return Usage("--steps takes a count, not '" + std::string(value) + "'");
        } else if (arg == "--seed") {
            if (!ParseNumber(value, seed))
                return Usage("--seed takes a whole number, not '" + std::string(value) + "'");
        } else if (arg == "--dim") {
            if (value != "2" && value != "3" && value != "both")
                return Usage("--dim takes 2, 3 or both, not '" + std::string(value) + "'");
            // Each flag is cleared only by the other dimension, so "both" leaves the two set.
            want2D = value != "3";
            want3D = value != "2";
        } else {
            if (value.empty())
                return Usage("--out needs a folder");
            out = std::string(value);
        }
    }
    if (out.empty())
        return Usage("--out is missing");

    std::error_code ec;
    const std::filesystem::path dir(out);
    std::filesystem::create_directories(dir, ec);
    // An existing folder is not an error, so the return value of create_directories is not used;
    // ec and the directory test decide.
    if (ec || !std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "tessaflux-gendata: cannot create the folder %s: %s\n", out.c_str(),
                     ec ? ec.message().c_str() : "a file of that name is in the way");
        return 1;
    }

    CExampleOptions options;
    options.nSteps = steps;
    options.nSeed = seed;
    if (want2D) {
        options.nParticles = particles >= 0 ? particles : 300;
        if (!WriteOne(WriteExample2D, options, dir, "flow2d"))
            return 1;
    }
    if (want3D) {
        // Set again because options is shared with the 2D run, which may have left 300 here. If
        // this run fails, the 2D files already written stay.
        options.nParticles = particles >= 0 ? particles : 400;
        if (!WriteOne(WriteExample3D, options, dir, "flow3d"))
            return 1;
    }
    return 0;
}
