#include "model/heaparray.h"

#include <malloc.h>
#include <cstdlib>

namespace heapstorage {

namespace {

// Blocks of a mebibyte and more get mappings of their own, whatever was freed before: glibc
// otherwise raises this threshold after freeing a large block, and later large arrays then
// come from the heap, where growing one copies it and calloc has to clear it.
// The heap grows, and is trimmed back, in steps of 64 MiB: building and compiling a big model
// makes and frees millions of small blocks (the GL driver's list compiler among them), and
// handing that memory back to the system only to fault it in again cost more than the work.
void tuneMalloc()
{
#ifdef M_MMAP_THRESHOLD
    static const bool tuned = mallopt(M_MMAP_THRESHOLD, 1 << 20) == 1
                              && mallopt(M_TOP_PAD, 64 << 20) == 1;
    (void)tuned;
#endif
}

} // namespace

void *allocate(size_t bytes, bool zeroed)
{
    if (bytes == 0)
        return nullptr;
    tuneMalloc();
    void *p = zeroed ? std::calloc(1, bytes) : std::malloc(bytes);
    adviseHugePages(p, bytes);
    return p;
}

void *reallocate(void *p, size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    tuneMalloc();
    void *q = std::realloc(p, bytes);
    adviseHugePages(q, bytes);
    return q;
}

} // namespace heapstorage
