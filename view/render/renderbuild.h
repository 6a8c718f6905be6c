#pragma once

// Helpers shared by the render-data builders of meshes and grids.

#include "model/allocation.h"
#include "model/parallelwork.h"

#include <algorithm>
#include <climits>
#include <cstddef>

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
    return processorThreads(8);
}

// Runs work(part) for every part 0..parts-1 on up to `threads` threads, this one among them,
// each taking the next part not yet taken, and returns once all are done.
template <class Work>
void runParts(int parts, int threads, Work work)
{
    if (parts <= 0)
        return;
    runEach(std::clamp(threads, 1, parts), size_t(parts), [&](size_t part) { work(int(part)); });
}

} // namespace RenderBuild
