#pragma once
// Runs fn(first, last) over [0, count) split into contiguous ranges, on as
// many threads as the machine has (at most 8), when the work is large enough
// to be worth it; otherwise on the calling thread. Returns when all are done.
#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

template <class F> void ParallelRanges(std::size_t count, std::size_t nWork, F fn)
{
    constexpr std::size_t kMinWorkPerThread = 200000;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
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
