#pragma once

// Helpers shared by the render-data builders of meshes and grids.

#include "model/allocation.h"

#include <algorithm>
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

// Runs work(part) for every part 0..parts-1, on threads of their own beside this one, and
// returns once all are done. The work must not throw; parts no thread could be started for
// run on this thread.
template <class Work>
void runParts(int parts, Work work)
{
    std::vector<std::thread> workers;
    workers.reserve(size_t(std::max(parts - 1, 0)));
    int started = 1;
    try {
        for (; started < parts; ++started)
            workers.emplace_back(work, started);
    } catch (const std::system_error &) {
        // No more threads: this one does what is left.
    }
    if (parts > 0)
        work(0);
    for (std::thread &w : workers)
        w.join();
    for (int part = started; part < parts; ++part)
        work(part);
}

} // namespace RenderBuild
