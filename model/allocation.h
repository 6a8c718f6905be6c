#pragma once

// Allocation steps for code that reports running out of memory by throwing ERROR_NO_MEMORY,
// such as the file readers and the render-data builders.

#include "model/errors.h"
#include "model/heaparray.h"

#include <cstddef>

template <class T>
void allocateOrThrow(HeapArray<T> &array, size_t count)
{
    if (!array.allocate(count))
        throw ERROR_NO_MEMORY;
}

// Grows `array` to hold at least `count` elements, doubling its capacity.
template <class T>
void reserveOrThrow(HeapArray<T> &array, size_t count)
{
    if (!array.reserveFor(count))
        throw ERROR_NO_MEMORY;
}

// Cuts or grows `array` to exactly `count` elements.
template <class T>
void trimOrThrow(HeapArray<T> &array, size_t count)
{
    if (array.size() != count && !array.resize(count))
        throw ERROR_NO_MEMORY;
}

// Cuts `array` to `count` elements when it is longer.
template <class T>
void shrinkOrThrow(HeapArray<T> &array, size_t count)
{
    if (count < array.size() && !array.resize(count))
        throw ERROR_NO_MEMORY;
}
