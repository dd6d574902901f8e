// tessaflux-bench-load: how fast and how lean the 3DA and 3DF readers load a
// large animation, side by side with a plain std::ifstream reader of the
// same files.
//
// The parent process neither generates nor reads anything itself and stays
// small: the generator and every measurement run in a fresh child (this same
// executable, started again with the hidden argument --child), so the peak
// resident set the kernel reports for a child belongs to one reader alone.
#include <spawn.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "anim3d/3DAnimationReader.h"
#include "anim3d/3DRenderInfo.h"
#include "bench/PlainReaders.h"
#include "bench/StoreMeasure.h"
#include "forces/ForceReader.h"
#include "tools/gendata/ExampleData.h"

// POSIX leaves this declaration to the program. Spawn passes it on so that a child runs with the
// parent's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Rates divide by the decimal unit and memory by the binary one, so the same byte count reads
// differently in the two: 200,000,000 bytes are 200.0 MB but 190.7 MiB.
constexpr double kMB = 1e6;                 // file sizes and rates
constexpr double kMiB = 1024.0 * 1024.0;    // memory
// A full run at the default size generates again with more steps when its 3DA file comes out
// smaller than this.
constexpr std::uint64_t kMinAnimBytes = 200'000'000;
constexpr double kTargetRate = 400.0;       // MB/s of the 3DA reader
constexpr double kTargetRatio = 10.0;       // over the plain reader
constexpr double kTargetSlackMiB = 64.0;    // peak memory above the store

// ---------------------------------------------------------------- child side

std::uint64_t CurrentRssBytes()
{
    // The first two fields of statm are the total and the resident size, both in pages, hence the
    // multiplication by the page size: 2,560 resident pages of 4,096 bytes give 10 MiB. A file
    // that can't be opened or parsed yields 0.
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    unsigned long long size = 0, resident = 0;
    const int n = std::fscanf(f, "%llu %llu", &size, &resident);
    std::fclose(f);
    return n == 2 ? resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// Takes the earlier point first. The steady clock can't jump when the system time is set, so a
// span is never negative.
double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// Adds up the lists the store really holds, so the parent's report shows what a reader delivered.
std::uint64_t ParticleCount(const C3DRenderInfo& info)
{
    std::uint64_t n = 0;
    for (const auto& s : info.m_arrSteps)
        n += s->m_listParticles.size();
    return n;
}

std::uint64_t ContactCount(const C3DRenderInfo& info)
{
    std::uint64_t n = 0;
    for (const auto& l : info.m_arrForceSteps)
        n += l->m_contacts.size();
    return n;
}

// One measurement: prints "key=value" pairs on one line of standard output
// and leaves without tearing the store down (the kernel frees it faster).
int RunChild(int argc, char** argv)
{
    // argv[1] is --child, so the kind is argv[2] and its operands start at argv[3]. A missing kind
    // becomes an empty string, matches nothing and ends in return 2.
    const std::string kind = argc > 2 ? argv[2] : "";
    if (kind == "idle") {
        std::printf("ok=1 before=%" PRIu64 "\n", CurrentRssBytes());
        // _Exit doesn't flush stdio, and output to a pipe is buffered. Without this flush the
        // parent would receive nothing and count the child as failed.
        std::fflush(stdout);
        std::_Exit(0);
    }
    if (kind == "generate") {
        // Five operands must follow the kind: particles, steps, seed, 3DA path and 3DF path, which
        // makes eight arguments with the program name, --child and the kind.
        if (argc < 8)
            return 2;
        CExampleOptions options;
        options.nParticles = std::atoi(argv[3]);
        options.nSteps = std::atoi(argv[4]);
        options.nSeed = std::strtoull(argv[5], nullptr, 10);
        std::string error;
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = WriteExample3D(options, argv[6], argv[7], error);
        const auto t1 = std::chrono::steady_clock::now();
        if (!ok)
            std::fprintf(stderr, "generating the example files failed: %s\n", error.c_str());
        std::printf("ok=%d seconds=%.6f\n", ok ? 1 : 0, Seconds(t0, t1));
        std::fflush(stdout);
        std::_Exit(ok ? 0 : 1);
    }
    // Both paths are required for every measuring kind, although the two 3DA kinds use only the
    // first. That lets the parent build the same argument list for all four rows.
    if (argc < 5)
        return 2;
    const std::string anim = argv[3];
    const std::string force = argv[4];
    const bool project = kind == "3da-project" || kind == "3df-project";
    const bool forces = kind == "3df-project" || kind == "3df-plain";
    // The two project kinds have been recognised above, so only the plain ones remain to be told
    // apart from an unknown word.
    if (!project && kind != "3da-plain" && kind != "3df-plain")
        return 2;

    // The store lives on the heap so that leaving without its destructor is
    // plainly intended.
    auto* info = new C3DRenderInfo;
    std::string message;
    bool ok = true;
    // Done before the RSS sample and the first time stamp, so the animation counts in "before" and
    // in the peak but not in the seconds. Both 3DF kinds use the project reader here, so they
    // differ only in how the forces are read.
    if (forces)
        ok = Read3DAnimationFile(anim, *info, message);  // the animation the forces belong to
    const std::uint64_t before = CurrentRssBytes();
    const auto t0 = std::chrono::steady_clock::now();
    // When the animation could not be loaded the timed part is skipped, ok stays false, and the
    // line below still goes out with ok=0.
    if (ok) {
        if (kind == "3da-project")
            ok = Read3DAnimationFile(anim, *info, message);
        else if (kind == "3da-plain")
            ok = PlainRead3DAnimationFile(anim, *info);
        else if (kind == "3df-project")
            ok = Read3DForceFile(force, *info, message);
        else
            ok = PlainRead3DForceFile(force, *info);
    }
    const auto t1 = std::chrono::steady_clock::now();

    // StoreBytes, StoreDigest and the counts run after the second time stamp, so they add nothing
    // to the seconds. They do add to the CPU time the parent takes from the kernel, which covers
    // the whole child. The keys here must match those the parent looks up.
    std::printf("ok=%d seconds=%.6f before=%" PRIu64 " store=%" PRIu64 " digest=%016" PRIx64
                " steps=%zu particles=%" PRIu64 " lists=%zu contacts=%" PRIu64 "\n",
                ok ? 1 : 0, Seconds(t0, t1), before, StoreBytes(*info), StoreDigest(*info),
                info->m_arrSteps.size(), ParticleCount(*info), info->m_arrForceSteps.size(),
                ContactCount(*info));
    std::fflush(stdout);
    std::_Exit(ok ? 0 : 1);
}

// --------------------------------------------------------------- parent side

struct CChildResult
{
    // Set only when the child exited normally with status 0 and also printed ok=1.
    bool bOk = false;
    // The printed pairs, kept as text; the accessors below convert on request.
    std::map<std::string, std::string> values;
    std::uint64_t nPeakBytes = 0;   // ru_maxrss of the child
    double dCpuSeconds = 0.0;       // user + system time of the child

    // A key the child didn't print reads as 0, the same as a printed zero, so check bOk before
    // relying on a figure.
    double Real(const char* key) const
    {
        const auto it = values.find(key);
        return it == values.end() ? 0.0 : std::strtod(it->second.c_str(), nullptr);
    }
    // Parses decimal digits only. The digest is printed in hexadecimal and has to be fetched with
    // Text.
    std::uint64_t Count(const char* key) const
    {
        const auto it = values.find(key);
        return it == values.end() ? 0 : std::strtoull(it->second.c_str(), nullptr, 10);
    }
    std::string Text(const char* key) const
    {
        const auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
};

std::string SelfPath()
{
    // The link leads to the running executable whatever argv[0] or the working directory says. An
    // error gives an empty string, which Spawn turns into a failure.
    std::error_code ec;
    const fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

// Runs one child to its end: redirects its standard output into a pipe, reads that until it
// closes, collects status and resource usage, then splits the text into pairs. Returns nullopt
// only if the child could not be started; one that ran and failed comes back with bOk false. The
// call blocks, so children never run side by side and don't compete with each other for the CPU.
std::optional<CChildResult> Spawn(const std::vector<std::string>& args)
{
    static const std::string self = SelfPath();
    int fds[2];
    if (self.empty() || pipe(fds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The order matters: the write end has to be copied onto standard output before the original
    // descriptors are closed. Standard error isn't redirected, so a child's error messages go
    // where the parent's do.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);

    std::vector<std::string> all{self, "--child"};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers refer into the strings of `all`, which must therefore stay alive and
    // unchanged until posix_spawn has returned. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its own copy of the write end. While any copy is open, read() never
    // reports the end of the data and the loop below would wait forever.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return std::nullopt;
    }

    // The pipe is emptied before the child is waited for, because a child blocked on a full pipe
    // would never exit. An interrupted read is repeated; the end of the data or another error
    // leaves the loop.
    std::string out;
    char buf[512];
    for (;;) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0)
            out.append(buf, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(fds[0]);

    int status = 0;
    rusage ru{};
    // wait4 reports the usage of exactly this child. getrusage(RUSAGE_CHILDREN) would give the
    // largest peak among all children so far, so a lean reader would inherit the figure of an
    // earlier, larger one.
    while (wait4(pid, &status, 0, &ru) < 0 && errno == EINTR) {
    }

    CChildResult r;
    std::string_view rest(out);
    // Splits at blanks and line ends: "ok=1 before=4096\n" stores ok -> "1" and before -> "4096",
    // after which nothing is left. Pieces without '=' are skipped, and a repeated key keeps its
    // last value.
    while (!rest.empty()) {
        const std::size_t sp = rest.find_first_of(" \n");
        const std::string_view item = rest.substr(0, sp);
        const std::size_t eq = item.find('=');
        if (eq != std::string_view::npos)
            r.values[std::string(item.substr(0, eq))] = std::string(item.substr(eq + 1));
        if (sp == std::string_view::npos)
            break;
        rest.remove_prefix(sp + 1);
    }
    // A child killed by a signal fails the first test, even if it had already printed ok=1.
    r.bOk = WIFEXITED(status) && WEXITSTATUS(status) == 0 && r.Text("ok") == "1";
    r.nPeakBytes = static_cast<std::uint64_t>(ru.ru_maxrss) * 1024;  // kilobytes on Linux
    r.dCpuSeconds = double(ru.ru_utime.tv_sec) + ru.ru_utime.tv_usec / 1e6 +
                    double(ru.ru_stime.tv_sec) + ru.ru_stime.tv_usec / 1e6;
    return r;
}

struct CMeasure
{
    // Takes the fixed part of a table row; the result fields start at their defaults and are
    // filled by the measuring loop in main. Only the pointers are kept, so both texts must outlive
    // the object, as string literals do.
    CMeasure(const char* kind, const char* label, bool forces)
        : szKind(kind), szLabel(label), bForces(forces)
    {
    }

    const char* szKind;     // child argument
    const char* szLabel;    // table row
    bool bForces;           // reads the 3DF file
    // Cleared by the first run that fails, which also ends the runs of this row.
    bool bOk = true;
    double dBestSeconds = 0.0;
    double dCpuSeconds = 0.0;    // of the best run
    std::uint64_t nPeak = 0;     // largest over the runs
    // This field and those below hold the values of the last successful run, unlike the time
    // (best) and the peak (largest).
    std::uint64_t nBefore = 0;
    std::uint64_t nStore = 0;
    // Compared as text. The child pads it to 16 hexadecimal digits, so equal texts mean equal
    // values.
    std::string strDigest;
    std::uint64_t nSteps = 0, nParticles = 0, nLists = 0, nContacts = 0;
};

struct COptions
{
    bool bQuick = false;
    bool bKeep = false;
    int nRuns = 3;
    int nParticles = 15000;
    int nSteps = 120;
    // Set by --particles or --steps. It keeps --quick from shrinking the size and a full run from
    // growing it.
    bool bSizeGiven = false;
    std::uint64_t nSeed = 1;
    std::string strDir;
    std::string strAnim, strForce;   // measure these instead of generating
};

void Usage()
{
    std::printf(
        "usage: tessaflux-bench-load [options]\n"
        "  --quick           small files and one run (a smoke test; no figures worth quoting)\n"
        "  --runs N          runs per reader, the best one counts (default 3)\n"
        "  --particles N     particles of the generated animation (default 15000)\n"
        "  --steps N         time steps of the generated animation (default 120)\n"
        "  --seed N          seed of the generated animation (default 1)\n"
        "  --dir DIR         write the files into DIR (default: a new folder in the temp dir)\n"
        "  --keep            keep the generated files\n"
        "  --anim FILE --force FILE   measure these files instead of generating\n");
}

// Accepts a decimal number only if it fills the whole text and is at least `lo`: "12x", "+5", an
// empty text and a number too large for int all fail. On failure `value` keeps what it had, so
// defaults survive.
bool ParseCount(const char* text, int& value, int lo)
{
    int v = 0;
    const char* end = text + std::strlen(text);
    const auto r = std::from_chars(text, end, v);
    if (r.ec != std::errc() || r.ptr != end || v < lo)
        return false;
    value = v;
    return true;
}

bool ParseOptions(int argc, char** argv, COptions& o)
{
    // Kept apart from o.nRuns so that --runs wins over --quick in either order: "--runs 5 --quick"
    // measures the small files five times. -1 stands for not given.
    int runs = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // An option that needs a value but comes last matches none of the branches and is refused
        // like an unknown one.
        const bool hasValue = i + 1 < argc;
        if (a == "--quick")
            o.bQuick = true;
        else if (a == "--keep")
            o.bKeep = true;
        else if (a == "--runs" && hasValue) {
            if (!ParseCount(argv[++i], runs, 1))
                return false;
        } else if (a == "--particles" && hasValue) {
            if (!ParseCount(argv[++i], o.nParticles, 1))
                return false;
            o.bSizeGiven = true;
        } else if (a == "--steps" && hasValue) {
            if (!ParseCount(argv[++i], o.nSteps, 1))
                return false;
            o.bSizeGiven = true;
        } else if (a == "--seed" && hasValue) {
            o.nSeed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--dir" && hasValue)
            o.strDir = argv[++i];
        else if (a == "--anim" && hasValue)
            o.strAnim = argv[++i];
        else if (a == "--force" && hasValue)
            o.strForce = argv[++i];
        else
            return false;
    }
    // Either both files are given or neither, because the forces are loaded into the store of the
    // animation they belong to.
    if (o.strAnim.empty() != o.strForce.empty())
        return false;
    if (o.bQuick) {
        // One given size is enough to keep both: "--quick --particles 500" still writes the
        // default 120 steps.
        if (!o.bSizeGiven) {
            o.nParticles = 300;
            o.nSteps = 10;
        }
        o.nRuns = 1;
    }
    if (runs > 0)
        o.nRuns = runs;
    return true;
}

// Gives 0 for a missing file as well as for an empty one; main treats the two alike.
std::uint64_t FileSize(const std::string& path)
{
    std::error_code ec;
    const auto n = fs::file_size(path, ec);
    return ec ? 0 : static_cast<std::uint64_t>(n);
}

// The step count is a parameter of its own because main may call this a second time with more
// steps than the options hold. The same paths are then written again.
bool Generate(const COptions& o, int steps, const std::string& anim, const std::string& force)
{
    std::printf("generating %d particles x %d steps ...", o.nParticles, steps);
    // The message has no line end yet, so it must be flushed to be visible while the child works.
    std::fflush(stdout);
    const auto r = Spawn({"generate", std::to_string(o.nParticles), std::to_string(steps),
                          std::to_string(o.nSeed), anim, force});
    if (!r || !r->bOk) {
        std::printf(" failed\n");
        return false;
    }
    // The child's own figure, which covers the writing but not the start of the process.
    std::printf(" %.1f s\n", r->Real("seconds"));
    return true;
}

// Counts the CPUs this process may run on, so a restricted affinity mask gives a smaller number
// than the machine has. 0 means the mask could not be read.
int CpuCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 0;
    return CPU_COUNT(&set);
}

double MiB(std::uint64_t n) { return double(n) / kMiB; }
// Subtracts as double because the unsigned difference would wrap around when b is the larger: 10
// MiB less 12 MiB has to come out as -2.0.
double SignedMiB(std::uint64_t a, std::uint64_t b) { return (double(a) - double(b)) / kMiB; }

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the option parsing, which knows no --child and would answer with the
    // usage text.
    if (argc > 1 && std::string_view(argv[1]) == "--child")
        return RunChild(argc, argv);

    COptions o;
    if (!ParseOptions(argc, argv, o)) {
        Usage();
        return 2;
    }

    // Where the files go.
    fs::path dir;
    bool madeDir = false;
    std::string anim = o.strAnim, force = o.strForce;
    // False when --anim and --force name the input. Those files are then neither written nor
    // removed.
    const bool generate = anim.empty();
    if (generate) {
        std::error_code ec;
        if (!o.strDir.empty()) {
            dir = o.strDir;
            fs::create_directories(dir, ec);
        } else {
            // mkdtemp replaces the six X in place with a unique ending, so the string must be
            // writable and afterwards holds the real folder name.
            std::string pattern = (fs::temp_directory_path(ec) / "tessaflux-bench-XXXXXX").string();
            if (!mkdtemp(pattern.data())) {
                std::fprintf(stderr, "cannot create a folder in the temp dir\n");
                return 1;
            }
            dir = pattern;
            madeDir = true;
        }
        anim = (dir / "bench3d.dat").string();
        force = (dir / "bench3d_forces.dat").string();
    }
    // Called on every way out after this point. Only a folder made by mkdtemp is removed as a
    // whole; in one named by --dir just the two generated files go, since it may hold other
    // things. Errors are dropped, as a leftover file doesn't change the result.
    auto cleanUp = [&] {
        if (!generate || o.bKeep)
            return;
        std::error_code ec;
        if (madeDir) {
            fs::remove_all(dir, ec);
        } else {
            fs::remove(anim, ec);
            fs::remove(force, ec);
        }
    };

    std::printf("tessaflux-bench-load: %s, %d run(s) per reader, %d CPU(s) available\n",
                o.bQuick ? "quick" : "full", o.nRuns, CpuCount());

    if (generate) {
        int steps = o.nSteps;
        if (!Generate(o, steps, anim, force)) {
            cleanUp();
            return 1;
        }
        // The default size is only a guess at how many bytes a particle line
        // takes; grow the run until the animation reaches the size we want.
        const std::uint64_t got = FileSize(anim);
        // Sizes chosen by the user and quick runs are left as they are.
        if (!o.bQuick && !o.bSizeGiven && got > 0 && got < kMinAnimBytes) {
            // The file grows about in proportion to the steps, and the 2% aims a little above the
            // minimum. If 120 steps gave 150 MB, 120 * 1.02 * 200 / 150 = 163.2 is rounded up to
            // 164 steps.
            steps = static_cast<int>(std::ceil(steps * 1.02 * double(kMinAnimBytes) / double(got)));
            std::printf("%.1f MB is short of %.0f MB; again with %d steps\n", got / kMB,
                        kMinAnimBytes / kMB, steps);
            if (!Generate(o, steps, anim, force)) {
                cleanUp();
                return 1;
            }
        }
        std::printf("files in %s%s\n", dir.c_str(), o.bKeep ? " (kept)" : " (removed at the end)");
    }
    const std::uint64_t animBytes = FileSize(anim);
    const std::uint64_t forceBytes = FileSize(force);
    std::printf("3DA %s: %" PRIu64 " bytes (%.1f MB)\n", anim.c_str(), animBytes, animBytes / kMB);
    std::printf("3DF %s: %" PRIu64 " bytes (%.1f MB)\n", force.c_str(), forceBytes, forceBytes / kMB);
    // Also catches a wrong path given with --anim or --force before any reader is started.
    if (animBytes == 0 || forceBytes == 0) {
        std::fprintf(stderr, "the files are missing or empty\n");
        cleanUp();
        return 1;
    }

    // Shows what the executable and its libraries occupy before anything is read, as a baseline
    // for the peaks in the table. If this child fails the report prints 0.0 and the run goes on.
    const auto idle = Spawn({"idle"});
    rusage self{};
    getrusage(RUSAGE_SELF, &self);

    // The code below addresses the rows by index: 0 and 1 are the 3DA pair, 2 and 3 the 3DF pair,
    // with the project reader first in each. A new order would compare the wrong readers. The
    // first text of a row has to be a kind RunChild knows.
    CMeasure rows[] = {
        {"3da-project", "3DA project reader", false},
        {"3da-plain", "3DA plain ifstream", false},
        {"3df-project", "3DF project reader", true},
        {"3df-plain", "3DF plain ifstream", true},
    };
    for (CMeasure& m : rows) {
        for (int run = 0; run < o.nRuns; ++run) {
            // Each run is a new process, so no run starts with memory an earlier one had already
            // claimed.
            const auto r = Spawn({m.szKind, anim, force});
            if (!r || !r->bOk) {
                m.bOk = false;
                break;
            }
            const double s = r->Real("seconds");
            // The test for run 0 is needed because dBestSeconds starts at 0, which no later time
            // could beat. The CPU time is taken from the same run, so the two figures belong
            // together.
            if (run == 0 || s < m.dBestSeconds) {
                m.dBestSeconds = s;
                m.dCpuSeconds = r->dCpuSeconds;
            }
            // Memory is judged by the worst run, while time is judged by the best.
            m.nPeak = std::max(m.nPeak, r->nPeakBytes);
            m.nBefore = r->Count("before");
            m.nStore = r->Count("store");
            m.strDigest = r->Text("digest");
            m.nSteps = r->Count("steps");
            m.nParticles = r->Count("particles");
            m.nLists = r->Count("lists");
            m.nContacts = r->Count("contacts");
        }
    }

    std::printf("\nidle child (this executable before reading): peak RSS %.1f MiB, RSS %.1f MiB; "
                "parent peak RSS %.1f MiB\n",
                idle && idle->bOk ? MiB(idle->nPeakBytes) : 0.0,
                idle && idle->bOk ? MiB(idle->Count("before")) : 0.0,
                double(self.ru_maxrss) * 1024 / kMiB);
    // The force figures come from row 2 because the 3DA children never load the force file. A row
    // whose first run failed shows zeros here.
    std::printf("store: %" PRIu64 " steps, %" PRIu64 " particles; %" PRIu64 " force lists, %" PRIu64
                " contacts\n",
                rows[0].nSteps, rows[0].nParticles, rows[2].nLists, rows[2].nContacts);
    std::printf("time: best of %d, reader call only (3DF rows: after the 3DA was read into the "
                "store); MB = 10^6 bytes, MiB = 2^20 bytes\n\n",
                o.nRuns);
    std::printf("%-20s %9s %9s %9s %10s %10s %11s %11s\n", "reader", "file MB", "best s", "MB/s",
                "peak MiB", "store MiB", "peak-store", "before MiB");
    for (const CMeasure& m : rows) {
        const double mb = double(m.bForces ? forceBytes : animBytes) / kMB;
        // A row that failed in its first run still has a best time of 0, so it must not reach the
        // division below.
        if (!m.bOk) {
            std::printf("%-20s %9.1f   FAILED\n", m.szLabel, mb);
            continue;
        }
        // MB/s is the size of the file the row reads over its best time: 210 MB in 0.5 s give
        // 420.0.
        std::printf("%-20s %9.1f %9.3f %9.1f %10.1f %10.1f %11.1f %11.1f\n", m.szLabel, mb,
                    m.dBestSeconds, mb / m.dBestSeconds, MiB(m.nPeak), MiB(m.nStore),
                    SignedMiB(m.nPeak, m.nStore), MiB(m.nBefore));
    }
    std::printf("(3DF rows: the store holds the animation and the forces; \"before\" is the RSS "
                "right before the timed call)\n");

    bool allOk = true;
    for (const CMeasure& m : rows)
        allOk = allOk && m.bOk;
    bool agree = allOk;
    // Comparisons and targets need figures from all four rows, so a single failed reader drops
    // this whole part.
    if (allOk) {
        // Digests are compared only within a pair: the 3DF stores hold forces as well and aren't
        // meant to equal the 3DA ones.
        const bool a = rows[0].strDigest == rows[1].strDigest;
        const bool f = rows[2].strDigest == rows[3].strDigest;
        std::printf("\nstores built by the two readers: 3DA %s, 3DF %s\n",
                    a ? "identical" : "DIFFER", f ? "identical" : "DIFFER");
        agree = a && f;

        auto rate = [&](const CMeasure& m) {
            return double(m.bForces ? forceBytes : animBytes) / kMB / m.dBestSeconds;
        };
        const double r3da = rate(rows[0]);
        // Both rates share one file size, so this equals plain time over project time: 5.0 s
        // against 0.4 s give 12.50, and a value above 1 means the project reader is faster.
        const double ratio3da = r3da / rate(rows[1]);
        const double ratio3df = rate(rows[2]) / rate(rows[3]);
        std::printf("project MB/s / plain MB/s: 3DA %.2f, 3DF %.2f\n", ratio3da, ratio3df);
        std::printf("peak - store: 3DA project %.1f MiB, 3DA plain %.1f MiB, 3DF project %.1f MiB, "
                    "3DF plain %.1f MiB\n",
                    SignedMiB(rows[0].nPeak, rows[0].nStore), SignedMiB(rows[1].nPeak, rows[1].nStore),
                    SignedMiB(rows[2].nPeak, rows[2].nStore), SignedMiB(rows[3].nPeak, rows[3].nStore));
        std::printf("cpu (user+sys) of the best run's whole child: 3DA project %.2f s, plain %.2f s; "
                    "3DF project %.2f s, plain %.2f s\n",
                    rows[0].dCpuSeconds, rows[1].dCpuSeconds, rows[2].dCpuSeconds,
                    rows[3].dCpuSeconds);

        std::printf("\ntargets on this machine%s:\n",
                    o.bQuick ? " (quick mode: files too small to judge)" : "");
        std::printf("  3DA reader >= %.0f MB/s          : %8.1f MB/s   %s\n", kTargetRate, r3da,
                    Verdict(r3da >= kTargetRate));
        std::printf("  3DA reader >= %.0fx plain reader  : %8.2fx       %s\n", kTargetRatio,
                    ratio3da, Verdict(ratio3da >= kTargetRatio));
        // What the process needed at its peak beyond the finished store. A peak of 700 MiB with a
        // store of 650 MiB gives +50.0 and meets the limit of 64. For the 3DF row the store
        // includes the animation, so its memory isn't held against the force reader.
        const double slack3da = SignedMiB(rows[0].nPeak, rows[0].nStore);
        const double slack3df = SignedMiB(rows[2].nPeak, rows[2].nStore);
        std::printf("  3DA peak <= store + %.0f MiB      : %+8.1f MiB    %s\n", kTargetSlackMiB,
                    slack3da, Verdict(slack3da <= kTargetSlackMiB));
        std::printf("  3DF peak <= store + %.0f MiB      : %+8.1f MiB    %s\n", kTargetSlackMiB,
                    slack3df, Verdict(slack3df <= kTargetSlackMiB));
    }

    cleanUp();
    if (!allOk)
        std::fprintf(stderr, "a reader failed\n");
    else if (!agree)
        std::fprintf(stderr, "the project reader and the plain reader built different stores\n");
    // Only failed readers and differing stores make the exit status 1. A missed target is printed
    // but still ends with 0, so a slow machine doesn't fail the run.
    return allOk && agree ? 0 : 1;
}
