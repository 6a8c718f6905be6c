#pragma once

#include "model/heaparray.h"

#include <cstddef>

// An output buffer of the model builders: values appended at the end, a start capacity that
// doubles whenever the buffer is full, and a final shrink to the values it holds. Every
// step reports running out of memory instead of throwing, and the buffer frees itself.
template <class T>
class GrowBuffer
{
public:
    // Empties the buffer and gives it room for `capacity` values.
    bool start(size_t capacity)
    {
        used = 0;
        return values.allocate(capacity);
    }

    // Room for n more values at the end (null when memory ran out); the caller fills them.
    T *append(size_t n)
    {
        if (used + n > values.size() && !values.reserveFor(used + n))
            return nullptr;
        T *p = values.data() + used;
        used += n;
        return p;
    }

    bool append(const T *src, size_t n)
    {
        T *p = append(n);
        if (!p)
            return false;
        for (size_t i = 0; i < n; ++i)
            p[i] = src[i];
        return true;
    }

    // Frees the spare capacity.
    bool shrink() { return values.resize(used); }
    void clear()
    {
        values.clear();
        used = 0;
    }

    size_t count() const { return used; }
    const T *data() const { return values.data(); }
    T &operator[](size_t i) { return values[i]; }
    const T &operator[](size_t i) const { return values[i]; }
    // The values, for handing the (shrunk) buffer over to a block; leaves the buffer empty.
    HeapArray<T> take()
    {
        used = 0;
        return std::move(values);
    }

private:
    HeapArray<T> values;
    size_t used = 0;
};
