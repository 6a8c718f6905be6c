#pragma once

// Work of one operation split over threads that are all joined before it returns. The
// callers give each thread its own part of the output, so the result never depends on how
// many threads ran.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <limits>
#include <thread>
#include <vector>

// The processor's threads, at least one and at most `most`.
inline int processorThreads(int most)
{
    return std::clamp(int(std::thread::hardware_concurrency()), 1, std::max(most, 1));
}

// The threads worth starting for `items` pieces of work of which each thread should get at
// least `grain`; `wanted` > 0 asks for that many (tests run small inputs on several).
inline int threadsFor(size_t items, size_t grain, int wanted = 0)
{
    if (wanted > 0)
        return wanted;
    const size_t cores = size_t(processorThreads(std::numeric_limits<int>::max()));
    return int(std::max<size_t>(1, std::min(cores, items / std::max<size_t>(grain, 1))));
}

// Runs body(t) for t = 0..threads-1, body(0) on the calling thread, and rethrows the first
// exception (by t) once every thread has ended. A thread the system refuses is run here.
template <class Body>
void runThreads(int threads, const Body &body)
{
    std::vector<std::exception_ptr> failures(size_t(std::max(threads, 1)));
    const auto guarded = [&](int t) {
        try {
            body(t);
        } catch (...) {
            failures[size_t(t)] = std::current_exception();
        }
    };
    std::vector<std::thread> started;
    std::vector<int> refused;
    for (int t = 1; t < threads; ++t) {
        try {
            started.emplace_back(guarded, t);
        } catch (...) {
            refused.push_back(t);
        }
    }
    guarded(0);
    for (int t : refused)
        guarded(t);
    for (std::thread &thread : started)
        thread.join();
    for (const std::exception_ptr &failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

// Runs work(n) for n = 0..count-1 on `threads` threads, each taking the next n left.
template <class Work>
void runEach(int threads, size_t count, const Work &work)
{
    std::atomic<size_t> next{0};
    runThreads(threads, [&](int) {
        for (size_t n; (n = next++) < count;)
            work(n);
    });
}

// The first of `count` items that chunk `t` of `chunks` equal chunks starts at.
inline size_t chunkStart(size_t count, int chunks, int t)
{
    return count / size_t(chunks) * size_t(t) + std::min(count % size_t(chunks), size_t(t));
}
