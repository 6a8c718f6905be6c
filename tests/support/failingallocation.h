#pragma once

#include <cstddef>

namespace TestSupport {

// Block arrays are allocated with the non-throwing array new or, for plain values, from the
// heap storage of model/heaparray.h. From this call on, every such allocation of at least
// `bytes` fails as if memory had run out; SIZE_MAX, the start value, lets them all succeed
// again. A test that calls this replaces the program's array new and that heap storage.
void failAllocationsFrom(std::size_t bytes);

} // namespace TestSupport
