#pragma once

// Merging of faces (or edges) that several cells share, by one ordering of integer keys: the
// records are bucketed by their smallest corner and each bucket is sorted by the ascending
// corners and the material. Big inputs are split by ranges of the smallest corner over
// threads; every range keeps its own part of the result, so the result is the same for any
// number of threads.

#include "model/allocation.h"
#include "model/parallelwork.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <new>
#include <vector>

namespace sharedfaces {

template <int N, int W>
struct Faces {
    // The ascending corners, the material (0 without one) and the record's index as
    // unsigned halves of 64-bit words, signs flipped, so that words compare as the values.
    static constexpr int VALUES = N + 2, WORDS = (VALUES + 1) / 2;
    struct Key {
        std::uint64_t w[WORDS];
        bool operator<(const Key &o) const
        {
            for (int i = 0; i < WORDS; ++i)
                if (w[i] != o.w[i])
                    return w[i] < o.w[i];
            return false;
        }
        // The same corners and material, whatever the index.
        bool sameFace(const Key &o) const
        {
            for (int i = 0; i < WORDS; ++i)
                if ((w[i] ^ o.w[i]) & (i == (N + 1) / 2 ? INDEX_MASK : ~std::uint64_t(0)))
                    return false;
            return true;
        }
        int index() const { return int(std::uint32_t(w[(N + 1) / 2] >> INDEX_SHIFT)); }
    };
    static constexpr int INDEX_SHIFT = (N + 1) % 2 ? 0 : 32;
    static constexpr std::uint64_t INDEX_MASK = ~(std::uint64_t(0xffffffffu) << INDEX_SHIFT);

    const int *records;

    const int *record(int face) const { return records + size_t(face) * W; }
    Key key(int face) const
    {
        const int *r = record(face);
        int k[VALUES];
        for (int i = 0; i < N; ++i) {
            int j = i;
            for (; j > 0 && k[j - 1] > r[i]; --j)
                k[j] = k[j - 1];
            k[j] = r[i];
        }
        k[N] = W > N ? r[N] : 0;
        Key out{};
        for (int i = 0; i <= N; ++i)
            out.w[i / 2] |= std::uint64_t(std::uint32_t(k[i]) ^ 0x80000000u) << (i % 2 ? 0 : 32);
        out.w[(N + 1) / 2] |= std::uint64_t(std::uint32_t(face)) << INDEX_SHIFT;
        return out;
    }
    int smallest(int face) const
    {
        const int *r = record(face);
        return *std::min_element(r, r + N);
    }

    // Takes the `n` faces face(0..n-1), in ascending order, whose smallest corners lie in
    // first..first+buckets-1 (all in one bucket when `oneBucket`), and writes the kept ones
    // to out[0..], in key order. The faces are bucketed in `placed` (n ints), which may be
    // `out`, and face() is not called once out is written. Returns their number. `start`
    // and `bucket` are scratch buffers.
    template <class Face>
    int keep(const Face &face, int n, int first, int buckets, bool oneBucket, bool keepShared,
             int *placed, int *out, std::vector<int> &start, std::vector<Key> &bucket) const
    {
        const auto bucketOf = [&](int f) { return oneBucket ? 0 : smallest(f) - first; };
        start.assign(size_t(buckets) + 1, 0);
        for (int i = 0; i < n; ++i)
            ++start[size_t(bucketOf(face(i)))];
        for (int v = 1; v < buckets; ++v)
            start[size_t(v)] += start[size_t(v) - 1];
        start[size_t(buckets)] = n;
        for (int i = n - 1; i >= 0; --i) {
            const int f = face(i);
            placed[--start[size_t(bucketOf(f))]] = f;
        }
        // Each bucket is sorted over its faces' keys, computed once into one reused buffer;
        // most buckets are a few faces long.
        constexpr size_t SHORT = 16;
        int kept = 0;
        for (int v = 0; v < buckets; ++v) {
            bucket.clear();
            for (int i = start[size_t(v)]; i < start[size_t(v) + 1]; ++i)
                bucket.push_back(key(placed[i]));
            if (bucket.size() > SHORT) {
                std::sort(bucket.begin(), bucket.end());
            } else {
                for (size_t i = 1; i < bucket.size(); ++i) {
                    const Key k = bucket[i];
                    size_t j = i;
                    for (; j > 0 && k < bucket[j - 1]; --j)
                        bucket[j] = bucket[j - 1];
                    bucket[j] = k;
                }
            }
            for (size_t i = 0; i < bucket.size();) {
                size_t j = i + 1;
                while (j < bucket.size() && bucket[j].sameFace(bucket[i]))
                    ++j;
                if (j - i == 1 || keepShared)
                    out[kept++] = bucket[i].index();
                i = j;
            }
        }
        return kept;
    }
};

// Records per thread below which more threads do not pay.
constexpr size_t THREAD_GRAIN = size_t(1) << 16;
// Ranges of smallest corners per thread, so that uneven ranges even out.
constexpr int RANGES_PER_THREAD = 16;

} // namespace sharedfaces

// Finds the faces of `count` records of W ints (the first N are the face's corners, the next
// its material when W > N) that are kept: a face met once always; of a run of equal faces
// (the same corners in any order, the same material) the first record when keepShared, none
// otherwise. `kept` gets the indices of the kept records in the order of their ascending
// corners and material. Corners outside 0..vertexCount-1 are ordered all the same, in one
// bucket. `threads` > 0 sets the number of threads. Returns their number; throws
// ERROR_NO_MEMORY.
template <int N, int W>
int mergeSharedFaces(const int *records, int count, int vertexCount, bool keepShared,
                     HeapArray<int> &kept, int threads = 0)
{
    using Faces = sharedfaces::Faces<N, W>;
    using Key = typename Faces::Key;
    const Faces faces{records};
    if (count <= 0)
        return 0;
    const int workers = threadsFor(size_t(count), sharedfaces::THREAD_GRAIN, threads);
    const auto rethrowing = [](const auto &work) {
        try {
            return work();
        } catch (const std::bad_alloc &) {
            throw ERROR_NO_MEMORY;
        }
    };

    // Each chunk of records finds its largest corner (negative ones turn into huge unsigned
    // ones) and counts its faces in each range of smallest corners.
    const int ranges = workers * sharedfaces::RANGES_PER_THREAD;
    const int span = vertexCount > 0 ? vertexCount / ranges + 1 : 1;
    std::vector<unsigned> largest(size_t(workers), 0);
    std::vector<int> counts(size_t(workers) * ranges, 0);
    runThreads(workers, [&](int t) {
        unsigned high = 0;
        int *c = counts.data() + size_t(t) * ranges;
        const size_t end = chunkStart(size_t(count), workers, t + 1);
        for (size_t f = chunkStart(size_t(count), workers, t); f < end; ++f) {
            const int *r = records + f * W;
            unsigned low = unsigned(r[0]);
            for (int i = 0; i < N; ++i) {
                high = std::max(high, unsigned(r[i]));
                low = std::min(low, unsigned(r[i]));
            }
            if (workers > 1)
                ++c[std::min(int(low / unsigned(span)), ranges - 1)];
        }
        largest[size_t(t)] = high;
    });
    const bool inRange = vertexCount > 0
                         && *std::max_element(largest.begin(), largest.end()) < unsigned(vertexCount);
    if (!inRange || workers == 1) {
        allocateOrThrow(kept, size_t(count));
        return rethrowing([&] {
            std::vector<int> start;
            std::vector<Key> bucket;
            return faces.keep([](int f) { return f; }, count, 0, inRange ? vertexCount : 1,
                              !inRange, keepShared, kept.data(), kept.data(), start, bucket);
        });
    }

    // The records of each range, chunk after chunk, so in ascending order.
    std::vector<int> rangeStart(size_t(ranges) + 1, 0);
    for (int p = 0, at = 0; p < ranges; ++p) {
        rangeStart[size_t(p)] = at;
        for (int t = 0; t < workers; ++t) {
            int &c = counts[size_t(t) * ranges + p];
            const int n = c;
            c = at;
            at += n;
        }
    }
    rangeStart[size_t(ranges)] = count;
    HeapArray<int> order;
    if (!order.allocateUninitialised(size_t(count)))
        throw ERROR_NO_MEMORY;
    runThreads(workers, [&](int t) {
        int *next = counts.data() + size_t(t) * ranges;
        const size_t end = chunkStart(size_t(count), workers, t + 1);
        for (size_t f = chunkStart(size_t(count), workers, t); f < end; ++f)
            order[size_t(next[faces.smallest(int(f)) / span]++)] = int(f);
    });

    // Each range keeps its faces at the start of its own stretch of `order`.
    std::vector<int> keptIn(size_t(ranges), 0);
    std::atomic<int> nextRange{0};
    runThreads(workers, [&](int) {
        rethrowing([&] {
            std::vector<int> start, placed;
            std::vector<Key> bucket;
            for (int p; (p = nextRange++) < ranges;) {
                const long long first = (long long)p * span;
                const int buckets = int(std::min<long long>(span, vertexCount - first));
                int *ids = order.data() + rangeStart[size_t(p)];
                const int n = rangeStart[size_t(p) + 1] - rangeStart[size_t(p)];
                if (buckets <= 0 || n == 0)
                    continue;
                placed.resize(size_t(n));
                keptIn[size_t(p)] = faces.keep([ids](int i) { return ids[i]; }, n, int(first),
                                               buckets, false, keepShared, placed.data(), ids,
                                               start, bucket);
            }
            return 0;
        });
    });
    size_t out = 0;
    for (int p = 0; p < ranges; ++p)
        out += size_t(keptIn[size_t(p)]);
    allocateOrThrow(kept, out);
    int *to = kept.data();
    for (int p = 0; p < ranges; ++p) {
        const int *from = order.data() + rangeStart[size_t(p)];
        to = std::copy(from, from + keptIn[size_t(p)], to);
    }
    return int(out);
}
