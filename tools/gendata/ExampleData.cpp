#include "tools/gendata/ExampleData.h"

// Two soft-sphere simulations of glass beads (linear spring-dashpot normal
// force, Cundall-Strack tangential spring with a Coulomb limit, gravity):
//
//  2D: a wedge hopper closed by a sliding gate, inside a closed box. The
//      beads drop into the hopper, settle on the gate, and flow out onto the
//      box floor once the gate has been pulled aside. The gate is the moving
//      boundary. The beads are spheres moving in one plane (mass and inertia
//      of a sphere), as in a bead layer between two glass plates.
//  3D: beads dropped from a loose lattice into a box, open at the top, across
//      which a horizontal cylinder lies; they fall on the cylinder and the
//      floor and come to rest in a heap.
//
// Contact candidates come from a cell grid (pair lists with a skin, rebuilt
// when a bead has moved far enough), so a substep costs time in proportion
// to the particle count. Everything is serial and
// uses nothing but IEEE arithmetic and the square root, both exactly defined,
// so a seed gives the same files on every machine (the library must be built
// without floating-point contraction; see CMakeLists.txt).

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// ---------------------------------------------------------------- material

constexpr double kPi = 3.14159265358979323846;
constexpr double kGravity = 9.81;               // m/s^2
constexpr double kDensity = 2500.0;             // kg/m^3, glass
constexpr double kNormalStiffness = 1500.0;     // N/m
constexpr double kTangentialStiffness = kNormalStiffness * 2.0 / 7.0;
constexpr double kRestitution = 0.5;
// Damping ratio of the dashpot that gives the restitution above:
// -ln(e) / sqrt(pi^2 + ln(e)^2), worked out once for e = 0.5.
constexpr double kDampingRatio = 0.2154537619662468;
constexpr double kFriction = 0.4;               // particles and walls alike
// Substeps per duration of the shortest contact (two of the smallest beads).
constexpr double kSubstepsPerContact = 15.0;

// Two bead types: type 1 of 4 mm, type 2 of 5 mm, each spread by +-3 %.
constexpr double kDiameter1 = 0.004;
constexpr double kDiameter2 = 0.005;
constexpr double kSpread = 0.03;
constexpr double kSmallestDiameter = kDiameter1 * (1.0 - kSpread);
constexpr double kLargestDiameter = kDiameter2 * (1.0 + kSpread);

// About a kilobyte of memory per bead in 3D.
constexpr int kMaxParticles = 1000000;

double Mass(double d) { return kDensity * kPi / 6.0 * d * d * d; }

// Substeps in a frame of dFrame seconds: at least kSubstepsPerContact during
// the shortest contact. The substep is the frame divided by this number.
int SubstepsPerFrame(double dFrame)
{
    const double meff = Mass(kSmallestDiameter) / 2.0;
    const double contact = kPi * std::sqrt(meff / kNormalStiffness);
    const double wanted = dFrame * kSubstepsPerContact / contact;
    int n = static_cast<int>(wanted);
    if (n < wanted)
        ++n;
    return std::max(n, 1);
}

// Damping coefficient of a contact with reduced mass meff and stiffness k.
double Damping(double meff, double k) { return 2.0 * kDampingRatio * std::sqrt(meff * k); }

// Tangential over normal damping of a contact: the square root of the
// stiffness ratio 2/7, so both have the same damping ratio.
constexpr double kTangentialDamping = 0.5345224838248488;

// ---------------------------------------------------------------- randomness

// xoshiro256** seeded through splitmix64.
class CRandom
{
public:
    explicit CRandom(std::uint64_t seed)
    {
        std::uint64_t x = seed;
        for (std::uint64_t& s : m_s)
            s = SplitMix(x);
    }

    std::uint64_t Next()
    {
        const std::uint64_t result = Rotl(m_s[1] * 5, 7) * 9;
        const std::uint64_t t = m_s[1] << 17;
        m_s[2] ^= m_s[0];
        m_s[3] ^= m_s[1];
        m_s[1] ^= m_s[2];
        m_s[0] ^= m_s[3];
        m_s[2] ^= t;
        m_s[3] = Rotl(m_s[3], 45);
        return result;
    }

    // Uniform in [0, 1), 53 random bits.
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

private:
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static std::uint64_t SplitMix(std::uint64_t& x)
    {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    std::uint64_t m_s[4];
};

// Type and diameter of a new bead: half of each type on average.
void DrawBead(CRandom& rng, int& type, double& d)
{
    type = rng.Uniform() < 0.5 ? 1 : 2;
    const double nominal = type == 1 ? kDiameter1 : kDiameter2;
    d = nominal * (1.0 + kSpread * rng.Uniform(-1.0, 1.0));
}

// ---------------------------------------------------------------- output

// A text file written through one large buffer. Numbers are printed with
// std::to_chars, so the user's locale never matters.
class COutputFile
{
public:
    COutputFile() : m_pBuffer(std::make_unique<char[]>(kCapacity)) {}
    ~COutputFile()
    {
        if (m_pFile)
            std::fclose(m_pFile);
    }
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    bool Open(const std::string& path, std::string& strError)
    {
        m_strPath = path;
        m_pFile = std::fopen(path.c_str(), "wb");
        if (!m_pFile) {
            strError = "cannot open " + path + " for writing: " + std::strerror(errno);
            return false;
        }
        return true;
    }

    void Text(std::string_view s)
    {
        Room(s.size());
        std::memcpy(m_pBuffer.get() + m_nUsed, s.data(), s.size());
        m_nUsed += s.size();
    }

    void Int(std::int64_t v)
    {
        Room(kNumberRoom);
        char* p = m_pBuffer.get() + m_nUsed;
        m_nUsed += static_cast<std::size_t>(std::to_chars(p, p + kNumberRoom, v).ptr - p);
    }

    // Seven significant digits without trailing zeros, with an exponent only
    // below 1e-4 or from 1e7 up (as "%.7g" would print it in the C locale);
    // zero is written "0", never "-0".
    void Real(double v)
    {
        Room(kNumberRoom);
        char* p = m_pBuffer.get() + m_nUsed;
        if (v == 0.0) {
            *p = '0';
            ++m_nUsed;
            return;
        }
        const auto r = std::to_chars(p, p + kNumberRoom, v, std::chars_format::general, 7);
        m_nUsed += static_cast<std::size_t>(r.ptr - p);
    }

    void Blank() { Char(' '); }
    void EndLine() { Char('\n'); }

    // Writes what is left and closes the file; false, with the reason, when
    // anything could not be written.
    bool Close(std::string& strError)
    {
        if (!m_pFile) {
            strError = "cannot write " + m_strPath + ": the file is not open";
            return false;
        }
        Flush();
        const bool closed = std::fclose(m_pFile) == 0;
        m_pFile = nullptr;
        if (m_bFailed || !closed) {
            strError = "cannot write " + m_strPath + ": " + std::strerror(m_nErrno ? m_nErrno : errno);
            return false;
        }
        return true;
    }

private:
    static constexpr std::size_t kCapacity = std::size_t{4} << 20;
    static constexpr std::size_t kNumberRoom = 32;

    void Char(char c)
    {
        Room(1);
        m_pBuffer[m_nUsed++] = c;
    }

    void Room(std::size_t n)
    {
        if (m_nUsed + n > kCapacity)
            Flush();
    }

    void Flush()
    {
        if (m_nUsed > 0 && !m_bFailed && m_pFile) {
            if (std::fwrite(m_pBuffer.get(), 1, m_nUsed, m_pFile) != m_nUsed ||
                std::fflush(m_pFile) != 0) {
                m_bFailed = true;
                m_nErrno = errno;
            }
        }
        m_nUsed = 0;
    }

    std::FILE* m_pFile = nullptr;
    std::unique_ptr<char[]> m_pBuffer;
    std::size_t m_nUsed = 0;
    bool m_bFailed = false;
    int m_nErrno = 0;
    std::string m_strPath;
};

// Both files of one example, opened together.
struct CExampleFiles
{
    COutputFile anim;
    COutputFile forces;

    bool Open(const std::string& animPath, const std::string& forcePath, std::string& strError)
    {
        return anim.Open(animPath, strError) && forces.Open(forcePath, strError);
    }

    bool Close(std::string& strError)
    {
        std::string animError, forceError;
        const bool animOk = anim.Close(animError);
        const bool forceOk = forces.Close(forceError);
        if (!animOk)
            strError = animError;
        else if (!forceOk)
            strError = forceError;
        return animOk && forceOk;
    }
};

bool CheckOptions(const CExampleOptions& options, double dFrame, std::string& strError)
{
    if (options.nParticles < 0 || options.nParticles > kMaxParticles) {
        strError = "the particle count must lie between 0 and " + std::to_string(kMaxParticles);
        return false;
    }
    // The step numbers written are substep counts and must stay 32-bit.
    const std::int64_t substeps = SubstepsPerFrame(dFrame);
    if (options.nSteps < 0 ||
        static_cast<std::int64_t>(options.nSteps) * substeps > std::numeric_limits<std::int32_t>::max()) {
        strError = "the step count must lie between 0 and " +
                   std::to_string(std::numeric_limits<std::int32_t>::max() / substeps);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- neighbours

// Centre and radius of a bead: what the contact search reads.
template <int D> struct CBall
{
    double p[D];
    double r;
};

// Beads sorted into square (cubic) cells of one edge length; a contact can
// only join beads of the same or of neighbouring cells.
template <int D> class CCellGrid
{
public:
    // The box from lo to hi; a flat grid (D == 2) has one layer.
    void Setup(const double lo[D], const double hi[D], double edge)
    {
        m_dEdge = edge;
        for (int c = 0; c < 3; ++c) {
            m_dLo[c] = c < D ? lo[c] : 0.0;
            m_nCount[c] = c < D ? Cells(hi[c] - lo[c]) : 1;
        }
        m_nStart.assign(static_cast<std::size_t>(m_nCount[0]) * m_nCount[1] * m_nCount[2] + 1, 0);
    }

    void Build(const std::vector<CBall<D>>& balls)
    {
        const std::size_t n = balls.size();
        m_nCellOf.resize(n);
        m_nOrder.resize(n);
        std::fill(m_nStart.begin(), m_nStart.end(), 0);
        for (std::size_t i = 0; i < n; ++i) {
            int cell = 0;
            for (int c = D - 1; c >= 0; --c)
                cell = cell * m_nCount[c] + Index(balls[i].p[c] - m_dLo[c], m_nCount[c]);
            m_nCellOf[i] = cell;
            ++m_nStart[static_cast<std::size_t>(cell) + 1];
        }
        for (std::size_t c = 1; c < m_nStart.size(); ++c)
            m_nStart[c] += m_nStart[c - 1];
        m_nFill.assign(m_nStart.begin(), m_nStart.end() - 1);
        for (std::size_t i = 0; i < n; ++i)
            m_nOrder[static_cast<std::size_t>(m_nFill[static_cast<std::size_t>(m_nCellOf[i])]++)] =
                static_cast<int>(i);
    }

    // Calls f(j) for every bead j in the cells around bead i (its own cell
    // included), one row of three cells at a time.
    template <class F> void ForNeighbours(int i, F&& f) const
    {
        int cell = m_nCellOf[static_cast<std::size_t>(i)];
        const int cx = cell % m_nCount[0];
        cell /= m_nCount[0];
        const int cy = cell % m_nCount[1];
        const int cz = cell / m_nCount[1];
        const int xlo = std::max(cx - 1, 0), xhi = std::min(cx + 1, m_nCount[0] - 1);
        const int ylo = std::max(cy - 1, 0), yhi = std::min(cy + 1, m_nCount[1] - 1);
        const int zlo = std::max(cz - 1, 0), zhi = std::min(cz + 1, m_nCount[2] - 1);
        for (int kz = zlo; kz <= zhi; ++kz)
            for (int ky = ylo; ky <= yhi; ++ky) {
                const int row = (kz * m_nCount[1] + ky) * m_nCount[0];
                const int first = m_nStart[static_cast<std::size_t>(row + xlo)];
                const int last = m_nStart[static_cast<std::size_t>(row + xhi + 1)];
                for (int k = first; k < last; ++k)
                    f(m_nOrder[static_cast<std::size_t>(k)]);
            }
    }

private:
    int Cells(double extent) const
    {
        const double n = extent / m_dEdge;
        if (!(n >= 1.0))
            return 1;
        return n >= 1.0e6 ? 1000000 : static_cast<int>(n) + 1;
    }

    // A bead outside the grid (it never should be) joins the edge cells.
    int Index(double offset, int count) const
    {
        const double c = offset / m_dEdge;
        if (!(c >= 0.0))
            return 0;
        if (c >= count)
            return count - 1;
        return static_cast<int>(c);
    }

    double m_dEdge = 1.0;
    double m_dLo[3] = {0.0, 0.0, 0.0};
    int m_nCount[3] = {1, 1, 1};
    std::vector<int> m_nStart, m_nFill, m_nOrder, m_nCellOf;
};

// A bead may travel half of this between two rebuilds of the pair list.
constexpr double kSkin = 0.25 * kSmallestDiameter;

// Candidate contacts: the pairs a < b whose gap was below the skin when the
// list was built, grouped by a (pairs m_start[a] ... m_start[a+1]-1). The
// list is rebuilt as soon as some bead has moved more than half the skin
// since, so every real contact is always in it. Each pair carries its contact
// state (tangential spring, forces, whether it touches) from substep to
// substep, and over a rebuild.
template <class TPair, int D> class CPairList
{
public:
    std::vector<int> m_start;
    std::vector<TPair> m_pairs;

    void Setup(const double lo[D], const double hi[D], int n)
    {
        m_grid.Setup(lo, hi, kLargestDiameter + kSkin);
        m_start.assign(static_cast<std::size_t>(n) + 1, 0);
        m_pairs.clear();
        m_bBuilt = false;
    }

    void Update(const std::vector<CBall<D>>& balls)
    {
        if (!m_bBuilt || Stale(balls))
            Build(balls);
    }

    // Contacts (touching pairs) of the last substep.
    std::int64_t Touching() const
    {
        std::int64_t n = 0;
        for (const TPair& pair : m_pairs)
            n += pair.touching ? 1 : 0;
        return n;
    }

private:
    bool Stale(const std::vector<CBall<D>>& balls) const
    {
        const double limit = kSkin * kSkin / 4.0;
        for (std::size_t i = 0; i < balls.size(); ++i) {
            double d2 = 0.0;
            for (int c = 0; c < D; ++c) {
                const double d = balls[i].p[c] - m_ref[i].p[c];
                d2 += d * d;
            }
            if (d2 > limit)
                return true;
        }
        return false;
    }

    void Build(const std::vector<CBall<D>>& balls)
    {
        const int n = static_cast<int>(balls.size());
        m_oldStart.swap(m_start);
        m_oldPairs.swap(m_pairs);
        m_start.assign(static_cast<std::size_t>(n) + 1, 0);
        m_pairs.clear();
        m_grid.Build(balls);
        for (int a = 0; a < n; ++a) {
            const CBall<D>& ba = balls[static_cast<std::size_t>(a)];
            const std::size_t first = m_pairs.size();
            m_grid.ForNeighbours(a, [&](int b) {
                if (b <= a)
                    return;
                const CBall<D>& bb = balls[static_cast<std::size_t>(b)];
                double d2 = 0.0;
                for (int c = 0; c < D; ++c) {
                    const double d = bb.p[c] - ba.p[c];
                    d2 += d * d;
                }
                const double reach = ba.r + bb.r + kSkin;
                if (d2 < reach * reach) {
                    TPair pair{};
                    pair.b = b;
                    m_pairs.push_back(pair);
                }
            });
            // Pairs that were in the list before keep their contact state.
            if (m_bBuilt) {
                const int oldFirst = m_oldStart[static_cast<std::size_t>(a)];
                const int oldLast = m_oldStart[static_cast<std::size_t>(a) + 1];
                for (std::size_t k = first; k < m_pairs.size(); ++k)
                    for (int o = oldFirst; o < oldLast; ++o)
                        if (m_oldPairs[static_cast<std::size_t>(o)].b == m_pairs[k].b) {
                            m_pairs[k] = m_oldPairs[static_cast<std::size_t>(o)];
                            break;
                        }
            }
            m_start[static_cast<std::size_t>(a) + 1] = static_cast<int>(m_pairs.size());
        }
        m_ref = balls;
        m_bBuilt = true;
    }

    CCellGrid<D> m_grid;
    bool m_bBuilt = false;
    std::vector<int> m_oldStart;
    std::vector<TPair> m_oldPairs;
    std::vector<CBall<D>> m_ref;   // positions at the last build
};

// Caps a tangential force at the Coulomb limit; when it slides, the spring
// is set back to what carries the limiting force alone.
inline void CoulombLimit(double fn, double& ft, double& xi)
{
    const double limit = kFriction * fn;
    if (ft > limit || ft < -limit) {
        ft = ft > 0.0 ? limit : -limit;
        xi = -ft / kTangentialStiffness;
    }
}

inline void CoulombLimit(double fn, double ft[3], double xi[3])
{
    const double limit = kFriction * fn;
    const double f2 = ft[0] * ft[0] + ft[1] * ft[1] + ft[2] * ft[2];
    if (f2 > limit * limit) {
        const double s = limit / std::sqrt(f2);
        for (int c = 0; c < 3; ++c) {
            ft[c] *= s;
            xi[c] = -ft[c] / kTangentialStiffness;
        }
    }
}

void WriteContacts(COutputFile& f, std::int64_t itime, std::int64_t count, const std::vector<int>& start,
                   const auto& pairs)
{
    f.Int(itime);
    f.Blank();
    f.Int(count);
    f.EndLine();
    std::int64_t number = 0;
    for (std::size_t a = 0; a + 1 < start.size(); ++a)
        for (int k = start[a]; k < start[a + 1]; ++k) {
            const auto& c = pairs[static_cast<std::size_t>(k)];
            if (!c.touching)
                continue;
            f.Int(++number);
            f.Blank();
            f.Int(static_cast<std::int64_t>(a) + 1);
            f.Blank();
            f.Int(c.b + 1);
            f.Blank();
            f.Real(c.fn);
            f.Blank();
            f.Real(c.ft);
            f.EndLine();
        }
}

// ================================================================ 2D

constexpr double kFrame2D = 0.005;           // seconds between written steps
constexpr double kHopperSlope = 0.45;        // horizontal run of a hopper wall per unit height
constexpr double kGateOpens = 0.05;          // seconds
constexpr double kGateSpeed = 1.0;           // m/s

struct CSegment
{
    double x1, y1, x2, y2;
};

struct CMotion2D
{
    double v[2];
    double w;    // rotation velocity, counter-clockwise
    double m;
    double I;
};

struct CLoad2D
{
    double f[2];
    double t;
};

struct CPair2D
{
    int b;
    bool touching;
    double gn;   // normal damping, set on the first touch
    double xi;   // tangential spring
    double fn;   // normal force
    double ft;   // tangential force on b along z x n
};

class CSimulation2D
{
public:
    explicit CSimulation2D(const CExampleOptions& options);

    void Run(CExampleFiles& files);

private:
    void PlaceBeads(CRandom& rng);
    void GatePosition(double t, CSegment& seg, double& vx) const;
    void ComputeForces();
    void Integrate();
    void WriteHeader(COutputFile& out) const;
    void WriteStep(CExampleFiles& files, std::int64_t itime) const;
    void WriteLine(COutputFile& out, int number, const CSegment& s) const;

    int m_nSteps;
    int m_nSubsteps;
    double m_dDt;
    std::int64_t m_nSubstep = 0;

    // Geometry, y up.
    double m_dWidth = 0, m_dHeight = 0;
    CSegment m_gateClosed{};
    double m_dGateTravel = 0;
    std::vector<CSegment> m_walls;   // static; the gate is the boundary after them
    CSegment m_gate{};
    double m_dGateVx = 0;

    int m_n = 0;
    std::vector<CBall<2>> m_ball;
    std::vector<CMotion2D> m_motion;
    std::vector<CLoad2D> m_load;
    std::vector<double> m_ang;
    std::vector<int> m_type;
    std::vector<double> m_wallXi;    // per bead and boundary (walls, then the gate)

    CPairList<CPair2D, 2> m_pairs;
};

CSimulation2D::CSimulation2D(const CExampleOptions& options)
    : m_nSteps(options.nSteps), m_nSubsteps(SubstepsPerFrame(kFrame2D)),
      m_dDt(kFrame2D / SubstepsPerFrame(kFrame2D)), m_n(options.nParticles)
{
    CRandom rng(options.nSeed);
    PlaceBeads(rng);
}

// The hopper is sized to hold the beads on a loose lattice; the box around it
// leaves room below for the heap.
void CSimulation2D::PlaceBeads(CRandom& rng)
{
    const double s = 1.15 * kLargestDiameter;          // lattice spacing
    const double jitter = 0.05 * s;
    const double clearance = 0.75 * s;

    int root = 0;
    while ((root + 1) * (root + 1) <= m_n)
        ++root;
    const double outlet = kLargestDiameter * std::max(7, root / 2);
    const double gateGap = 0.5 * kSmallestDiameter;     // gate below the outlet edges

    // Lattice rows inside the hopper, with the outlet at height 0 for now.
    std::vector<double> px, py;
    const double wallFactor = std::sqrt(1.0 + kHopperSlope * kHopperSlope);
    double y = -gateGap + clearance;
    double lastRow = y;
    while (static_cast<int>(px.size()) < m_n) {
        const double half = outlet / 2.0 + kHopperSlope * y - clearance * wallFactor;
        if (half >= 0.0) {
            const int count = static_cast<int>(2.0 * half / s) + 1;
            for (int j = 0; j < count && static_cast<int>(px.size()) < m_n; ++j) {
                px.push_back((j - (count - 1) / 2.0) * s);
                py.push_back(y);
            }
            lastRow = y;
        }
        y += s;
    }
    const double hopperHeight = lastRow + s;
    const double topWidth = outlet + 2.0 * kHopperSlope * hopperHeight;

    m_dWidth = std::max(2.5 * topWidth, 4.0 * outlet + 12.0 * kLargestDiameter);
    const double c = m_dWidth / 2.0, h = outlet / 2.0;
    const double outletY = std::max(0.5 * topWidth, 10.0 * kLargestDiameter);
    const double hopperTop = outletY + hopperHeight;
    m_dHeight = hopperTop + 3.0 * s;

    m_walls = {
        {0.0, 0.0, m_dWidth, 0.0},                                           // floor
        {0.0, 0.0, 0.0, m_dHeight},                                          // left wall
        {m_dWidth, 0.0, m_dWidth, m_dHeight},                                // right wall
        {0.0, m_dHeight, m_dWidth, m_dHeight},                               // lid
        {c - h, outletY, c - h - kHopperSlope * hopperHeight, hopperTop},    // hopper, left
        {c + h, outletY, c + h + kHopperSlope * hopperHeight, hopperTop},    // hopper, right
    };
    const double gateY = outletY - gateGap;
    m_gateClosed = {c - h - kLargestDiameter, gateY, c + h + kLargestDiameter, gateY};
    m_dGateTravel = outlet + 3.0 * kLargestDiameter;
    GatePosition(0.0, m_gate, m_dGateVx);

    const auto n = static_cast<std::size_t>(m_n);
    m_ball.resize(n);
    m_motion.resize(n);
    m_load.resize(n);
    m_ang.assign(n, 0.0);
    m_type.assign(n, 1);
    m_wallXi.assign(n * (m_walls.size() + 1), 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        double d = 0.0;
        DrawBead(rng, m_type[i], d);
        CBall<2>& ball = m_ball[i];
        CMotion2D& mo = m_motion[i];
        ball.r = d / 2.0;
        mo.m = Mass(d);
        mo.I = 0.1 * mo.m * d * d;
        ball.p[0] = c + px[i] + rng.Uniform(-jitter, jitter);
        ball.p[1] = outletY + py[i] + rng.Uniform(-jitter, jitter);
        mo.v[0] = rng.Uniform(-0.05, 0.05);
        mo.v[1] = rng.Uniform(-0.05, 0.05);
        mo.w = 0.0;
    }

    const double lo[2] = {0.0, 0.0}, hi[2] = {m_dWidth, m_dHeight};
    m_pairs.Setup(lo, hi, m_n);
}

// The gate slides to the right at constant speed once it opens, until the
// outlet is clear.
void CSimulation2D::GatePosition(double t, CSegment& seg, double& vx) const
{
    double shift = (t - kGateOpens) * kGateSpeed;
    vx = kGateSpeed;
    if (shift <= 0.0) {
        shift = 0.0;
        vx = 0.0;
    } else if (shift >= m_dGateTravel) {
        shift = m_dGateTravel;
        vx = 0.0;
    }
    seg = m_gateClosed;
    seg.x1 += shift;
    seg.x2 += shift;
}

void CSimulation2D::ComputeForces()
{
    m_pairs.Update(m_ball);
    for (int i = 0; i < m_n; ++i)
        m_load[static_cast<std::size_t>(i)] = {{0.0, -m_motion[static_cast<std::size_t>(i)].m * kGravity}, 0.0};
    const double dt = m_dDt;
    const std::size_t nWalls = m_walls.size() + 1;

    for (int a = 0; a < m_n; ++a) {
        const CBall<2>& ba = m_ball[static_cast<std::size_t>(a)];
        const CMotion2D& ma = m_motion[static_cast<std::size_t>(a)];
        CLoad2D& la = m_load[static_cast<std::size_t>(a)];
        const double ra = ba.r;
        const int last = m_pairs.m_start[static_cast<std::size_t>(a) + 1];
        for (int k = m_pairs.m_start[static_cast<std::size_t>(a)]; k < last; ++k) {
            CPair2D& pair = m_pairs.m_pairs[static_cast<std::size_t>(k)];
            const int b = pair.b;
            const CBall<2>& bb = m_ball[static_cast<std::size_t>(b)];
            const double dx = bb.p[0] - ba.p[0], dy = bb.p[1] - ba.p[1];
            const double reach = ra + bb.r;
            const double d2 = dx * dx + dy * dy;
            if (d2 >= reach * reach || d2 == 0.0) {
                pair.touching = false;
                pair.xi = 0.0;
                continue;
            }
            const CMotion2D& mb = m_motion[static_cast<std::size_t>(b)];
            const double dist = std::sqrt(d2);
            const double nx = dx / dist, ny = dy / dist;
            const double tx = -ny, ty = nx;
            const double rb = bb.r;
            // Velocity of b's contact point against a's.
            const double spin = ra * ma.w + rb * mb.w;
            const double rvx = mb.v[0] - ma.v[0] - spin * tx;
            const double rvy = mb.v[1] - ma.v[1] - spin * ty;
            const double vn = rvx * nx + rvy * ny;
            const double vt = rvx * tx + rvy * ty;
            if (pair.gn == 0.0)
                pair.gn = Damping(ma.m * mb.m / (ma.m + mb.m), kNormalStiffness);
            double fn = kNormalStiffness * (reach - dist) - pair.gn * vn;
            if (fn < 0.0)
                fn = 0.0;
            double xi = pair.xi + vt * dt;
            double ft = -kTangentialStiffness * xi - pair.gn * kTangentialDamping * vt;
            CoulombLimit(fn, ft, xi);
            const double fx = fn * nx + ft * tx, fy = fn * ny + ft * ty;
            CLoad2D& lb = m_load[static_cast<std::size_t>(b)];
            lb.f[0] += fx;
            lb.f[1] += fy;
            la.f[0] -= fx;
            la.f[1] -= fy;
            la.t -= ra * ft;
            lb.t -= rb * ft;
            pair.touching = true;
            pair.xi = xi;
            pair.fn = fn;
            pair.ft = ft;
        }

        // Boundaries: the static walls, then the gate.
        for (std::size_t w = 0; w < nWalls; ++w) {
            const CSegment& s = w < m_walls.size() ? m_walls[w] : m_gate;
            const double wallVx = w < m_walls.size() ? 0.0 : m_dGateVx;
            double& xi = m_wallXi[static_cast<std::size_t>(a) * nWalls + w];
            const double ex = s.x2 - s.x1, ey = s.y2 - s.y1;
            const double u = std::clamp(((ba.p[0] - s.x1) * ex + (ba.p[1] - s.y1) * ey) / (ex * ex + ey * ey),
                                        0.0, 1.0);
            const double dx = ba.p[0] - (s.x1 + u * ex), dy = ba.p[1] - (s.y1 + u * ey);
            const double d2 = dx * dx + dy * dy;
            if (d2 >= ra * ra || d2 == 0.0) {
                xi = 0.0;
                continue;
            }
            const double dist = std::sqrt(d2);
            const double nx = dx / dist, ny = dy / dist;   // from the wall to the bead
            const double tx = -ny, ty = nx;
            const double rvx = ma.v[0] - ra * ma.w * tx - wallVx;
            const double rvy = ma.v[1] - ra * ma.w * ty;
            const double vn = rvx * nx + rvy * ny;
            const double vt = rvx * tx + rvy * ty;
            const double gn = Damping(ma.m, kNormalStiffness);
            double fn = kNormalStiffness * (ra - dist) - gn * vn;
            if (fn < 0.0)
                fn = 0.0;
            xi += vt * dt;
            double ft = -kTangentialStiffness * xi - gn * kTangentialDamping * vt;
            CoulombLimit(fn, ft, xi);
            la.f[0] += fn * nx + ft * tx;
            la.f[1] += fn * ny + ft * ty;
            la.t -= ra * ft;
        }
    }
}

void CSimulation2D::Integrate()
{
    const double dt = m_dDt;
    for (std::size_t i = 0; i < m_ball.size(); ++i) {
        CMotion2D& mo = m_motion[i];
        const CLoad2D& lo = m_load[i];
        mo.v[0] += lo.f[0] / mo.m * dt;
        mo.v[1] += lo.f[1] / mo.m * dt;
        mo.w += lo.t / mo.I * dt;
        m_ball[i].p[0] += mo.v[0] * dt;
        m_ball[i].p[1] += mo.v[1] * dt;
        m_ang[i] += mo.w * dt;
    }
}

void CSimulation2D::Run(CExampleFiles& files)
{
    WriteHeader(files.anim);
    files.forces.Text("2DF:\n");
    ComputeForces();
    for (int step = 0; step < m_nSteps; ++step) {
        for (int k = 0; k < m_nSubsteps; ++k) {
            ++m_nSubstep;
            GatePosition(static_cast<double>(m_nSubstep) * m_dDt, m_gate, m_dGateVx);
            Integrate();
            ComputeForces();
        }
        WriteStep(files, m_nSubstep);
    }
}

// Line ends in the file's downward vertical coordinate.
void CSimulation2D::WriteLine(COutputFile& out, int number, const CSegment& s) const
{
    out.Int(number);
    out.Text(" line ");
    out.Real(s.x1);
    out.Blank();
    out.Real(-s.y1);
    out.Blank();
    out.Real(s.x2);
    out.Blank();
    out.Real(-s.y2);
    out.EndLine();
}

void CSimulation2D::WriteHeader(COutputFile& out) const
{
    out.Text("2DA:\n");
    // Left, right, then top and bottom in the downward coordinate.
    out.Real(0.0);
    out.Blank();
    out.Real(m_dWidth);
    out.Blank();
    out.Real(-m_dHeight);
    out.Blank();
    out.Real(0.0);
    out.EndLine();
    // Concentration: area of the beads over the area of the box.
    double area = 0.0;
    for (const CBall<2>& b : m_ball)
        area += kPi * b.r * b.r;
    out.Real(area / (m_dWidth * m_dHeight));
    out.Text(" 0 ");
    out.Real(kRestitution);
    out.Blank();
    out.Real(kFriction);
    out.EndLine();
    out.Int(static_cast<std::int64_t>(m_walls.size()));
    out.EndLine();
    for (std::size_t w = 0; w < m_walls.size(); ++w)
        WriteLine(out, static_cast<int>(w) + 1, m_walls[w]);
}

void CSimulation2D::WriteStep(CExampleFiles& files, std::int64_t itime) const
{
    COutputFile& out = files.anim;
    out.Int(itime);
    out.Blank();
    out.Int(m_n);
    out.Text(" 1\n");
    WriteLine(out, static_cast<int>(m_walls.size()) + 1, m_gate);
    for (std::size_t i = 0; i < m_ball.size(); ++i) {
        const CBall<2>& b = m_ball[i];
        const CMotion2D& mo = m_motion[i];
        out.Int(static_cast<std::int64_t>(i) + 1);
        out.Blank();
        out.Real(b.p[0]);
        out.Blank();
        out.Real(-b.p[1]);
        out.Blank();
        out.Real(2.0 * b.r);
        out.Blank();
        out.Real(m_ang[i]);
        out.Blank();
        out.Real(mo.v[0]);
        out.Blank();
        out.Real(mo.v[1]);
        out.Blank();
        out.Real(mo.w);
        out.Blank();
        out.Int(m_type[i]);
        out.EndLine();
    }
    WriteContacts(files.forces, itime, m_pairs.Touching(), m_pairs.m_start, m_pairs.m_pairs);
}

// ================================================================ 3D

constexpr double kFrame3D = 0.002;   // seconds between written steps

struct CMotion3D
{
    double v[3];
    double om[3];   // angular velocity
    double m;
    double I;
};

struct CLoad3D
{
    double f[3];
    double t[3];
};

struct CPair3D
{
    int b;
    bool touching;
    double gn;      // normal damping, set on the first touch
    double xi[3];   // tangential spring
    double fn;      // normal force
    double ft;      // size of the tangential force, signed by its vertical part
};

inline void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

inline double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

class CSimulation3D
{
public:
    explicit CSimulation3D(const CExampleOptions& options);

    void Run(CExampleFiles& files);

private:
    // The floor and the four walls: planes coordinate[axis] == offset, the
    // box on the side given by the sign.
    struct CPlane
    {
        int axis;
        double offset;
        double side;
    };
    static constexpr int kWalls = 6;   // five planes and the cylinder

    void PlaceBeads(CRandom& rng);
    void ComputeForces();
    void Integrate();
    void WallContact(std::size_t a, int w, const double n[3], double overlap);
    void WriteHeader(COutputFile& out) const;
    void WriteStep(CExampleFiles& files, std::int64_t itime) const;

    int m_nSteps;
    int m_nSubsteps;
    double m_dDt;
    std::int64_t m_nSubstep = 0;
    bool m_bRecord = false;   // this substep's forces are written

    double m_dLx = 0, m_dLy = 0, m_dLz = 0;   // box, z up
    double m_dCylX = 0, m_dCylZ = 0, m_dCylR = 0;
    CPlane m_planes[5]{};

    int m_n = 0;
    std::vector<CBall<3>> m_ball;
    std::vector<CMotion3D> m_motion;
    std::vector<CLoad3D> m_load;
    std::vector<double> m_th;       // angular displacement, three per bead
    std::vector<int> m_type;
    std::vector<double> m_wallXi;   // three per bead and boundary

    CPairList<CPair3D, 3> m_pairs;
};

CSimulation3D::CSimulation3D(const CExampleOptions& options)
    : m_nSteps(options.nSteps), m_nSubsteps(SubstepsPerFrame(kFrame3D)),
      m_dDt(kFrame3D / SubstepsPerFrame(kFrame3D)), m_n(options.nParticles)
{
    CRandom rng(options.nSeed);
    PlaceBeads(rng);
}

// A lattice twice as long as it is deep, high enough for all beads, above a
// cylinder that lies across the box.
void CSimulation3D::PlaceBeads(CRandom& rng)
{
    const double s = 1.15 * kLargestDiameter;
    const double jitter = 0.05 * s;
    int m = 1;
    while (2LL * m * m * m < m_n)
        ++m;
    const int nx = 2 * m, ny = m;
    const int nz = std::max(1, (m_n + nx * ny - 1) / (nx * ny));

    m_dLx = (nx + 0.5) * s;
    m_dLy = (ny + 0.5) * s;
    m_dCylR = 0.1 * m_dLx;
    m_dCylX = m_dLx / 2.0;
    m_dCylZ = m_dCylR + 3.0 * kLargestDiameter;
    const double z0 = m_dCylZ + m_dCylR + kLargestDiameter + 0.75 * s;
    m_dLz = z0 + (nz - 1) * s + 2.75 * s;

    m_planes[0] = {2, 0.0, 1.0};      // floor
    m_planes[1] = {0, 0.0, 1.0};      // x = 0
    m_planes[2] = {0, m_dLx, -1.0};   // x = Lx
    m_planes[3] = {1, 0.0, 1.0};      // y = 0
    m_planes[4] = {1, m_dLy, -1.0};   // y = Ly

    const auto n = static_cast<std::size_t>(m_n);
    m_ball.resize(n);
    m_motion.resize(n);
    m_load.resize(n);
    m_th.assign(3 * n, 0.0);
    m_type.assign(n, 1);
    m_wallXi.assign(n * kWalls * 3, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        double d = 0.0;
        DrawBead(rng, m_type[i], d);
        CBall<3>& ball = m_ball[i];
        CMotion3D& mo = m_motion[i];
        ball.r = d / 2.0;
        mo.m = Mass(d);
        mo.I = 0.1 * mo.m * d * d;
        const int layer = static_cast<int>(i) / (nx * ny);
        const int inLayer = static_cast<int>(i) % (nx * ny);
        ball.p[0] = (inLayer % nx + 0.75) * s + rng.Uniform(-jitter, jitter);
        ball.p[1] = (inLayer / nx + 0.75) * s + rng.Uniform(-jitter, jitter);
        ball.p[2] = z0 + layer * s + rng.Uniform(-jitter, jitter);
        for (double& v : mo.v)
            v = rng.Uniform(-0.05, 0.05);
        mo.om[0] = mo.om[1] = mo.om[2] = 0.0;
    }

    const double lo[3] = {0.0, 0.0, 0.0}, hi[3] = {m_dLx, m_dLy, m_dLz};
    m_pairs.Setup(lo, hi, m_n);
}

// Contact of bead a with boundary w; n points from the boundary to the bead.
void CSimulation3D::WallContact(std::size_t a, int w, const double n[3], double overlap)
{
    const CMotion3D& mo = m_motion[a];
    CLoad3D& lo = m_load[a];
    const double r = m_ball[a].r;
    // Velocity of the bead's contact point: v + om x (-r n).
    double omn[3];
    Cross(mo.om, n, omn);
    const double rel[3] = {mo.v[0] - r * omn[0], mo.v[1] - r * omn[1], mo.v[2] - r * omn[2]};
    const double vn = Dot(rel, n);
    const double gn = Damping(mo.m, kNormalStiffness);
    double fn = kNormalStiffness * overlap - gn * vn;
    if (fn < 0.0)
        fn = 0.0;
    double* xi = &m_wallXi[(a * kWalls + static_cast<std::size_t>(w)) * 3];
    const double xn = Dot(xi, n);
    double ft[3];
    for (int c = 0; c < 3; ++c) {
        const double vt = rel[c] - vn * n[c];
        xi[c] += vt * m_dDt - xn * n[c];
        ft[c] = -kTangentialStiffness * xi[c] - gn * kTangentialDamping * vt;
    }
    CoulombLimit(fn, ft, xi);
    double nxf[3];
    Cross(n, ft, nxf);
    for (int c = 0; c < 3; ++c) {
        lo.f[c] += fn * n[c] + ft[c];
        lo.t[c] -= r * nxf[c];   // (-r n) x ft
    }
}

void CSimulation3D::ComputeForces()
{
    m_pairs.Update(m_ball);
    for (std::size_t i = 0; i < m_load.size(); ++i)
        m_load[i] = {{0.0, 0.0, -m_motion[i].m * kGravity}, {0.0, 0.0, 0.0}};
    const double dt = m_dDt;

    for (std::size_t a = 0; a < m_ball.size(); ++a) {
        const CBall<3>& ba = m_ball[a];
        const CMotion3D& ma = m_motion[a];
        CLoad3D& la = m_load[a];
        const double ra = ba.r;
        const int last = m_pairs.m_start[a + 1];
        for (int k = m_pairs.m_start[a]; k < last; ++k) {
            CPair3D& pair = m_pairs.m_pairs[static_cast<std::size_t>(k)];
            const auto b = static_cast<std::size_t>(pair.b);
            const CBall<3>& bb = m_ball[b];
            const double d[3] = {bb.p[0] - ba.p[0], bb.p[1] - ba.p[1], bb.p[2] - ba.p[2]};
            const double reach = ra + bb.r;
            const double d2 = Dot(d, d);
            if (d2 >= reach * reach || d2 == 0.0) {
                pair.touching = false;
                pair.xi[0] = pair.xi[1] = pair.xi[2] = 0.0;
                continue;
            }
            const CMotion3D& mb = m_motion[b];
            const double dist = std::sqrt(d2);
            const double inv = 1.0 / dist;
            const double nv[3] = {d[0] * inv, d[1] * inv, d[2] * inv};
            const double rb = bb.r;
            // Velocity of b's contact point against a's:
            // vb - va - (ra om_a + rb om_b) x n.
            const double sp[3] = {ra * ma.om[0] + rb * mb.om[0], ra * ma.om[1] + rb * mb.om[1],
                                  ra * ma.om[2] + rb * mb.om[2]};
            double spn[3];
            Cross(sp, nv, spn);
            const double rel[3] = {mb.v[0] - ma.v[0] - spn[0], mb.v[1] - ma.v[1] - spn[1],
                                   mb.v[2] - ma.v[2] - spn[2]};
            const double vn = Dot(rel, nv);
            if (pair.gn == 0.0)
                pair.gn = Damping(ma.m * mb.m / (ma.m + mb.m), kNormalStiffness);
            double fn = kNormalStiffness * (reach - dist) - pair.gn * vn;
            if (fn < 0.0)
                fn = 0.0;
            // The spring stays in the tangent plane as the contact turns.
            const double xn = Dot(pair.xi, nv);
            const double gt = pair.gn * kTangentialDamping;
            double ft[3];
            for (int c = 0; c < 3; ++c) {
                const double vt = rel[c] - vn * nv[c];
                pair.xi[c] += vt * dt - xn * nv[c];
                ft[c] = -kTangentialStiffness * pair.xi[c] - gt * vt;
            }
            CoulombLimit(fn, ft, pair.xi);
            CLoad3D& lb = m_load[b];
            double nxf[3];
            Cross(nv, ft, nxf);
            for (int c = 0; c < 3; ++c) {
                const double fc = fn * nv[c] + ft[c];
                lb.f[c] += fc;
                la.f[c] -= fc;
                la.t[c] -= ra * nxf[c];
                lb.t[c] -= rb * nxf[c];
            }
            pair.touching = true;
            pair.fn = fn;
            if (m_bRecord) {
                const double size = std::sqrt(Dot(ft, ft));
                pair.ft = ft[2] < 0.0 ? -size : size;
            }
        }

        // The floor and the four walls.
        for (int w = 0; w < 5; ++w) {
            const CPlane& pl = m_planes[w];
            const double gap = (ba.p[pl.axis] - pl.offset) * pl.side;
            if (gap >= ra) {
                double* xi = &m_wallXi[(a * kWalls + static_cast<std::size_t>(w)) * 3];
                xi[0] = xi[1] = xi[2] = 0.0;
                continue;
            }
            double nv[3] = {0.0, 0.0, 0.0};
            nv[pl.axis] = pl.side;
            WallContact(a, w, nv, ra - gap);
        }
        // The cylinder, whose axis runs along y.
        const double cx = ba.p[0] - m_dCylX, cz = ba.p[2] - m_dCylZ;
        const double c2 = cx * cx + cz * cz;
        const double reach = m_dCylR + ra;
        if (c2 >= reach * reach || c2 == 0.0) {
            double* xi = &m_wallXi[(a * kWalls + 5) * 3];
            xi[0] = xi[1] = xi[2] = 0.0;
        } else {
            const double dist = std::sqrt(c2);
            const double nv[3] = {cx / dist, 0.0, cz / dist};
            WallContact(a, 5, nv, reach - dist);
        }
    }
}

void CSimulation3D::Integrate()
{
    const double dt = m_dDt;
    for (std::size_t i = 0; i < m_ball.size(); ++i) {
        CMotion3D& mo = m_motion[i];
        const CLoad3D& lo = m_load[i];
        for (int c = 0; c < 3; ++c) {
            mo.v[c] += lo.f[c] / mo.m * dt;
            m_ball[i].p[c] += mo.v[c] * dt;
            mo.om[c] += lo.t[c] / mo.I * dt;
            m_th[3 * i + static_cast<std::size_t>(c)] += mo.om[c] * dt;
        }
    }
}

void CSimulation3D::Run(CExampleFiles& files)
{
    WriteHeader(files.anim);
    files.forces.Text("3DF:\n");
    ComputeForces();
    for (int step = 0; step < m_nSteps; ++step) {
        for (int k = 0; k < m_nSubsteps; ++k) {
            ++m_nSubstep;
            m_bRecord = k + 1 == m_nSubsteps;
            Integrate();
            ComputeForces();
        }
        WriteStep(files, m_nSubstep);
    }
}

// The file gives every point as x, z, y.
void WritePoint(COutputFile& out, double x, double y, double z)
{
    out.Blank();
    out.Real(x);
    out.Blank();
    out.Real(z);
    out.Blank();
    out.Real(y);
}

void CSimulation3D::WriteHeader(COutputFile& out) const
{
    out.Text("3DA:\n");
    out.Real(0.0);
    out.Blank();
    out.Real(m_dLx);
    out.Blank();
    out.Real(0.0);
    out.Blank();
    out.Real(m_dLz);
    out.Blank();
    out.Real(0.0);
    out.Blank();
    out.Real(m_dLy);
    out.EndLine();
    // Concentration: volume of the beads over the volume of the box.
    double volume = 0.0;
    for (const CBall<3>& b : m_ball)
        volume += 4.0 / 3.0 * kPi * b.r * b.r * b.r;
    out.Real(volume / (m_dLx * m_dLy * m_dLz));
    out.Text(" 0 ");
    out.Real(kRestitution);
    out.Blank();
    out.Real(kFriction);
    out.EndLine();
    out.Text("6\n");
    const double X = m_dLx, Y = m_dLy, Z = m_dLz;
    // Corners (x, y, z) of the floor and the four walls.
    const double plates[5][4][3] = {
        {{0, 0, 0}, {X, 0, 0}, {X, Y, 0}, {0, Y, 0}},
        {{0, 0, 0}, {0, Y, 0}, {0, Y, Z}, {0, 0, Z}},
        {{X, 0, 0}, {X, Y, 0}, {X, Y, Z}, {X, 0, Z}},
        {{0, 0, 0}, {X, 0, 0}, {X, 0, Z}, {0, 0, Z}},
        {{0, Y, 0}, {X, Y, 0}, {X, Y, Z}, {0, Y, Z}},
    };
    for (int w = 0; w < 5; ++w) {
        out.Int(w + 1);
        out.Text(" rplate");
        for (const auto& corner : plates[w])
            WritePoint(out, corner[0], corner[1], corner[2]);
        out.EndLine();
    }
    out.Text("6 cylinder");
    WritePoint(out, m_dCylX, 0.0, m_dCylZ);
    out.Blank();
    out.Real(m_dCylR);
    WritePoint(out, m_dCylX, m_dLy, m_dCylZ);
    out.Blank();
    out.Real(m_dCylR);
    out.EndLine();
}

void CSimulation3D::WriteStep(CExampleFiles& files, std::int64_t itime) const
{
    COutputFile& out = files.anim;
    out.Int(itime);
    out.Blank();
    out.Int(m_n);
    out.Text(" 0\n");
    for (std::size_t i = 0; i < m_ball.size(); ++i) {
        const CBall<3>& b = m_ball[i];
        const CMotion3D& mo = m_motion[i];
        out.Int(static_cast<std::int64_t>(i) + 1);
        WritePoint(out, b.p[0], b.p[1], b.p[2]);
        out.Blank();
        out.Real(2.0 * b.r);
        for (const double* v : {mo.v, mo.om, &m_th[3 * i]})
            for (int c = 0; c < 3; ++c) {
                out.Blank();
                out.Real(v[c]);
            }
        out.Blank();
        out.Int(m_type[i]);
        out.EndLine();
    }
    WriteContacts(files.forces, itime, m_pairs.Touching(), m_pairs.m_start, m_pairs.m_pairs);
}

template <class TSimulation>
bool WriteExample(const CExampleOptions& options, double dFrame, const std::string& animPath,
                  const std::string& forcePath, std::string& strError)
{
    if (!CheckOptions(options, dFrame, strError))
        return false;
    CExampleFiles files;
    if (!files.Open(animPath, forcePath, strError))
        return false;
    TSimulation sim(options);
    sim.Run(files);
    return files.Close(strError);
}

} // namespace

bool WriteExample2D(const CExampleOptions& options, const std::string& animPath,
                    const std::string& forcePath, std::string& strError)
{
    return WriteExample<CSimulation2D>(options, kFrame2D, animPath, forcePath, strError);
}

bool WriteExample3D(const CExampleOptions& options, const std::string& animPath,
                    const std::string& forcePath, std::string& strError)
{
    return WriteExample<CSimulation3D>(options, kFrame3D, animPath, forcePath, strError);
}
