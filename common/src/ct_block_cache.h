// Private to the .ct routines: the blocks of a read-only table file kept in memory. A binary
// search over an object table starts at the same middle records every time, so the blocks of
// its first steps stay here and only its last steps reach the file.
#ifndef QV_CT_BLOCK_CACHE_H
#define QV_CT_BLOCK_CACHE_H

#include <cstdint>
#include <cstdio>
#include <vector>

class CtBlockCache {
 public:
  static constexpr uint64_t kBlockSize = 8192;
  static constexpr size_t kBlocks = 64;

  // Copies length bytes at position of the file (size bytes long) through the cache; false
  // when they span two blocks (the caller reads them itself). rc: 0 or the read failure code.
  bool read(FILE* file, uint64_t size, uint64_t position, void* buffer, uint64_t length, int32_t& rc);

 private:
  struct Block {
    uint64_t start = UINT64_MAX;  // UINT64_MAX = empty
    uint64_t used = 0;            // when it was last read from
  };
  // Made on the first read, no more of them than the file has blocks.
  bool allocate(uint64_t size);

  std::vector<Block> blocks_;
  std::vector<unsigned char> data_;  // kBlockSize for each block
  uint64_t clock_ = 0;
};

// Reads exactly length bytes at position of the file; false when that fails or comes short.
bool ct_pread_all(FILE* file, uint64_t position, unsigned char* buffer, uint64_t length);

#endif
