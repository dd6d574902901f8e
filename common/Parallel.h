#pragma once
// Runs fn(first, last) over [0, count) split into contiguous ranges, on as
// many threads as the machine has (at most 8), when the work is large enough
// to be worth it; otherwise on the calling thread. Returns when all are done.
#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

// The processors this process may run on (its affinity mask, where the
// system has one), at least 1.
inline unsigned UsableCores()
{
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0)
            return static_cast<unsigned>(n);
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

template <class F> void ParallelRanges(std::size_t count, std::size_t nWork, F fn)
{
    constexpr std::size_t kMinWorkPerThread = 200000;
    const unsigned cores = UsableCores();
    const std::size_t threads =
        std::min<std::size_t>({cores, 8, count, nWork / kMinWorkPerThread + 1});
    if (threads <= 1) {
        fn(std::size_t{0}, count);
        return;
    }
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    const std::size_t per = (count + threads - 1) / threads;
    for (std::size_t t = 1; t < threads; ++t) {
        const std::size_t first = std::min(count, t * per);
        const std::size_t last = std::min(count, first + per);
        pool.emplace_back([&fn, first, last] { fn(first, last); });
    }
    fn(std::size_t{0}, std::min(count, per));
    for (std::thread& t : pool)
        t.join();
}

// Calls fn(particle) for every particle of every step, the steps of a large
// animation spread over the machine's cores. Each call must touch only its
// own particle.
template <class TSteps, class F> void ForEachParticle(TSteps& steps, F fn)
{
    std::size_t particles = 0;
    for (const auto& step : steps)
        particles += step->m_listParticles.size();
    ParallelRanges(steps.size(), particles, [&steps, &fn](std::size_t first, std::size_t last) {
        for (std::size_t k = first; k < last; ++k)
            for (auto& p : steps[k]->m_listParticles)
                fn(p);
    });
}
