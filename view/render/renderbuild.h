#pragma once

// Helpers shared by the render-data builders of meshes and grids.

#include "model/allocation.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace RenderBuild {

// A render-data count that must fit the int counts of the block; larger ones cannot be
// held and count as running out of memory.
inline int checkedCount(long long n)
{
    if (n < 0 || n > INT_MAX)
        throw ERROR_NO_MEMORY;
    return static_cast<int>(n);
}

// Appends vertex v of a double x, y, z array to a float x, y, z array.
inline float *putPoint(float *out, const double *vertices, int v)
{
    const double *p = vertices + 3 * static_cast<size_t>(v);
    out[0] = static_cast<float>(p[0]);
    out[1] = static_cast<float>(p[1]);
    out[2] = static_cast<float>(p[2]);
    return out + 3;
}

// Threads a builder may split one piece of work over.
inline int workerThreads()
{
    return std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
}

// Runs work(part) for every part 0..parts-1 on up to `threads` threads, this one among them,
// each taking the next part not yet taken, and returns once all are done. The work must not
// throw; without further threads this one does every part.
template <class Work>
void runParts(int parts, int threads, Work work)
{
    std::atomic<int> next{0};
    const auto take = [&] {
        for (int part; (part = next.fetch_add(1)) < parts;)
            work(part);
    };
    std::vector<std::thread> workers;
    const int helpers = std::clamp(std::min(threads, parts) - 1, 0, parts);
    workers.reserve(size_t(helpers));
    try {
        while (int(workers.size()) < helpers)
            workers.emplace_back(take);
    } catch (const std::system_error &) {
        // No more threads: those started and this one share the parts.
    }
    take();
    for (std::thread &w : workers)
        w.join();
}

} // namespace RenderBuild
