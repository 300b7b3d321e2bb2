// The engine's handles and their shared internals (private to the engine).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "dbase/dbase.h"
#include "expression.h"
#include "os_file.h"

namespace dbase {

// Lock bytes: the file lock covers every record lock byte, so that it excludes them.
inline constexpr int64_t kLockBase = 1000000000;
inline constexpr int64_t kFileLockLength = 1000000000;
inline constexpr int64_t kIndexLockByte = 1000000000;
// The longest key a tag may have, in bytes.
inline constexpr int kMaxKeyLength = 240;

struct ContextFiles {
    std::vector<Data4*> open;
};

struct Field4 {
    Data4* data = nullptr;
    std::string name;  // upper case, as stored
    char type = 'C';
    int len = 0;
    int dec = 0;
    int offset = 0;  // from the start of the record (byte 0 is the deletion flag)
};

// Blocks of an index file kept in memory. A block read while no lock guards the file is trusted
// for one operation only: `generation` moves on at each unguarded operation.
struct Block {
    std::unique_ptr<char[]> bytes;
    uint64_t generation = 0;
    bool dirty = false;
};

struct Tag4 {
    Index4* index = nullptr;
    std::string name;
    std::string expression;
    std::string filter;
    std::unique_ptr<expr::Expression> key_expr;
    std::unique_ptr<expr::Expression> filter_expr;
    uint32_t header_page = 0;
    uint32_t root = 0;
    bool header_dirty = false;
    char key_type = 'C';
    int key_len = 0;
    int item_len = 0;
    int max_keys = 0;
    bool descending = false;
    int unique = 0;  // 0, r4unique or e4unique

    // Cursor: the path from the root to the current entry.
    struct Level {
        uint32_t page;
        int pos;
    };
    std::vector<Level> path;
    int32_t cursor_record = 0;  // record of the current entry; 0 when the path is not valid
    uint64_t cursor_version = 0;

    std::vector<char> key;        // scratch: computed key
    std::vector<char> other_key;  // scratch: the stored record's key
    bool old_in = false;          // scratch of change_keys: the old image has a key
    bool new_in = false;          // ... the new image has a key
    bool keep_out = false;        // ... the new key stays out (duplicate in a r4unique tag)
};

struct Index4 {
    Data4* data = nullptr;
    std::string path;
    OsFile file;
    int block_bytes = 1024;
    uint32_t pages_total = 0;  // 512-byte pages in the file: the next block comes from there
    uint32_t free_page = 0;    // head of the chain of freed blocks
    uint32_t free_count = 0;
    bool header_dirty = false;
    bool locked = false;
    bool marked = false;  // this handle made the write mark and removes it once the index is written
    std::vector<std::unique_ptr<Tag4>> tags;
    std::unordered_map<uint32_t, Block> blocks;
    uint64_t generation = 1;
    uint64_t version = 1;  // moves on with every change, so that cursors know to find their entry again
};

struct Expr4 {
    Data4* data = nullptr;
    std::unique_ptr<expr::Expression> expression;
};

// Records of the data file kept in memory while a lock guards the file.
struct RecordChunk {
    std::vector<char> bytes;
    int32_t loaded = 0;  // records held from the first record of the chunk
};

struct Data4 {
    Code4* code = nullptr;
    std::string path;
    OsFile file;
    unsigned char version = 0x03;
    int header_len = 0;
    int record_len = 0;
    int32_t record_count = 0;
    bool production = false;
    bool header_dirty = false;
    std::vector<Field4> fields;
    std::vector<expr::Column> columns;

    std::vector<char> record;  // the current record buffer
    std::vector<char> stored;  // the current record as the file holds it
    int32_t recno = 0;
    bool eof = false;
    bool bof = false;
    bool changed = false;
    bool appending = false;   // the buffer is a new record that d4append adds
    std::vector<char> before;  // scratch: a record's image before a write

    std::vector<std::unique_ptr<Index4>> indexes;
    Tag4* selected = nullptr;

    bool file_locked = false;
    bool packing = false;  // a pack is building its new files: their flushes keep the write marks
    std::vector<int32_t> record_locks;  // read locks held, in ascending order

    std::unordered_map<int32_t, RecordChunk> chunks;
    int32_t chunk_records = 1;
    std::string text;  // f4str's buffer
};

// ---- data_file.cpp ----
// True while a lock of this handle keeps other writers out, so cached blocks and records hold.
bool trusted(const Data4& data);
// At the start of an unguarded operation: reads the record count again and forgets cached blocks.
int refresh(Data4& data);
// After a lock was taken: the same, unconditionally.
int reload(Data4& data);
// Reads the record count from the header; answers 0 or a reported code.
int read_count(Data4& data);
// Reads record `record` (1..count) into `out`.
int read_record(Data4& data, int32_t record, char* out);
// Makes `record` the current record (read lock taken when the setting asks for it).
int load_record(Data4& data, int32_t record);
// Positions at end of file with a blank record.
void set_eof(Data4& data);
// Writes the header's date and record count.
int write_header(Data4& data);
// Writes what the index caches hold and the header when changed.
int flush_pending(Data4& data);
// Writes a changed current record before a move.
int settle(Data4& data);
void blank_record(const Data4& data, char* out);

// ---- locks.cpp ----
// Takes the file and index locks for one write when the handle does not hold them yet;
// release() gives back only what it took, after writing what is pending.
class WriteLock {
public:
    explicit WriteLock(Data4& data) : data_(data) {}
    ~WriteLock();
    int acquire();
    int release();

private:
    Data4& data_;
    bool took_file_ = false;
    std::vector<Index4*> took_;
};
int lock_record(Data4& data, int32_t record);

// ---- index_file.cpp ----
// The block at `page`, read from the file when not cached; null (e4index reported) when the
// file does not hold it.
char* index_block(Index4& index, uint32_t page, bool for_write);
uint32_t allocate_block(Index4& index);
void free_block(Index4& index, uint32_t page);
int flush_index(Index4& index);
// Reads the index header and the tag roots again and forgets the cached blocks.
int reload_index(Index4& index);
// Gives up every block of the tags' trees unread and fills the tags from the records, with the
// write mark taken first; answers 0, r4unique or a reported code.
int rebuild_from_records(Index4& index);
std::unique_ptr<Index4> open_index(Data4& data, const std::string& path);
// Builds an index file of `tags`, filled from the records, under a temporary name beside `target`
// (named in `temp`) and attaches it, so that whatever is at `target` stays until the new file is
// complete. Null (reported, nothing left behind) on failure.
Index4* create_index_beside(Data4& data, const std::string& target, const Tag4Info* tags,
                            std::string& temp);
// Renames a complete index from `temp` over `target`; on failure detaches it and removes `temp`.
// Answers 0 or e4rename.
int name_index(Index4& index, const std::string& temp, const std::string& target);
std::string production_path(const Data4& data);

// ---- tag_keys.cpp ----
// Computes the tag's key of `record` into `out`; answers false when the filter leaves it out.
bool compute_key(Tag4& tag, const char* record, char* out);
// The key alone, whatever the filter says.
void compute_key_only(Tag4& tag, const char* record, char* out);
// Adds, changes or removes the keys of `record` between two images (null: no image).
// Checks every unique tag before it changes anything. Answers 0, r4unique or e4unique.
int change_keys(Data4& data, int32_t record, const char* before, const char* after);
// Empties every tag of the index and fills it from the records.
int rebuild_index(Index4& index);
// The same without taking locks: the caller holds them.
int fill_tags(Index4& index);

// ---- write_mark.cpp ----
// The write mark of an index is a file beside it that exists while a writer has changes of the
// index or of the records it describes that are not all written yet. Live writers hold the locks
// while it exists, so a handle that takes the locks and finds a mark it did not make knows that
// the writer died part way, and rebuilds the tags from the records before anyone reads them.
// Readers of the file format never look for it; a table whose writers ended normally has none.
//
// Makes the mark before the first change; answers 0 or e4create reported.
int mark_writing(Index4& index);
// A mark that also names the new files of a pack, one a line, the packed data file first, and
// once they are complete the line kPackedMark: the next handle removes the new files and, after
// that line, first copies the packed data file back, as the dead writer was doing.
inline constexpr const char* kPackedMark = "packed";
int mark_replacing(Index4& index, const std::string& files);
// Removes the mark this handle made, once the index and the records are written.
void clear_mark(Index4& index);
// Under the locks: rebuilds each index whose mark a dead writer left (reported once as r4rebuilt).
int repair_interrupted(Data4& data);
// At opening: the same when the locks are free at once; otherwise the next lock does it.
void repair_at_open(Data4& data);

// ---- pack.cpp ----
// Copies the whole of `from` into `out`; false on a failed read or write.
bool copy_file(const OsFile& from, const OsFile& out);

}  // namespace dbase
