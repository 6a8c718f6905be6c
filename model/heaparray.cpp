#include "model/heaparray.h"

#include <malloc.h>
#include <cstdlib>

namespace heapstorage {

namespace {

// Blocks of a mebibyte and more get mappings of their own, whatever was freed before: glibc
// otherwise raises this threshold after freeing a large block, and later large arrays then
// come from the heap, where growing one copies it and calloc has to clear it.
void fixMmapThreshold()
{
#ifdef M_MMAP_THRESHOLD
    static const bool fixed = mallopt(M_MMAP_THRESHOLD, 1 << 20) == 1;
    (void)fixed;
#endif
}

} // namespace

void *allocate(size_t bytes, bool zeroed)
{
    if (bytes == 0)
        return nullptr;
    fixMmapThreshold();
    void *p = zeroed ? std::calloc(1, bytes) : std::malloc(bytes);
    adviseHugePages(p, bytes);
    return p;
}

void *reallocate(void *p, size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    fixMmapThreshold();
    void *q = std::realloc(p, bytes);
    adviseHugePages(q, bytes);
    return q;
}

} // namespace heapstorage
