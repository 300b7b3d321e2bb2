// The least recently used block of a full cache makes room for the next one.
#include "ct_block_cache.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "ct_file.h"

// Serves small reads of a file from whole 8192-byte blocks in memory. A read is matched by the
// start of its block; a miss loads that block over the least recently used one, then the bytes are
// copied out. Storage is made on the first read, and without memory for it read answers false,
// which leaves the read to the caller.
bool CtBlockCache::allocate(uint64_t size) {
  const size_t count = static_cast<size_t>(std::min<uint64_t>(kBlocks, (size + kBlockSize - 1) / kBlockSize));
  try {
    data_.resize(count * kBlockSize);
    blocks_.resize(count);
  } catch (const std::bad_alloc&) {
    data_.clear();
    blocks_.clear();
  }
  return !blocks_.empty();
}

bool CtBlockCache::read(FILE* file, uint64_t size, uint64_t position, void* buffer, uint64_t length, int32_t& rc) {
  const uint64_t start = position - position % kBlockSize;
  if (position + length > start + kBlockSize) return false;
  if (blocks_.empty() && !allocate(size)) return false;
  auto found = std::find_if(blocks_.begin(), blocks_.end(), [start](const Block& b) { return b.start == start; });
  if (found == blocks_.end()) {
    found = std::min_element(blocks_.begin(), blocks_.end(),
                             [](const Block& a, const Block& b) { return a.used < b.used; });
    // Marked empty before the load, because a failed read may leave the bytes half replaced under
    // the old start.
    found->start = UINT64_MAX;
    unsigned char* bytes = data_.data() + static_cast<size_t>(found - blocks_.begin()) * kBlockSize;
    if (!ct_pread_all(file, start, bytes, std::min(kBlockSize, size - start))) {
      rc = CT_E_READ;
      return true;
    }
    found->start = start;
  }
  found->used = ++clock_;
  const unsigned char* bytes = data_.data() + static_cast<size_t>(found - blocks_.begin()) * kBlockSize;
  std::memcpy(buffer, bytes + (position - start), length);
  rc = 0;
  return true;
}
