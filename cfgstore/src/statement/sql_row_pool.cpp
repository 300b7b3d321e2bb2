/*
 * Hands out room from a process-wide list of heap blocks by moving a fill mark in each, so a
 * single piece cannot be given back. Requests up to SV_POOL_BLOCK share blocks of that size;
 * larger ones get a block of their own, told apart by its size alone. Emptying lets later requests
 * overwrite earlier pieces and freeing leaves their pointers dangling, so callers must be done
 * with them first.
 */
#include "statement/sql_row_pool.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {

struct Block {
    std::unique_ptr<char[]> bytes;
    uint64_t size = 0;
    uint64_t used = 0;
};

std::vector<Block>& blocks() {
    static std::vector<Block> pool;
    return pool;
}

Block* new_block(uint64_t size) {
    Block block;
    block.bytes.reset(new (std::nothrow) char[size]);
    if (!block.bytes) return nullptr;
    block.size = size;
    try {
        blocks().push_back(std::move(block));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // Valid only until the next block is added, since the vector may move its records; the bytes
    // themselves stay where they are.
    return &blocks().back();
}

}  // namespace

char* sv_pool_take(uint64_t size) {
    if (size >= SV_POOL_REFUSED) return nullptr;
    const uint64_t rounded = (size + 7) / 8 * 8;
    if (rounded > SV_POOL_BLOCK) {
        // A block of its own is reused once the pool has been emptied.
        for (Block& block : blocks()) {
            if (block.size != SV_POOL_BLOCK && block.used == 0 && block.size >= rounded) {
                block.used = rounded;
                return block.bytes.get();
            }
        }
        Block* own = new_block(rounded);
        if (!own) return nullptr;
        own->used = rounded;
        return own->bytes.get();
    }
    for (Block& block : blocks()) {
        if (block.size == SV_POOL_BLOCK && block.size - block.used >= rounded) {
            char* room = block.bytes.get() + block.used;
            block.used += rounded;
            return room;
        }
    }
    Block* block = new_block(SV_POOL_BLOCK);
    if (!block) return nullptr;
    block->used = rounded;
    return block->bytes.get();
}

void sv_pool_empty() {
    for (Block& block : blocks()) block.used = 0;
}

void sv_pool_free() { blocks().clear(); }

bool sv_pool_holds(const void* address) {
    const char* byte = static_cast<const char*>(address);
    return std::any_of(blocks().begin(), blocks().end(), [&](const Block& block) {
        return byte >= block.bytes.get() && byte < block.bytes.get() + block.size;
    });
}

uint64_t sv_row_buffer_size(int32_t width, int32_t length, int32_t rows) {
    // Negative arguments count as 0: width 10, length 20 and 3 rows give 21 * 3 = 63.
    const int64_t widest = std::max<int64_t>({int64_t(width), int64_t(length), 0});
    return uint64_t(widest + 1) * uint64_t(std::max<int32_t>(rows, 0));
}
