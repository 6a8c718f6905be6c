#include "tests/support/failingallocation.h"

#include "model/heaparray.h"

#include <cstdlib>
#include <limits>
#include <new>

namespace {
std::size_t failFrom = std::numeric_limits<std::size_t>::max();
}

void TestSupport::failAllocationsFrom(std::size_t bytes)
{
    failFrom = bytes;
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    if (size >= failFrom)
        return nullptr;
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

// Block arrays of plain values come from the heap storage of model/heaparray.h: a test that
// calls failAllocationsFrom replaces it, as it replaces the array new, with the same limit.
void *heapstorage::allocate(std::size_t bytes, bool zeroed)
{
    if (bytes == 0 || bytes >= failFrom)
        return nullptr;
    return zeroed ? std::calloc(1, bytes) : std::malloc(bytes);
}

void *heapstorage::reallocate(void *p, std::size_t bytes)
{
    if (bytes == 0 || bytes >= failFrom)
        return nullptr;
    return std::realloc(p, bytes);
}

void heapstorage::release(void *p)
{
    std::free(p);
}

void heapstorage::returnFreeHeap() {}
