#include "model/heaparray.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace heapstorage {

namespace {

// Every block starts with this record; the data follow it, 16-byte aligned as malloc's are.
struct Header {
    size_t bytes;  // the data's size as asked for
    size_t mapped; // length of the block's own mapping; 0 for a block from malloc
};
static_assert(sizeof(Header) == 16, "the data keep malloc's alignment");

// Blocks of a mebibyte and more get mappings of their own: they come as fresh zero pages
// (no clearing), large ones on huge pages (see adviseHugePages), and grow by remapping
// their pages rather than copying them, whatever the heap has free.
constexpr size_t mappedFrom = size_t(1) << 20;

// The heap serves everything else: the many small and middle-sized blocks that building and
// compiling a big model makes and frees (the GL driver's list compiler makes and frees
// buffers of some megabytes for every few hundred thousand vertices). Blocks up to glibc's
// largest threshold stay in the heap, and up to 128 MiB of freed memory stays at its top,
// so that memory is used again where it was already faulted in instead of being handed
// back to the system and faulted in afresh: on a virtual machine a fault of a fresh page
// costs more than the work done in it.
void tuneMalloc()
{
#ifdef M_MMAP_THRESHOLD
    static const bool tuned = mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1
                              && mallopt(M_TRIM_THRESHOLD, 128 << 20) == 1;
    (void)tuned;
#endif
}

// A block's own mapping is asked to live on huge pages where the system offers them
// (transparent huge pages in "madvise" mode): one fault then maps 2 MiB instead of 4 KiB.
// The advice covers the whole mapping, so it splits nothing; it is only a hint, so its result
// is of no concern.
void adviseHugePages(void *mapping, size_t length)
{
#ifdef MADV_HUGEPAGE
    if (length >= (size_t(2) << 20))
        madvise(mapping, length, MADV_HUGEPAGE);
#else
    (void)mapping;
    (void)length;
#endif
}

size_t pageRounded(size_t bytes)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

// Header plus `bytes`, 0 when that does not fit.
size_t withHeader(size_t bytes)
{
    return bytes > SIZE_MAX - sizeof(Header) - (size_t(1) << 16) ? 0 : bytes + sizeof(Header);
}

Header *headerOf(void *p)
{
    return reinterpret_cast<Header *>(static_cast<char *>(p) - sizeof(Header));
}

void *dataOf(Header *h)
{
    return reinterpret_cast<char *>(h) + sizeof(Header);
}

// The data of a block in mapping m (MAP_FAILED for none) of `length` bytes.
void *placeMapped(void *m, size_t length, size_t bytes)
{
    if (m == MAP_FAILED)
        return nullptr;
    adviseHugePages(m, length);
    Header *h = static_cast<Header *>(m);
    h->bytes = bytes;
    h->mapped = length;
    return dataOf(h);
}

void *mapBlock(size_t bytes)
{
    const size_t length = pageRounded(withHeader(bytes));
    return placeMapped(mmap(nullptr, length, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0),
                       length, bytes);
}

void *heapBlock(size_t bytes, bool zeroed)
{
    const size_t total = withHeader(bytes);
    Header *h = static_cast<Header *>(zeroed ? std::calloc(1, total) : std::malloc(total));
    if (!h)
        return nullptr;
    h->bytes = bytes;
    h->mapped = 0;
    return dataOf(h);
}

} // namespace

void *allocate(size_t bytes, bool zeroed)
{
    if (bytes == 0 || withHeader(bytes) == 0)
        return nullptr;
    tuneMalloc();
    if (bytes >= mappedFrom)
        return mapBlock(bytes);
    return heapBlock(bytes, zeroed);
}

void *reallocate(void *p, size_t bytes)
{
    if (bytes == 0 || withHeader(bytes) == 0)
        return nullptr;
    if (!p)
        return allocate(bytes, false);
    tuneMalloc();
    Header *h = headerOf(p);
    if (h->mapped != 0) {
        // A mapped block stays mapped, smaller or larger; the kernel moves its pages.
        const size_t length = pageRounded(withHeader(bytes));
        return placeMapped(mremap(h, h->mapped, length, MREMAP_MAYMOVE), length, bytes);
    }
    if (bytes >= mappedFrom) {
        void *q = mapBlock(bytes);
        if (!q)
            return nullptr;
        std::memcpy(q, p, h->bytes < bytes ? h->bytes : bytes);
        std::free(h);
        return q;
    }
    Header *q = static_cast<Header *>(std::realloc(h, withHeader(bytes)));
    if (!q)
        return nullptr;
    q->bytes = bytes;
    return dataOf(q);
}

void returnFreeHeap()
{
#ifdef M_TRIM_THRESHOLD
    malloc_trim(0);
#endif
}

void release(void *p)
{
    if (!p)
        return;
    Header *h = headerOf(p);
    if (h->mapped != 0)
        munmap(h, h->mapped);
    else
        std::free(h);
}

} // namespace heapstorage
