// Production index files in the dBASE IV .mdx layout: a 544-byte file header, a table of tag
// entries up to byte 2048, then blocks (two 512-byte pages each by default): one header block
// per tag and the blocks of the tags' B-trees.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "btree.h"
#include "byte_order.h"
#include "data_header.h"
#include "engine.h"
#include "key_format.h"
#include "report.h"

namespace dbase {
namespace {

constexpr int kPage = 512;
// Blocks begin at page 4, right after this area, which is why page numbers below 4 are refused
// throughout.
constexpr int kFileHeader = 2048;  // the file header and the tag table: pages 0 to 3
constexpr int kTagTable = 544;
constexpr int kTagEntry = 32;
constexpr int kMaxTags = 47;
constexpr int kDefaultBlock = 1024;
constexpr int kExpressionAt = 24;
// The expression occupies bytes 24 to 243 of the tag's header block and so ends before the filter
// flag at 245.
constexpr int kExpressionRoom = 220;
constexpr int kFilterFlagAt = 245;
// The filter text starts on the second page of the header block and may run to the block's end.
constexpr int kFilterAt = 512;
constexpr unsigned char kFormatNormal = 0x10;
constexpr unsigned char kFormatDescending = 0x08;
constexpr unsigned char kFormatUnique = 0x40;
// Compared with the cache size at the end of flush_index, when the changed blocks have been
// written out; the whole cache is then dropped at once.
constexpr size_t kMaxCachedBlocks = 16384;

// Widened to 64 bits before multiplying, so that high page numbers do not wrap. Page 4 lies at
// byte 2048.
int64_t at_page(uint32_t page) { return int64_t{page} * kPage; }
uint32_t pages_per_block(const Index4& index) { return static_cast<uint32_t>(index.block_bytes / kPage); }

// The cache entry of a block, with its bytes; null, reported as e4memory, when memory runs
// out, so that a walk or a write fails with a code instead of an exception.
Block* cached_block(Index4& index, uint32_t page) {
    try {
        Block& block = index.blocks[page];
        if (block.bytes == nullptr) {
            // Room for one more item than the block holds, for the moment before a split.
            block.bytes = std::make_unique<char[]>(static_cast<size_t>(index.block_bytes + kPage));
            std::memset(block.bytes.get(), 0, static_cast<size_t>(index.block_bytes + kPage));
        }
        return &block;
    } catch (const std::bad_alloc&) {
        // The map entry may already exist when allocating its bytes fails. It is taken out again,
        // so that flush_index and index_block do not meet a block without bytes.
        auto entry = index.blocks.find(page);
        if (entry != index.blocks.end() && entry->second.bytes == nullptr) index.blocks.erase(entry);
        report_severe(index.data->code, e4memory);
        return nullptr;
    }
}

// Character keys take the expression's fixed width. The 0 for a logical result is not reached from
// tags, as compile_tag refuses those first.
int key_length_for(const expr::Expression& expression) {
    switch (expression.type()) {
        case expr::Type::Numeric: return kNumericKeyLength;
        case expr::Type::Date: return kDateKeyLength;
        case expr::Type::Character: return expression.length();
        default: return 0;
    }
}

char key_type_for(const expr::Expression& expression) {
    switch (expression.type()) {
        case expr::Type::Numeric: return 'N';
        case expr::Type::Date: return 'D';
        default: return 'C';
    }
}

// Compiles a tag's key and filter; answers 0 or the code to report.
int compile_tag(Data4& data, Tag4& tag) {
    int error = 0;
    tag.key_expr = expr::Expression::compile(tag.expression, data.columns, error);
    if (tag.key_expr == nullptr) return error != 0 ? error : e4index;
    // A logical result cannot be a key, whereas a filter must give exactly that.
    if (tag.key_expr->type() == expr::Type::Logical) return e4index;
    if (!tag.filter.empty()) {
        tag.filter_expr = expr::Expression::compile(tag.filter, data.columns, error);
        if (tag.filter_expr == nullptr) return error != 0 ? error : e4index;
        if (tag.filter_expr->type() != expr::Type::Logical) return e4index;
    }
    return 0;
}

// An item is the key plus four bytes, rounded up to a multiple of four; twelve bytes of the block
// are not available to items. A key of 10 gives items of (10 + 4 + 3) / 4 * 4 = 16 bytes, and a
// block of 1024 holds (1024 - 12) / 16 = 63 of them.
void size_tag(Tag4& tag, int block_bytes) {
    tag.item_len = (tag.key_len + 4 + 3) / 4 * 4;
    tag.max_keys = (block_bytes - 12) / tag.item_len;
    tag.key.assign(static_cast<size_t>(tag.key_len), ' ');
    tag.other_key = tag.key;
}

// Reads one tag's header block; answers 0 or the code to report.
int read_tag(Index4& index, Tag4& tag, const char* entry) {
    tag.header_page = get32(entry);
    tag.name.assign(entry + 4, strnlen(entry + 4, 11));
    std::vector<char> head(static_cast<size_t>(index.block_bytes));
    // Checked before reading: the header block must lie behind the tag table and end within the
    // file's page count.
    if (tag.header_page < 4 || tag.header_page + pages_per_block(index) > index.pages_total) return e4data;
    if (!index.file.read_at(at_page(tag.header_page), head.data(), index.block_bytes)) return e4read;
    tag.root = get32(head.data());
    const auto format = static_cast<unsigned char>(head[8]);
    tag.key_type = head[9];
    tag.key_len = get16(head.data() + 12);
    int max_keys = get16(head.data() + 14);
    int item_len = get16(head.data() + 18);
    tag.descending = (format & kFormatDescending) != 0;
    // The file records just whether a tag is unique, in either of two places, and not how
    // duplicates are to be answered. That comes from the engine's default; create_index_beside
    // puts the caller's own choice back afterwards.
    tag.unique = (format & kFormatUnique) != 0 || head[23] != 0 ? index.data->code->default_unique : 0;
    tag.expression.assign(head.data() + kExpressionAt, strnlen(head.data() + kExpressionAt, kExpressionRoom));
    if (head[kFilterFlagAt] == 1)
        tag.filter.assign(head.data() + kFilterAt, strnlen(head.data() + kFilterAt, index.block_bytes - kFilterAt));
    if (tag.key_len < 1 || tag.key_len > kMaxKeyLength || item_len < tag.key_len + 4) return e4data;
    if (std::strchr("CND", tag.key_type) == nullptr) return e4data;
    // Computes the layout this engine would use. The stored item length has to equal it, while a
    // smaller stored key limit is accepted and replaces the computed one below.
    size_tag(tag, index.block_bytes);
    if (item_len != tag.item_len || max_keys < 2 || max_keys > tag.max_keys) return e4data;
    tag.max_keys = max_keys;
    if (tag.root < 4 || tag.root + pages_per_block(index) > index.pages_total) return e4data;
    return 0;
}

// Reads the header and tag table in one piece, then each tag. On failure the tags read so far stay
// in `index`, which open_index throws away as a whole.
int read_index(Index4& index) {
    char head[kFileHeader];
    if (!index.file.read_at(0, head, kFileHeader)) return e4read;
    index.block_bytes = get16(head + 22);
    index.pages_total = get32(head + 32);
    index.free_page = get32(head + 36);
    index.free_count = get32(head + 40);
    const int tags = get16(head + 28);
    if (index.block_bytes < kPage || index.block_bytes > 32768 || index.block_bytes % kPage != 0) return e4data;
    if (tags < 1 || tags > kMaxTags || head[26] != kTagEntry) return e4data;
    // With the page count covered by the real file size, the later checks against `pages_total`
    // also keep reads inside the file.
    if (at_page(index.pages_total) > index.file.size()) return e4data;
    for (int i = 0; i < tags; ++i) {
        auto tag = std::make_unique<Tag4>();
        tag->index = &index;
        int rc = read_tag(index, *tag, head + kTagTable + i * kTagEntry);
        if (rc == 0) rc = compile_tag(*index.data, *tag);
        // The stored key type and length must match what the expression yields on today's columns.
        // If a character column has been widened from 10 to 12, for example, keys of 10 bytes can
        // no longer be compared with new ones.
        if (rc == 0 && (key_type_for(*tag->key_expr) != tag->key_type ||
                        key_length_for(*tag->key_expr) != tag->key_len))
            rc = e4index;
        if (rc != 0) return rc;
        index.tags.push_back(std::move(tag));
    }
    return 0;
}

// "/data/cust.dbf" gives "cust". Without a slash, npos + 1 wraps to 0 and the whole path is taken;
// without a dot nothing is cut off.
std::string base_name(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name.substr(0, name.find_last_of('.'));
}

// Links the tag entries into the binary tree by name that the tag table carries.
void thread_tags(char* table, const std::vector<std::string>& names) {
    // Byte 16 of an entry links to smaller names, byte 17 to larger ones and byte 18 back to the
    // parent; links count from 1, and 0 means none. For B, A, C the entry of B gets 2 in byte 16
    // and 3 in byte 17, while A and C get 1 in byte 18. The first tag is the root, and the tree is
    // not balanced.
    for (size_t i = 1; i < names.size(); ++i) {
        size_t at = 0;
        for (;;) {
            char* entry = table + at * kTagEntry;
            const int side = names[i] < names[at] ? 16 : 17;
            if (entry[side] == 0) {
                entry[side] = static_cast<char>(i + 1);
                table[i * kTagEntry + 18] = static_cast<char>(at + 1);
                break;
            }
            at = static_cast<size_t>(entry[side] - 1);
        }
    }
}

// The image of a new index file: header, tag table, tag header blocks and one empty root leaf
// per tag.
std::string build_index(const Data4& data, const std::vector<std::unique_ptr<Tag4>>& tags) {
    const int ntags = static_cast<int>(tags.size());
    const uint32_t block_pages = kDefaultBlock / kPage;
    // Four pages in front, then a header block and a root block per tag. Three tags give 4 + 2 * 2
    // * 3 = 16 pages, or 8192 bytes.
    const uint32_t pages_total = 4 + 2 * block_pages * static_cast<uint32_t>(ntags);
    // Zero-filled, so the root leaves start empty, the list of free blocks is empty, and the texts
    // copied in below are terminated without further work.
    std::string image(static_cast<size_t>(at_page(pages_total)), '\0');
    char* h = image.data();
    h[0] = 2;
    stamp_date(h + 1);
    std::string name = base_name(data.path);
    std::memcpy(h + 4, name.data(), std::min<size_t>(name.size(), 16));
    put16(h + 20, block_pages);
    put16(h + 22, kDefaultBlock);
    h[24] = 1;
    h[25] = 0x30;
    h[26] = kTagEntry;
    put16(h + 28, static_cast<uint32_t>(ntags));
    put32(h + 32, pages_total);
    stamp_date(h + 44);
    std::vector<std::string> names;
    for (int i = 0; i < ntags; ++i) {
        const Tag4& tag = *tags[static_cast<size_t>(i)];
        // The header blocks come first and the roots after them: with three tags the headers are
        // at pages 4, 6 and 8 and the roots at 10, 12 and 14. rebuild_from_records relies on
        // nothing but tree blocks following the last header.
        const uint32_t header_page = 4 + block_pages * static_cast<uint32_t>(i);
        const uint32_t root_page = 4 + block_pages * static_cast<uint32_t>(ntags + i);
        unsigned char format = kFormatNormal;
        if (tag.descending) format |= kFormatDescending;
        if (tag.unique != 0) format |= kFormatUnique;
        char* entry = h + kTagTable + i * kTagEntry;
        put32(entry, header_page);
        // describe_tags limits names to ten characters, so the eleventh byte that read_tag looks
        // at stays zero.
        std::memcpy(entry + 4, tag.name.data(), tag.name.size());
        entry[15] = static_cast<char>(format);
        entry[19] = 2;
        entry[20] = tag.key_type;
        names.push_back(tag.name);

        char* head = h + at_page(header_page);
        put32(head, root_page);
        put32(head + 4, pages_total);
        head[8] = static_cast<char>(format);
        head[9] = tag.key_type;
        put16(head + 12, static_cast<uint32_t>(tag.key_len));
        put16(head + 14, static_cast<uint32_t>(tag.max_keys));
        put16(head + 18, static_cast<uint32_t>(tag.item_len));
        head[23] = tag.unique != 0 ? static_cast<char>(kFormatUnique) : 0;
        std::memcpy(head + kExpressionAt, tag.expression.data(), tag.expression.size());
        if (!tag.filter.empty()) {
            head[kFilterFlagAt] = 1;
            std::memcpy(head + kFilterAt, tag.filter.data(), tag.filter.size());
        }
    }
    thread_tags(h + kTagTable, names);
    return image;
}

// Checks and compiles the tags of a new index; answers 0 or the code to report (with `cause`).
int describe_tags(Data4& data, const Tag4Info* infos, std::vector<std::unique_ptr<Tag4>>& tags,
                  const char*& cause) {
    // The list ends at the first entry with a null name. `cause` points at the tag being checked,
    // so a failure inside the loop can be reported with its name.
    for (const Tag4Info* info = infos; info != nullptr && info->name != nullptr; ++info) {
        cause = info->name;
        auto tag = std::make_unique<Tag4>();
        // Names are cut to ten characters and put in upper case before the comparison below, so
        // two names that differ only from the eleventh character on count as repeated.
        tag->name.assign(info->name, strnlen(info->name, 10));
        std::transform(tag->name.begin(), tag->name.end(), tag->name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        tag->expression = info->expression != nullptr ? info->expression : "";
        tag->filter = info->filter != nullptr ? info->filter : "";
        // The two known codes are kept as given; any other value except 0 is taken as r4unique.
        tag->unique = info->unique == e4unique || info->unique == r4unique ? info->unique : (info->unique ? r4unique : 0);
        tag->descending = info->descending != 0;
        bool repeated = std::any_of(tags.begin(), tags.end(), [&](const auto& t) { return t->name == tag->name; });
        if (tag->name.empty() || repeated) return e4tag_name;
        // Strictly shorter than the room, which leaves a terminating zero behind the text in the
        // header block.
        if (tag->expression.size() >= kExpressionRoom || tag->filter.size() >= static_cast<size_t>(kDefaultBlock - kFilterAt))
            return e4index;
        int rc = compile_tag(data, *tag);
        if (rc != 0) return rc;
        tag->key_type = key_type_for(*tag->key_expr);
        tag->key_len = key_length_for(*tag->key_expr);
        if (tag->key_len < 1 || tag->key_len > kMaxKeyLength) return e4keysize;
        // Must be the block size that build_index writes, or read_tag would find a different
        // layout and refuse the new file.
        size_tag(*tag, kDefaultBlock);
        tags.push_back(std::move(tag));
    }
    cause = nullptr;
    return tags.empty() || tags.size() > kMaxTags ? e4index : 0;
}

// Erasing the entry destroys the index with its tags, so references to them are invalid
// afterwards. The selected tag is cleared first because it would otherwise point into the
// destroyed index.
void detach(Data4& data, Index4* index) {
    if (data.selected != nullptr && data.selected->index == index) data.selected = nullptr;
    auto& list = data.indexes;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& i) { return i.get() == index; }),
               list.end());
}

}  // namespace

std::string production_path(const Data4& data) {
    const std::string& path = data.path;
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // A dot counts only behind the last slash: "/a.b/cust" has no extension and becomes
    // "/a.b/cust.mdx".
    bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    std::string stem = has_extension ? path.substr(0, dot) : path;
    // The case follows the first letter of the old extension, so "CUST.DBF" gives "CUST.MDX". This
    // matters on file systems that distinguish case.
    bool upper = has_extension && dot + 1 < path.size() && std::isupper(static_cast<unsigned char>(path[dot + 1]));
    return stem + (upper ? ".MDX" : ".mdx");
}

// The index returned is not yet in `data.indexes`; the caller attaches it or lets it go.
std::unique_ptr<Index4> open_index(Data4& data, const std::string& path) {
    auto index = std::make_unique<Index4>();
    index->data = &data;
    index->path = path;
    int err = index->file.open(path);
    if (err != 0) {
        report(data.code, e4open, {path.c_str(), std::strerror(err)});
        return nullptr;
    }
    int rc = read_index(*index);
    if (rc != 0) {
        report(data.code, rc, {path.c_str()});
        return nullptr;
    }
    return index;
}

// Builds the index under a temporary name: an empty image is written, opened like any other index,
// attached, filled from the records and flushed. `target` itself is left alone until name_index
// renames the file, so a failure here does not cost an existing index.
Index4* create_index_beside(Data4& data, const std::string& target, const Tag4Info* tags,
                            std::string& temp) {
    if (settle(data) != 0) return nullptr;
    std::vector<std::unique_ptr<Tag4>> described;
    const char* cause = nullptr;
    int rc = describe_tags(data, tags, described, cause);
    if (rc != 0) {
        report(data.code, rc, {target.c_str(), cause});
        return nullptr;
    }
    if (!write_temp_file(target, build_index(data, described), temp)) {
        report(data.code, e4create, {target.c_str(), std::strerror(errno)});
        return nullptr;
    }
    std::unique_ptr<Index4> opened = open_index(data, temp);
    if (opened == nullptr) {
        ::unlink(temp.c_str());
        return nullptr;
    }
    // read_tag could only set the default kind of uniqueness. The positions agree because
    // build_index writes the tags in the order of `described` and read_index reads them in that
    // order. It has to happen before the rebuild, which adds the keys.
    for (size_t i = 0; i < opened->tags.size(); ++i) opened->tags[i]->unique = described[i]->unique;
    Index4* index = opened.get();
    data.indexes.push_back(std::move(opened));
    rc = rebuild_index(*index);
    // Only negative results of the rebuild are failures; a positive one goes on to the flush.
    if (rc >= 0) rc = flush_index(*index);
    if (rc < 0) {
        detach(data, index);
        ::unlink(temp.c_str());
        return nullptr;
    }
    return index;
}

int name_index(Index4& index, const std::string& temp, const std::string& target) {
    if (!rename_over(temp, target)) {
        // The error text is copied before detach, as closing the file could change errno. `data`
        // is fetched first for a similar reason: `index` no longer exists after detach.
        const std::string cause = std::strerror(errno);
        Data4& data = *index.data;
        detach(data, &index);
        return report(data.code, e4rename, {target.c_str(), cause.c_str()});
    }
    index.path = target;
    return 0;
}

namespace {

Index4* open_attached(Data4* data, const char* path) {
    std::unique_ptr<Index4> index = open_index(*data, path != nullptr ? path : production_path(*data));
    if (index == nullptr) return nullptr;
    data->indexes.push_back(std::move(index));
    // The raw pointer stays valid when the list grows, since the list moves the owning pointers
    // and not the index itself.
    Index4* attached = data->indexes.back().get();
    repair_at_open(*data);
    return attached;
}

Index4* create_attached(Data4* data, const char* path, const Tag4Info* tags) {
    const std::string target = path != nullptr ? path : production_path(*data);
    std::string temp;
    Index4* index = create_index_beside(*data, target, tags, temp);
    if (index == nullptr || name_index(*index, temp, target) != 0) return nullptr;
    // The data file's header announces an index only at the production path, and only once the
    // file bears its final name, so that the flag does not precede the index.
    if (target == production_path(*data) && !data->production) {
        const char flag = 1;
        if (!data->file.write_at(kProductionFlagAt, &flag, 1)) {
            report(data->code, e4write, {data->path.c_str()});
            return nullptr;
        }
        data->production = true;
    }
    return index;
}

}  // namespace

Index4* i4open(Data4* data, const char* path) {
    return null_when_out_of_memory(data->code, [&] { return open_attached(data, path); });
}

Index4* i4create(Data4* data, const char* path, const Tag4Info* tags) {
    return null_when_out_of_memory(data->code, [&] { return create_attached(data, path, tags); });
}

int i4close(Index4* index) {
    if (index == nullptr) return 0;
    Data4& data = *index->data;
    // Unwritten changes are flushed only while `trusted` holds; otherwise they are dropped with
    // the index. Unlocking must come before detach, which destroys the index and its file object.
    int rc = trusted(data) ? flush_index(*index) : 0;
    if (index->locked) index->file.unlock(kIndexLockByte, 1);
    detach(data, index);
    return rc;
}

Tag4* i4tag_first(Index4* index) { return index->tags.empty() ? nullptr : index->tags.front().get(); }

// Answers the cached bytes of a block, reading them if needed. The pointer belongs to the cache
// and is lost when flush_index or a rebuild clears it. With `for_write` the block is marked
// changed at once, so the caller must finish its change before the next flush.
char* index_block(Index4& index, uint32_t page, bool for_write) {
    if (page < 4 || page + pages_per_block(index) > index.pages_total) {
        report(index.data->code, e4index, {index.path.c_str()});
        return nullptr;
    }
    Block* cached = cached_block(index, page);
    if (cached == nullptr) return nullptr;
    Block& block = *cached;
    // reload_index raises the index's generation, which makes older cached blocks stale, and they
    // are read again here. A dirty block is left alone, because reading would overwrite changes
    // not yet on disk.
    if (block.generation != index.generation && !block.dirty) {
        if (!index.file.read_at(at_page(page), block.bytes.get(), index.block_bytes)) {
            // After a failed read the buffer holds no usable content, so the entry must not stay
            // in the cache.
            index.blocks.erase(page);
            report(index.data->code, e4read, {index.path.c_str()});
            return nullptr;
        }
        block.generation = index.generation;
    }
    if (for_write) block.dirty = true;
    return block.bytes.get();
}

// Takes the head of the free list, or else lengthens the index by one block. Answers 0 on failure,
// which cannot be a block because page 0 is the file header. With 16 pages in use and blocks of
// two pages, the answer is 16 and the count becomes 18.
uint32_t allocate_block(Index4& index) {
    uint32_t page;
    if (index.free_count > 0 && index.free_page >= 4 && index.free_page < index.pages_total) {
        page = index.free_page;
        char* freed = index_block(index, page, false);
        if (freed == nullptr) return 0;
        // A free block carries the page of the next free one in bytes 4 to 7, as free_block left
        // it.
        index.free_page = get32(freed + 4);
        --index.free_count;
    } else {
        page = index.pages_total;
        // Cached before the file grows, so that memory running out leaves the index as it was.
        if (cached_block(index, page) == nullptr) return 0;
        index.pages_total += pages_per_block(index);
    }
    index.header_dirty = true;
    Block& block = index.blocks[page];  // cached above or by index_block: nothing is allocated
    std::memset(block.bytes.get(), 0, static_cast<size_t>(index.block_bytes));
    // Marks the zeroed bytes as current. The file may not reach this far yet, so index_block must
    // not try to read the block.
    block.generation = index.generation;
    block.dirty = true;
    return page;
}

// Puts the block at the head of the free list, so the last one freed is reused first. With 10 at
// the head, freeing 14 stores 10 in block 14 and makes 14 the head. The old content is wiped, so
// the caller must have taken what it needs.
void free_block(Index4& index, uint32_t page) {
    char* block = index_block(index, page, true);
    if (block == nullptr) return;
    std::memset(block, 0, static_cast<size_t>(index.block_bytes));
    put32(block + 4, index.free_page);
    index.free_page = page;
    ++index.free_count;
    index.header_dirty = true;
}

// Writes the changed blocks, then the tag roots and the file header. Blocks that lengthen the
// file go first: when the file cannot grow, it is cut back and keeps its old, whole tree.
int flush_index(Index4& index) {
    const int64_t old_size = index.file.size();
    std::vector<uint32_t> dirty;
    // Flushes run from destructors of write locks too, where an exception would end the
    // process: without room for the list the blocks stay dirty for a later flush.
    try {
        dirty.reserve(index.blocks.size());
    } catch (const std::bad_alloc&) {
        return report_severe(index.data->code, e4memory);
    }
    for (auto& [page, block] : index.blocks)
        if (block.dirty) dirty.push_back(page);
    std::sort(dirty.begin(), dirty.end());
    // Pages from the old end of the file onwards move to the front, and both groups stay in
    // ascending order. With 16 pages on disk, dirty pages 6, 10, 16 and 18 are written as 16, 18,
    // 6, 10.
    auto first_old = std::stable_partition(dirty.begin(), dirty.end(),
                                           [&](uint32_t page) { return at_page(page) >= old_size; });
    bool ok = true;
    for (auto at = dirty.begin(); at != dirty.end(); ++at) {
        Block& block = index.blocks[*at];
        bool written = index.file.write_at(at_page(*at), block.bytes.get(), index.block_bytes);
        // None of the old blocks has been overwritten at this point, so the tree on disk is still
        // whole. The file is cut back, the changes in memory are discarded and the header and
        // roots are read again. Once old blocks are being written there is no such way back: the
        // loop goes on and the failure is reported at the end.
        if (!written && at < first_old) {
            index.file.truncate(old_size);
            for (auto& tag : index.tags) tag->header_dirty = false;
            index.header_dirty = false;
            index.blocks.clear();
            reload_index(index);
            return report(index.data->code, e4write, {index.path.c_str()});
        }
        ok = ok && written;
        block.dirty = false;
    }
    // The file's page count before the roots, so that no root on disk lies beyond it.
    if (index.header_dirty) {
        char head[15];
        put32(head, index.pages_total);
        put32(head + 4, index.free_page);
        put32(head + 8, index.free_count);
        stamp_date(head + 12);
        // Bytes 32 to 46: page count, head and length of the free list, and the date, placed as in
        // build_index. The write stands left of `&& ok` so that it is attempted even after an
        // earlier failure.
        ok = index.file.write_at(32, head, sizeof head) && ok;
        index.header_dirty = false;
    }
    for (auto& tag : index.tags) {
        if (!tag->header_dirty) continue;
        char root[8];
        put32(root, tag->root);
        put32(root + 4, index.pages_total);
        ok = index.file.write_at(at_page(tag->header_page), root, sizeof root) && ok;
        tag->header_dirty = false;
    }
    // Done after the loop above has cleared the dirty marks. Pointers obtained from index_block do
    // not survive this.
    if (index.blocks.size() > kMaxCachedBlocks) index.blocks.clear();
    if (!ok) return report(index.data->code, e4write, {index.path.c_str()});
    // Reached only when every write succeeded; after a failure the mark stays.
    clear_mark(index);
    return 0;
}

int rebuild_from_records(Index4& index) {
    // The tree on disk may point at blocks never written, so none of it is read: every block
    // after the tag headers is given up and each tag starts again from an empty root.
    uint32_t end = 4;
    // The last header block decides where the trees may begin: headers at pages 4, 6 and 8 give
    // 10.
    for (auto& tag : index.tags) end = std::max(end, tag->header_page + pages_per_block(index));
    index.blocks.clear();
    index.pages_total = end;
    // With the free list emptied, allocate_block hands out pages from the new end upwards. An old
    // link could lead into the abandoned blocks.
    index.free_page = 0;
    index.free_count = 0;
    index.header_dirty = true;
    ++index.version;
    for (auto& tag : index.tags) {
        tag->root = allocate_block(index);
        if (tag->root == 0) return e4index;
        tag->header_dirty = true;
        // The cursor and the path refer to blocks of the old tree and would be meaningless in the
        // new one.
        tag->cursor_record = 0;
        tag->path.clear();
    }
    int result = fill_tags(index);
    if (result < 0) return result;
    int rc = flush_index(index);
    if (rc != 0) return rc;
    // Comes after the flush, so the file is shortened only when the new tree has been written.
    index.file.truncate(at_page(index.pages_total));  // what lies beyond is unused
    return result;
}

// Picks up the page count, free list and roots from disk. Key expressions and item sizes are not
// read again, so they must be unchanged since the index was opened.
int reload_index(Index4& index) {
    char head[12];
    if (!index.file.read_at(32, head, sizeof head)) return report(index.data->code, e4read, {index.path.c_str()});
    index.pages_total = get32(head);
    index.free_page = get32(head + 4);
    index.free_count = get32(head + 8);
    for (auto& tag : index.tags) {
        char root[4];
        if (!index.file.read_at(at_page(tag->header_page), root, sizeof root))
            return report(index.data->code, e4read, {index.path.c_str()});
        tag->root = get32(root);
        tag->cursor_record = 0;
    }
    // Clean cached blocks become stale and are read again on their next use in index_block; their
    // buffers are kept. Dirty blocks keep their bytes, which is why flush_index empties the cache
    // before calling this when it discards changes.
    ++index.generation;
    ++index.version;
    return 0;
}

}  // namespace dbase
