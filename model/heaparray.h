#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

// An owned heap array with an explicit "absent" (null) state, the way block data are kept:
// a block tests `if (array)` to see whether it has the data, allocates it with a count,
// grows it like realloc, and frees it when released. It cannot leak or be freed twice, and
// an allocation that fails leaves the array null and reports false instead of throwing.
// Copies are explicit (copyFrom / copy) because block arrays are large.
template <class T>
class HeapArray
{
public:
    HeapArray() = default;
    HeapArray(HeapArray &&other) noexcept : p(std::move(other.p)), n(other.n) { other.n = 0; }
    HeapArray &operator=(HeapArray &&other) noexcept
    {
        p = std::move(other.p);
        n = other.n;
        other.n = 0;
        return *this;
    }
    HeapArray(const HeapArray &) = delete;
    HeapArray &operator=(const HeapArray &) = delete;

    // Frees the old contents and allocates `count` value-initialised (zeroed) elements.
    // A count of 0 gives an empty but present array. False (and null) when memory runs out.
    bool allocate(size_t count)
    {
        clear();
        T *q = new (std::nothrow) T[count ? count : 1]();
        if (!q)
            return false;
        p.reset(q);
        n = count;
        return true;
    }

    // Changes the length keeping the first min(old, new) elements; new ones are zeroed.
    // On failure the old contents stay and the result is false.
    bool resize(size_t count)
    {
        T *q = new (std::nothrow) T[count ? count : 1]();
        if (!q)
            return false;
        const size_t keep = std::min(n, count);
        for (size_t i = 0; i < keep; ++i)
            q[i] = std::move(p[i]);
        p.reset(q);
        n = count;
        return true;
    }

    // Grows to at least `count` elements, doubling the capacity (the builders' buffers).
    bool reserveFor(size_t count)
    {
        if (count <= n && p)
            return true;
        size_t cap = n ? n : 1;
        while (cap < count)
            cap *= 2;
        return resize(cap);
    }

    void clear()
    {
        p.reset();
        n = 0;
    }

    // Deep copy of another array of plain values (null stays null).
    bool copyFrom(const HeapArray &other)
    {
        if (!other.p) {
            clear();
            return true;
        }
        if (!allocate(other.n))
            return false;
        std::copy(other.p.get(), other.p.get() + other.n, p.get());
        return true;
    }

    // Deep copy of the first `count` elements of a raw buffer.
    bool assign(const T *src, size_t count)
    {
        if (!allocate(count))
            return false;
        std::copy(src, src + count, p.get());
        return true;
    }

    T *data() { return p.get(); }
    const T *data() const { return p.get(); }
    size_t size() const { return n; }
    bool isNull() const { return !p; }
    explicit operator bool() const { return static_cast<bool>(p); }
    T &operator[](size_t i) { return p[i]; }
    const T &operator[](size_t i) const { return p[i]; }
    T *begin() { return p.get(); }
    T *end() { return p.get() + n; }
    const T *begin() const { return p.get(); }
    const T *end() const { return p.get() + n; }

private:
    std::unique_ptr<T[]> p;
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
