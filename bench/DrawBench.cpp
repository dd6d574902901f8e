// Time of drawing one 2D step at the 800 x 650 reference size, and of putting
// the picture onto a window-sized surface.
//
// Particles sit at random in the cells of a grid over the domain (so that
// particles next to each other in the list are neighbours and contacts are
// short), with diameters uniform in 0.5 ... 1.5 times the mean. Variants:
//   discs      discs only (the initial settings)
//   decorated  discs with rings and centre dots
//   rotation   radius lines and rings instead of discs
//   forces     normal forces with width scaling, two contacts a particle,
//              particles as rings with dots
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "anim2d/2DScene.h"
#include "common/ColorRamp.h"

namespace {

enum EVariant { kDiscs, kDecorated, kRotation, kForces };
const char* const kVariantNames[] = {"discs", "decorated", "rotation", "forces"};

std::unique_ptr<C2DRenderInfo> MakeScene(int n, double meanDiameter)
{
    auto info = std::make_unique<C2DRenderInfo>();
    info->m_nLeft = 0;
    info->m_nRight = 800;
    info->m_nTop = 0;
    info->m_nBottom = 650;
    auto step = std::make_unique<C2DBallInfoList>();
    step->m_nTime = 12345;

    std::mt19937 rng(42);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int cols = std::max(1, static_cast<int>(std::lround(std::sqrt(n * 800.0 / 650.0))));
    const int rows = (n + cols - 1) / cols;
    const double cw = 800.0 / cols, ch = 650.0 / rows;
    float speedMax = 0, dMin = 1e9f, dMax = 0;
    for (int k = 0; k < n; ++k) {
        C2DBallInfo p;
        p.m_nIndex = k + 1;
        p.m_fX = static_cast<float>((k % cols + unit(rng)) * cw);
        p.m_fY = static_cast<float>((k / cols + unit(rng)) * ch);
        p.m_fDiameter = static_cast<float>(meanDiameter * (0.5 + unit(rng)));
        p.m_fU = static_cast<float>(unit(rng) * 2 - 1);
        p.m_fV = static_cast<float>(unit(rng) * 2 - 1);
        p.m_fSpeed = std::hypot(p.m_fU, p.m_fV);
        p.m_fAngle = static_cast<float>(unit(rng) * 6.283);
        p.m_dPart = 1 + (k % 3);
        speedMax = std::max(speedMax, p.m_fSpeed);
        dMin = std::min(dMin, p.m_fDiameter);
        dMax = std::max(dMax, p.m_fDiameter);
        step->m_listParticles.push_back(p);
    }
    step->m_nParticleCount = n;
    info->m_fSpeedMax = speedMax;
    info->m_fDiameterMin = dMin;
    info->m_fDiameterMax = dMax;
    info->m_nPartMin = 1;
    info->m_nPartMax = 3;

    // Contacts with the next particle of the row and the one below.
    auto forces = std::make_unique<C2DForceInfoList>();
    std::exponential_distribution<double> force(0.1);
    for (int k = 0; k < n; ++k) {
        for (int other : {k + 1, k + cols}) {
            C2DForceInfo q;
            q.m_ia = k + 1;
            q.m_ib = std::min(other, n - 1) + 1;
            q.m_FN = static_cast<float>(force(rng));
            q.m_FT = static_cast<float>(force(rng) - 10);
            q.m_F = std::hypot(q.m_FN, q.m_FT);
            info->m_fMaxFN = std::max(info->m_fMaxFN, q.m_FN);
            forces->m_contacts.push_back(q);
        }
    }
    for (C2DForceInfo& q : forces->m_contacts) {
        const C2DBallInfo& a = *step->ParticleAt(q.m_ia);
        const C2DBallInfo& b = *step->ParticleAt(q.m_ib);
        q.m_xa = a.m_fX;
        q.m_ya = a.m_fY;
        q.m_xb = b.m_fX;
        q.m_yb = b.m_fY;
        q.m_crFN = ForceRamp(q.m_FN, info->m_fMinFN, info->m_fMaxFN);
    }
    forces->m_Nlist = static_cast<int>(forces->m_contacts.size());

    // Two walls, as a shear cell has.
    for (double y : {2.0, 648.0}) {
        auto wall = std::make_unique<C2DShape>();
        wall->m_strKind = "line";
        wall->m_arrParams = {0.0, y, 800.0, y};
        info->m_arrStaticShapes.push_back(std::move(wall));
    }
    info->m_arrSteps.push_back(std::move(step));
    info->m_arrForceSteps.push_back(std::move(forces));
    info->ComputeColors();
    return info;
}

void Configure(C2DRenderInfo& info, EVariant variant)
{
    info.m_bShowOutline = variant != kDiscs;
    info.m_bShowDot = variant == kDecorated || variant == kForces;
    info.m_bShowRotation = variant == kRotation;
    info.m_nForceKind = variant == kForces ? 1 : 0;
    info.m_bScaleForceWidth = variant == kForces;
    info.m_dForceWidth = 1;
    info.m_dForceWidthScale = 2;
}

// range(0): particles; range(1): variant.
void BM_Draw2DPicture(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto variant = static_cast<EVariant>(state.range(1));
    auto info = MakeScene(n, n >= 100000 ? 2.5 : 8.0);
    Configure(*info, variant);
    QImage picture;
    C2DLegendRange legend;
    for (auto _ : state) {
        Draw2DPicture(*info, 0, picture, legend);
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.SetLabel(kVariantNames[variant]);
    state.SetItemsProcessed(state.iterations() * n);
}

// What a hostile file can cost: 1,000 particles whose diameter (range(0)
// pixels) dwarfs the picture, with rings, so that every particle is a disc
// with the widest pen and a ring. range(1) 0: centres at random within half
// a diameter of the picture's centre (most cover the picture, some cross
// it); 1: every outline crosses the picture.
void BM_Draw2DPictureHuge(benchmark::State& state)
{
    auto info = MakeScene(1000, 8.0);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> offset(-0.5, 0.5);
    const double d = static_cast<double>(state.range(0));
    for (C2DBallInfo& p : info->m_arrSteps[0]->m_listParticles) {
        p.m_fDiameter = static_cast<float>(d);
        p.m_fX = static_cast<float>(state.range(1) == 0 ? 400 + offset(rng) * d
                                                        : 400 - d / 2 + offset(rng) * 400);
        p.m_fY = 325;
    }
    info->m_bShowOutline = true;
    info->m_nOutlineWidth = 10;
    QImage picture;
    C2DLegendRange legend;
    for (auto _ : state) {
        Draw2DPicture(*info, 0, picture, legend);
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

// range(0): 1 for the whole picture, 2 for a zoom onto a quarter of it.
void BM_Compose2DPicture(benchmark::State& state)
{
    auto info = MakeScene(10000, 8.0);
    QImage picture;
    C2DLegendRange legend;
    Draw2DPicture(*info, 0, picture, legend);
    QImage surface(1000, 700, QImage::Format_RGB32);
    surface.fill(Qt::white);
    const QRect dest(100, 25, 800, 650);
    const QRect source = state.range(0) == 1 ? QRect(0, 0, 800, 650) : QRect(200, 160, 400, 325);
    for (auto _ : state) {
        Compose2DPicture(surface, dest, source, picture, 12345);
        benchmark::DoNotOptimize(surface.constBits());
    }
    state.SetLabel(state.range(0) == 1 ? "whole picture" : "zoomed x2");
}

} // namespace

BENCHMARK(BM_Draw2DPicture)
    ->ArgsProduct({{10000, 100000}, {kDiscs, kDecorated, kRotation, kForces}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw2DPictureHuge)
    ->ArgsProduct({{10000, 1000000, 10000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compose2DPicture)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Text needs a QGuiApplication; without a platform chosen, no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
