#include "tests/support/failingallocation.h"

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
