// Row buffers for fetching several rows at once: taken from the heap, or from a process-wide
// pool of large blocks that is emptied or freed as a whole.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr uint64_t SV_POOL_BLOCK = 1310720;
// A request of this size or more is refused.
inline constexpr uint64_t SV_POOL_REFUSED = 10238977;

// Room of size bytes (rounded up to a multiple of 8) from the pool; a request above one block
// gets a block of its own. Null when refused or when memory runs out.
char* sv_pool_take(uint64_t size);
// Empties the pool for reuse, keeping its blocks.
void sv_pool_empty();
// Frees every block of the pool.
void sv_pool_free();
// True when the address lies in a block of the pool.
bool sv_pool_holds(const void* address);
// The bytes that a buffer of rows takes: (largest of width and length, plus 1) per row, in
// 64 bits so that no product wraps.
uint64_t sv_row_buffer_size(int32_t width, int32_t length, int32_t rows);
