#pragma once

// Merging of faces (or edges) that several cells share, by one ordering of integer keys: the
// faces are bucketed by their smallest corner and each bucket is sorted by the ascending
// corners and the material. Big inputs are split by ranges of the smallest corner over
// threads; every range keeps its own part of the result, so the result is the same for any
// number of threads.

#include "model/allocation.h"
#include "model/parallelwork.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>
#include <numeric>
#include <vector>

namespace sharedfaces {

// A face's ascending corners, its material and its id as unsigned halves of 64-bit words,
// signs flipped, so that the words compare as the values do.
template <int N>
struct Key {
    static constexpr int WORDS = (N + 3) / 2, ID_WORD = (N + 1) / 2;
    static constexpr int ID_SHIFT = (N + 1) % 2 ? 0 : 32;
    static constexpr std::uint64_t ID_MASK = ~(std::uint64_t(0xffffffffu) << ID_SHIFT);
    std::uint64_t w[WORDS];

    Key(const int *corners, int material, int id) : w{}
    {
        int k[N + 1];
        for (int i = 0; i < N; ++i) {
            int j = i;
            for (; j > 0 && k[j - 1] > corners[i]; --j)
                k[j] = k[j - 1];
            k[j] = corners[i];
        }
        k[N] = material;
        for (int i = 0; i <= N; ++i)
            w[i / 2] |= std::uint64_t(std::uint32_t(k[i]) ^ 0x80000000u) << (i % 2 ? 0 : 32);
        w[ID_WORD] |= std::uint64_t(std::uint32_t(id)) << ID_SHIFT;
    }
    bool operator<(const Key &o) const
    {
        for (int i = 0; i < WORDS; ++i)
            if (w[i] != o.w[i])
                return w[i] < o.w[i];
        return false;
    }
    // The same corners and material, whatever the id.
    bool sameFace(const Key &o) const
    {
        for (int i = 0; i < WORDS; ++i)
            if ((w[i] ^ o.w[i]) & (i == ID_WORD ? ID_MASK : ~std::uint64_t(0)))
                return false;
        return true;
    }
    int id() const { return int(std::uint32_t(w[ID_WORD] >> ID_SHIFT)); }
    int smallest() const { return int(std::uint32_t(w[0] >> 32) ^ 0x80000000u); }
};

// Takes the `n` faces ids[0..n-1] whose smallest corners lie in first..first+buckets-1 (all
// in one bucket when `oneBucket`) and writes the kept ones to out[0..], in key order; out may
// be ids. Returns their number. `start`, `keys` and `placed` are scratch buffers.
template <int N, class Source>
int keep(const Source &source, const int *ids, int n, int first, int buckets, bool oneBucket,
         bool keepShared, int *out, std::vector<int> &start, std::vector<Key<N>> &keys,
         std::vector<Key<N>> &placed)
{
    // Each face's key is made once and bucketed by its smallest corner.
    keys.clear();
    for (int i = 0; i < n; ++i) {
        int c[N];
        source.corners(ids[i], c);
        keys.emplace_back(c, source.material(ids[i]), ids[i]);
    }
    const auto bucketOf = [&](const Key<N> &k) { return oneBucket ? 0 : k.smallest() - first; };
    start.assign(size_t(buckets) + 1, 0);
    for (const Key<N> &k : keys)
        ++start[size_t(bucketOf(k))];
    for (int v = 1; v < buckets; ++v)
        start[size_t(v)] += start[size_t(v) - 1];
    start[size_t(buckets)] = n;
    placed.resize(size_t(n), keys[0]);
    for (int i = n - 1; i >= 0; --i)
        placed[size_t(--start[size_t(bucketOf(keys[size_t(i)]))])] = keys[size_t(i)];
    // Most buckets are a few faces long.
    constexpr int SHORT = 16;
    int kept = 0;
    for (int v = 0; v < buckets; ++v) {
        Key<N> *const b = placed.data() + start[size_t(v)];
        const int size = start[size_t(v) + 1] - start[size_t(v)];
        if (size > SHORT) {
            std::sort(b, b + size);
        } else {
            for (int i = 1; i < size; ++i) {
                const Key<N> k = b[i];
                int j = i;
                for (; j > 0 && k < b[j - 1]; --j)
                    b[j] = b[j - 1];
                b[j] = k;
            }
        }
        for (int i = 0; i < size;) {
            int j = i + 1;
            while (j < size && b[j].sameFace(b[i]))
                ++j;
            if (j - i == 1 || keepShared)
                out[kept++] = b[i].id();
            i = j;
        }
    }
    return kept;
}

// Records of W ints: N corners, then the material when W > N; chunk t of `chunkCount` holds
// an equal share of them.
template <int N, int W>
struct Records {
    const int *records;
    int count, chunkCount;

    int chunks() const { return chunkCount; }
    size_t faces() const { return size_t(count); }
    template <class Visit>
    void visit(int t, const Visit &face) const
    {
        const size_t end = chunkStart(size_t(count), chunkCount, t + 1);
        for (size_t f = chunkStart(size_t(count), chunkCount, t); f < end; ++f)
            face(int(f), records + f * W);
    }
    void corners(int id, int *c) const { std::copy_n(records + size_t(id) * W, N, c); }
    int material(int id) const { return W > N ? records[size_t(id) * W + N] : 0; }
};

// Faces per thread below which more threads do not pay.
constexpr size_t THREAD_GRAIN = size_t(1) << 16;
// Ranges of smallest corners per thread, so that uneven ranges even out.
constexpr int RANGES_PER_THREAD = 16;

} // namespace sharedfaces

// Finds the faces of N corners that `source` gives that are kept: a face met once always; of
// a run of equal faces (the same corners in any order, the same material) the one of the
// smallest id when keepShared, none otherwise. `kept` gets the ids of the kept faces in the
// order of their ascending corners and material. Corners outside 0..vertexCount-1 are
// ordered all the same, in one bucket. `threads` > 0 sets the number of threads. Returns
// their number; throws ERROR_NO_MEMORY.
//
// The source has chunks() chunks of faces, visit(chunk, face) calling face(id, corners) for
// those of one chunk the same way every time, faces() at least their number, and
// corners(id, c) and material(id) of each; ids are distinct and not negative.
template <int N, class Source>
int mergeFaces(const Source &source, int vertexCount, bool keepShared, HeapArray<int> &kept,
               int threads = 0)
{
    using Key = sharedfaces::Key<N>;
    const int chunks = source.chunks();
    if (chunks <= 0)
        return 0;
    const int workers = threadsFor(source.faces(), sharedfaces::THREAD_GRAIN, threads);
    const auto rethrowing = [](const auto &work) {
        try {
            work();
        } catch (const std::bad_alloc &) {
            throw ERROR_NO_MEMORY;
        }
    };
    const auto eachChunk = [&](const auto &work) {
        runEach(workers, size_t(chunks), [&](size_t t) { work(int(t)); });
    };

    // Each chunk finds its largest corner (negative ones turn into huge unsigned ones) and
    // counts its faces in each range of smallest corners.
    const int ranges = workers * sharedfaces::RANGES_PER_THREAD;
    const int span = vertexCount > 0 ? vertexCount / ranges + 1 : 1;
    std::vector<unsigned> largest(size_t(chunks), 0);
    std::vector<int> counts(size_t(chunks) * ranges, 0);
    eachChunk([&](int t) {
        unsigned high = 0;
        int *c = counts.data() + size_t(t) * ranges;
        source.visit(t, [&](int, const int *r) {
            unsigned low = unsigned(r[0]);
            for (int i = 0; i < N; ++i) {
                high = std::max(high, unsigned(r[i]));
                low = std::min(low, unsigned(r[i]));
            }
            ++c[std::min(low / unsigned(span), unsigned(ranges - 1))];
        });
        largest[size_t(t)] = high;
    });
    const bool inRange = vertexCount > 0
                         && *std::max_element(largest.begin(), largest.end()) < unsigned(vertexCount);
    // Out of range, all faces are ordered together, as the first range.
    if (!inRange)
        for (int t = 0; t < chunks; ++t) {
            int *c = counts.data() + size_t(t) * ranges;
            c[0] = std::accumulate(c, c + ranges, 0);
            std::fill(c + 1, c + ranges, 0);
        }

    // The faces of each range, chunk after chunk.
    std::vector<int> rangeStart(size_t(ranges) + 1, 0);
    int count = 0;
    for (int p = 0; p < ranges; ++p) {
        rangeStart[size_t(p)] = count;
        for (int t = 0; t < chunks; ++t) {
            int &c = counts[size_t(t) * ranges + p];
            const int n = c;
            c = count;
            count += n;
        }
    }
    rangeStart[size_t(ranges)] = count;
    if (count == 0)
        return 0;
    HeapArray<int> order;
    if (!order.allocateUninitialised(size_t(count)))
        throw ERROR_NO_MEMORY;
    eachChunk([&](int t) {
        int *next = counts.data() + size_t(t) * ranges;
        source.visit(t, [&](int id, const int *r) {
            order[size_t(next[inRange ? *std::min_element(r, r + N) / span : 0]++)] = id;
        });
    });

    // Each range keeps its faces at the start of its own stretch of `order`.
    std::vector<int> keptIn(size_t(ranges), 0);
    std::atomic<int> nextRange{0};
    runThreads(workers, [&](int) {
        rethrowing([&] {
            // Each thread's scratch serves all the ranges it takes.
            std::vector<int> start;
            std::vector<Key> keys, placed;
            for (int p; (p = nextRange++) < ranges;) {
                const long long first = inRange ? (long long)p * span : 0;
                const int buckets
                    = inRange ? int(std::min<long long>(span, vertexCount - first)) : 1;
                int *ids = order.data() + rangeStart[size_t(p)];
                const int n = rangeStart[size_t(p) + 1] - rangeStart[size_t(p)];
                if (buckets <= 0 || n == 0)
                    continue;
                keptIn[size_t(p)] = sharedfaces::keep<N>(source, ids, n, int(first), buckets,
                                                         !inRange, keepShared, ids, start,
                                                         keys, placed);
            }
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

// mergeFaces over `count` records of W ints (the first N are the face's corners, the next
// its material when W > N), the record's index its id.
template <int N, int W>
int mergeSharedFaces(const int *records, int count, int vertexCount, bool keepShared,
                     HeapArray<int> &kept, int threads = 0)
{
    if (count <= 0)
        return 0;
    const int chunks = threadsFor(size_t(count), sharedfaces::THREAD_GRAIN, threads);
    return mergeFaces<N>(sharedfaces::Records<N, W>{records, count, chunks}, vertexCount,
                         keepShared, kept, threads);
}
