#pragma once

// Merging of faces (or edges) that several cells share, by one ordering of integer keys: the
// records are bucketed by their smallest corner and each bucket is sorted by the ascending
// corners and the material.

#include "model/allocation.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

// Finds the faces of `count` records of W ints (the first N are the face's corners, the next
// its material when W > N) that are kept: a face met once always; of a run of equal faces
// (the same corners in any order, the same material) one when keepShared, none otherwise.
// `kept` gets the indices of the kept records in the order of their ascending corners and
// material. Corners outside 0..vertexCount-1 are ordered all the same, in one bucket.
// Returns their number; throws ERROR_NO_MEMORY.
template <int N, int W>
int mergeSharedFaces(const int *records, int count, int vertexCount, bool keepShared,
                     HeapArray<int> &kept)
{
    using Key = std::array<int, N + 1>;
    const auto key = [records](int face) {
        const int *r = records + size_t(face) * W;
        Key k;
        for (int i = 0; i < N; ++i) {
            int j = i;
            for (; j > 0 && k[j - 1] > r[i]; --j)
                k[j] = k[j - 1];
            k[j] = r[i];
        }
        k[N] = W > N ? r[N] : 0;
        return k;
    };
    const auto smallest = [records](int face) {
        const int *r = records + size_t(face) * W;
        return *std::min_element(r, r + N);
    };
    if (count <= 0)
        return 0;
    // One vectorisable pass over every corner: negative ones turn into huge unsigned ones.
    unsigned largest = 0;
    for (size_t f = 0; f < size_t(count); ++f)
        for (int i = 0; i < N; ++i)
            largest = std::max(largest, unsigned(records[f * W + i]));
    const bool inRange = vertexCount > 0 && largest < unsigned(vertexCount);
    const int buckets = inRange ? vertexCount : 1;
    const auto bucketOf = [&](int face) { return inRange ? smallest(face) : 0; };

    HeapArray<int> start;
    allocateOrThrow(start, size_t(buckets) + 1);
    allocateOrThrow(kept, size_t(count));
    for (int f = 0; f < count; ++f)
        ++start[bucketOf(f)];
    for (int v = 1; v < buckets; ++v)
        start[v] += start[v - 1];
    start[buckets] = count;
    for (int f = count - 1; f >= 0; --f)
        kept[--start[bucketOf(f)]] = f;

    // Each bucket is sorted over its faces' keys, computed once into one reused buffer.
    std::vector<std::pair<Key, int>> bucket;
    int out = 0;
    for (int v = 0; v < buckets; ++v) {
        bucket.clear();
        for (int i = start[v]; i < start[v + 1]; ++i)
            bucket.emplace_back(key(kept[i]), kept[i]);
        std::sort(bucket.begin(), bucket.end());
        for (size_t i = 0; i < bucket.size();) {
            size_t j = i + 1;
            while (j < bucket.size() && bucket[j].first == bucket[i].first)
                ++j;
            if (j - i == 1 || keepShared)
                kept[out++] = bucket[i].second;
            i = j;
        }
    }
    return out;
}
