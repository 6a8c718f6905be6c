#pragma once

#include "model/parallelwork.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>
#include <memory>
#include <new>
#include <utility>

// An owned heap array with an explicit "absent" (null) state, the way block data are kept:
// a block tests `if (array)` to see whether it has the data, allocates it with a count,
// grows it like realloc, and frees it when released. It cannot leak or be freed twice, and
// an allocation that fails leaves the array null and reports false instead of throwing.
// Copies are explicit (copyFrom / copy) because block arrays are large.
namespace heapstorage {

// Blocks of plain values: small ones come from the heap, large ones from mappings of their
// own, which start as fresh zero pages without clearing and grow by remapping their pages
// rather than copying them. Blocks are given back with release, and only with it.
void *allocate(size_t bytes, bool zeroed);
void *reallocate(void *p, size_t bytes);
void release(void *p);
// Hands the heap's free memory back to the system, once a big piece of work that keeps
// what it frees for itself is done.
void returnFreeHeap();

} // namespace heapstorage

template <class T>
class HeapArray
{
    // Plain values are kept in malloc storage, everything else in new[] storage.
    static constexpr bool plain = std::is_trivially_copyable<T>::value
        && std::is_trivially_default_constructible<T>::value
        && std::is_trivially_destructible<T>::value;

public:
    HeapArray() = default;
    ~HeapArray() { clear(); }
    HeapArray(HeapArray &&other) noexcept : p(other.p), n(other.n)
    {
        other.p = nullptr;
        other.n = 0;
    }
    HeapArray &operator=(HeapArray &&other) noexcept
    {
        if (this != &other) {
            clear();
            p = other.p;
            n = other.n;
            other.p = nullptr;
            other.n = 0;
        }
        return *this;
    }
    HeapArray(const HeapArray &) = delete;
    HeapArray &operator=(const HeapArray &) = delete;

    // Frees the old contents and allocates `count` value-initialised (zeroed) elements.
    // A count of 0 gives an empty but present array. False (and null) when memory runs out.
    bool allocate(size_t count) { return make(count, true); }

    // As allocate, for an array that is written in full before anything reads it: the
    // elements are left uninitialised (plain values only; others are still constructed).
    bool allocateUninitialised(size_t count) { return make(count, false); }

    // Changes the length keeping the first min(old, new) elements; new ones are zeroed.
    // On failure the old contents stay and the result is false.
    bool resize(size_t count) { return change(count, true); }

    // Grows to at least `count` elements, doubling the capacity (the builders' buffers and
    // the readers' growing lists, which write every element before reading it). The
    // capacity added is left uninitialised for plain values: its pages are first touched
    // when they are written, and those never reached cost nothing.
    bool reserveFor(size_t count)
    {
        if (count <= n && p)
            return true;
        size_t cap = n ? n : 1;
        while (cap < count)
            cap *= 2;
        return change(cap, false);
    }

    void clear()
    {
        if constexpr (plain)
            heapstorage::release(p);
        else
            delete[] p;
        p = nullptr;
        n = 0;
    }

    // Deep copy of another array of plain values (null stays null).
    bool copyFrom(const HeapArray &other)
    {
        if (!other.p) {
            clear();
            return true;
        }
        if (!allocateUninitialised(other.n))
            return false;
        copyValues(other.p, other.n, p);
        return true;
    }

    // Deep copy of the first `count` elements of a raw buffer.
    bool assign(const T *src, size_t count)
    {
        if (!allocateUninitialised(count))
            return false;
        copyValues(src, count, p);
        return true;
    }

    T *data() { return p; }
    const T *data() const { return p; }
    size_t size() const { return n; }
    bool isNull() const { return !p; }
    explicit operator bool() const { return p != nullptr; }
    T &operator[](size_t i) { return p[i]; }
    const T &operator[](size_t i) const { return p[i]; }
    T *begin() { return p; }
    T *end() { return p + n; }
    const T *begin() const { return p; }
    const T *end() const { return p + n; }

private:
    // Bytes of `count` elements (at least one, so that an empty array is present); 0 when
    // the size does not fit, which the allocation refuses.
    static size_t bytesFor(size_t count)
    {
        const size_t c = count ? count : 1;
        return c > std::numeric_limits<size_t>::max() / sizeof(T) ? 0 : c * sizeof(T);
    }

    // Copies plain values; a big block is copied by several threads, which also share the
    // clearing of the fresh pages it lands in.
    static void copyValues(const T *from, size_t count, T *to)
    {
        constexpr size_t threadBytes = size_t(8) << 20;
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (count * sizeof(T) >= 2 * threadBytes) {
                const int threads = threadsFor(count * sizeof(T), threadBytes);
                runThreads(threads, [&](int t) {
                    const size_t begin = chunkStart(count, threads, t);
                    const size_t end = chunkStart(count, threads, t + 1);
                    std::memcpy(to + begin, from + begin, (end - begin) * sizeof(T));
                });
                return;
            }
        }
        std::copy(from, from + count, to);
    }

    bool make(size_t count, bool zeroed)
    {
        clear();
        T *q;
        if constexpr (plain) {
            q = static_cast<T *>(heapstorage::allocate(bytesFor(count), zeroed));
        } else {
            q = new (std::nothrow) T[count ? count : 1]();
        }
        if (!q)
            return false;
        p = q;
        n = count;
        return true;
    }

    bool change(size_t count, bool zeroNew)
    {
        if (!p)
            return make(count, zeroNew);
        if constexpr (plain) {
            void *q = heapstorage::reallocate(p, bytesFor(count));
            if (!q)
                return false;
            p = static_cast<T *>(q);
            if (zeroNew && count > n)
                std::memset(static_cast<void *>(p + n), 0, (count - n) * sizeof(T));
        } else {
            T *q = new (std::nothrow) T[count ? count : 1]();
            if (!q)
                return false;
            const size_t keep = std::min(n, count);
            for (size_t i = 0; i < keep; ++i)
                q[i] = std::move(p[i]);
            delete[] p;
            p = q;
        }
        n = count;
        return true;
    }

    T *p = nullptr;
    size_t n = 0;
};

// A table of arrays, such as a mesh's 110 per-cell-type tables: null when absent,
// otherwise `count` arrays each of which may itself be null.
template <class T>
using HeapTable = HeapArray<HeapArray<T>>;

// Deep copy of a table of plain-value arrays.
template <class T>
bool copyTable(HeapTable<T> &dst, const HeapTable<T> &src)
{
    if (!src) {
        dst.clear();
        return true;
    }
    if (!dst.allocate(src.size()))
        return false;
    for (size_t i = 0; i < src.size(); ++i)
        if (!dst[i].copyFrom(src[i]))
            return false;
    return true;
}
