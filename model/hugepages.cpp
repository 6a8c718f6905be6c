#include "model/heaparray.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

// The huge-page advice stands apart from the allocation, which test builds replace.
namespace heapstorage {

namespace {

// Below this a block is not worth a huge page.
constexpr size_t hugeThreshold = size_t(8) << 20;
constexpr size_t hugePage = size_t(2) << 20;

} // namespace

void adviseHugePages(void *p, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    if (!p || bytes < hugeThreshold)
        return;
    // The advice covers the block's whole mapping, from its first page to the end of what
    // malloc gave: advice on a part of it would split the mapping in pieces, and realloc
    // cannot remap a block whose mapping is split, so every growth would copy it. The
    // advice is only a hint, so its result is of no concern.
    const uintptr_t pageSize = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = reinterpret_cast<uintptr_t>(p) & ~(pageSize - 1);
    const size_t usable = std::max(bytes, malloc_usable_size(p));
    const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + usable + pageSize - 1) & ~(pageSize - 1);
    madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

void adviseHugeMapping(void *mapping, size_t length)
{
#ifdef MADV_HUGEPAGE
    // A mapping of its own splits nothing, so one huge page's worth is enough.
    if (mapping && length >= hugePage)
        madvise(mapping, length, MADV_HUGEPAGE);
#else
    (void)mapping;
    (void)length;
#endif
}

} // namespace heapstorage
