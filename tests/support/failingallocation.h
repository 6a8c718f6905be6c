#pragma once

// Block arrays are allocated with the non-throwing array new. A test program that includes
// this header (from one of its files only) replaces that operator: while `failFrom` is set,
// every such allocation of at least that many bytes fails as if memory had run out.

#include <cstddef>
#include <limits>
#include <new>

namespace FailingAllocation {
inline size_t failFrom = std::numeric_limits<size_t>::max();
} // namespace FailingAllocation

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    if (size >= FailingAllocation::failFrom)
        return nullptr;
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}
