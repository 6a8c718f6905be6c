#pragma once

#include <cstddef>
#include <limits>
#include <new>

// Block arrays are allocated with the non-throwing array new; while a test sets a limit,
// every such allocation of at least that many bytes fails as if memory had run out.
// Included by one source file of a test program only: it replaces the program's operator.
namespace {
size_t failFrom = std::numeric_limits<size_t>::max();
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
