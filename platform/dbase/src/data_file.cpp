// Opening, creating and closing data files, and moving records between the file and the buffer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "byte_order.h"
#include "data_header.h"
#include "engine.h"
#include "report.h"

namespace dbase {
namespace {

constexpr int kChunkBytes = 65536;
// 1024 chunks of 64 KiB limit the cache of one table to about 64 MiB. Reaching the limit empties
// the whole cache in read_record.
constexpr size_t kMaxChunks = 1024;
constexpr size_t kKeptChunks = 64;  // of kChunkBytes each

// Only takes the handle out of the context's list; d4close deletes it afterwards. code4init_undo
// relies on this removal.
void forget(Code4* context, Data4* data) {
    if (context->files == nullptr) return;
    auto& open = context->files->open;
    open.erase(std::remove(open.begin(), open.end(), data), open.end());
}

// Reads and checks the header; answers 0 or the code to report.
int read_layout(Data4& data, DataLayout& layout) {
    // Two reads are needed, because the length of the whole header is known only from the fixed
    // facts at its start. A failure of the first read answers e4read, of the second e4data.
    char facts[kFileFacts];
    if (!data.file.read_at(0, facts, kFileFacts)) return e4read;
    int rc = parse_file_facts(facts, data.file.size(), layout);
    if (rc != 0) return rc;
    std::string header(static_cast<size_t>(layout.header_len), '\0');
    if (!data.file.read_at(0, header.data(), layout.header_len)) return e4data;
    return parse_descriptors(header.data(), layout);
}

// Empties layout.fields into the data file. Each field then points back at data, so the Data4 must
// stay at this address; open_data has it on the heap before this call.
void adopt_layout(Data4& data, DataLayout& layout) {
    data.version = layout.version;
    data.header_len = layout.header_len;
    data.record_len = layout.record_len;
    data.record_count = layout.record_count;
    data.production = layout.production;
    data.fields = std::move(layout.fields);
    for (Field4& field : data.fields) {
        field.data = &data;
        data.columns.push_back({field.name, field.type, field.len, field.dec, field.offset});
    }
    // Three buffers of one record: record is what callers edit, stored is the copy made at the
    // last load or write, and before is working room for the old image in d4write and for the
    // record with its end mark in d4append.
    data.record.assign(static_cast<size_t>(data.record_len), ' ');
    data.stored = data.record;
    data.before = data.record;
    // Room for the end mark that d4append adds once the keys are in: it cannot fail then.
    data.before.reserve(data.record.size() + 1);
    // Records of 100 bytes give 655 to a chunk. The lower limit of 1 keeps the divisions by
    // chunk_records from dividing by zero when a record is longer than a chunk.
    data.chunk_records = std::max(1, kChunkBytes / data.record_len);
    data.text.reserve(257);
}

bool valid_name(const std::string& name) {
    if (name.empty() || name.size() > 10) return false;
    if (!std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// Checks one column of a new file; answers 0 or the code to report.
int describe_column(const Field4Info& info, Field4& field) {
    field.name = info.name;
    // Upper case comes before the name check and before create_data looks for repeats, so "City"
    // and "CITY" count as the same column.
    std::transform(field.name.begin(), field.name.end(), field.name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (!valid_name(field.name)) return e4field_name;
    field.type = static_cast<char>(std::toupper(static_cast<unsigned char>(info.type)));
    field.len = info.len;
    field.dec = info.dec;
    switch (field.type) {
        case 'C': return field.len >= 1 && field.len <= 255 ? 0 : e4len;
        case 'N': case 'F':
            // Length 5 with 2 decimals passes; length 2 with 2 decimals answers e4len, since the
            // decimals must stay below the length.
            return field.len >= 1 && field.len <= 20 && field.dec >= 0 && field.dec < field.len ? 0 : e4len;
        // A logical column takes one byte whatever length the caller gave, while a date column
        // replaces only a length of 0, by 8.
        case 'L': field.len = 1; field.dec = 0; return 0;
        case 'D':
            if (field.len == 0) field.len = 8;
            field.dec = 0;
            return field.len >= 8 && field.len <= 255 ? 0 : e4len;
        default: return e4field_type;
    }
}

Data4* open_data(Code4* context, const char* path, bool with_index) {
    if (context->files == nullptr || path == nullptr) {
        report(context, e4parm, {"d4open"});
        return nullptr;
    }
    auto data = std::make_unique<Data4>();
    data->code = context;
    data->path = path;
    int err = data->file.open(data->path);
    // Only a missing file can fail quietly, when report_open is off; other failures to open are
    // reported in either case.
    if (err == ENOENT) {
        if (context->report_open) report(context, e4open, {path});
        return nullptr;
    }
    if (err != 0) {
        report(context, e4open, {path, std::strerror(err)});
        return nullptr;
    }
    DataLayout layout;
    int rc = read_layout(*data, layout);
    if (rc != 0) {
        report(context, rc, {path});
        return nullptr;
    }
    adopt_layout(*data, layout);
    // From here the context's list holds the only pointer and d4close is the way to free it. The
    // table is listed before its index is opened, so the failure path below can use d4close like
    // any caller.
    Data4* result = data.release();
    context->files->open.push_back(result);
    if (with_index && context->auto_open && result->production &&
        i4open(result, nullptr) == nullptr) {
        d4close(result);
        return nullptr;
    }
    return result;
}


// A new data file with its production index: both are built complete under temporary names and
// only then renamed over the old ones, so that a failure leaves a table being replaced as it was.
Data4* create_with_index(Code4* context, const char* path, std::string& image, const Tag4Info* tags) {
    image[kProductionFlagAt] = 1;
    std::string data_temp;
    if (!write_temp_file(path, image, data_temp)) {
        report(context, e4create, {path, std::strerror(errno)});
        return nullptr;
    }
    // Opened without its index: the production flag is already set in the image, but the index is
    // only built below.
    Data4* data = open_data(context, data_temp.c_str(), false);
    if (data == nullptr) {
        ::unlink(data_temp.c_str());
        return nullptr;
    }
    data->path = path;  // the index names its data file, and errors name the table
    const std::string index_path = production_path(*data);
    std::string index_temp;
    Index4* index = create_index_beside(*data, index_path, tags, index_temp);
    // The data file takes its final name last: when the index could not be built or named,
    // rename_over is not reached.
    bool named = index != nullptr && name_index(*index, index_temp, index_path) == 0;
    if (named && !rename_over(data_temp, path)) {
        report(context, e4rename, {path, std::strerror(errno)});
        named = false;
    }
    if (!named) {
        // data->path already holds the final name, so the temporary file has to be removed by
        // data_temp.
        d4close(data);
        ::unlink(data_temp.c_str());
        return nullptr;
    }
    return data;
}

Data4* create_data(Code4* context, const char* path, const Field4Info* fields, const Tag4Info* tags) {
    if (context->files == nullptr || path == nullptr || fields == nullptr) {
        report(context, e4parm, {"d4create"});
        return nullptr;
    }
    std::vector<Field4> columns;
    // The first byte of a record is its deletion mark, so counting starts at 1: columns of 10 and
    // 5 bytes make a record of 16.
    int record_len = 1;
    // The caller's array ends at the entry whose name is null.
    for (const Field4Info* info = fields; info->name != nullptr; ++info) {
        Field4 field;
        int rc = describe_column(*info, field);
        bool repeated = std::any_of(columns.begin(), columns.end(),
                                    [&](const Field4& f) { return f.name == field.name; });
        if (rc == 0 && repeated) rc = e4field_name;
        if (rc != 0) {
            report(context, rc, {path, info->name});
            return nullptr;
        }
        record_len += field.len;
        columns.push_back(std::move(field));
    }
    // No columns at all answers e4data; more than 255 columns and a record above 65535 bytes both
    // answer e4record_len.
    if (columns.empty() || columns.size() > 255 || record_len > 65535) {
        report(context, columns.empty() ? e4data : e4record_len, {path});
        return nullptr;
    }
    if (context->safety && ::access(path, F_OK) == 0) {
        report(context, e4create, {path, "exists"});
        return nullptr;
    }
    std::string image = build_header(columns);
    // A new table has no records, so the end mark directly follows the header.
    image.push_back(kFileEnd);
    if (tags == nullptr) {
        if (!write_file_atomically(path, image)) {
            report(context, e4create, {path, std::strerror(errno)});
            return nullptr;
        }
        return open_data(context, path, false);
    }
    return create_with_index(context, path, image, tags);
}

}  // namespace

Data4* d4open(Code4* context, const char* path) {
    return null_when_out_of_memory(context, [&] { return open_data(context, path, true); });
}

Data4* d4create(Code4* context, const char* path, const Field4Info* fields, const Tag4Info* tags) {
    return null_when_out_of_memory(context, [&] { return create_data(context, path, fields, tags); });
}

int d4close(Data4* data) {
    if (data == nullptr) return 0;
    // The pending record is written first, while the indexes are still open, because d4write
    // changes their keys too. Later steps run even after an error; the first nonzero result is
    // returned and the handle is gone either way.
    int rc = settle(*data);
    int unlocked = d4unlock(data);
    if (rc == 0) rc = unlocked;
    while (!data->indexes.empty()) {
        int closed = i4close(data->indexes.back().get());
        if (rc == 0) rc = closed;
    }
    forget(data->code, data);
    delete data;
    return rc;
}

const char* d4file_name(const Data4* data) { return data->path.c_str(); }

bool d4files_at_paths(const Data4* data) {
    if (!data->file.is_at(data->path)) return false;
    for (const auto& index : data->indexes) {
        if (!index->file.is_at(index->path)) return false;
    }
    return true;
}

// Without a lock the count is read from the file again on each call; -1 means that this failed.
int32_t d4reccount(Data4* data) {
    if (refresh(*data) != 0) return -1;
    return data->record_count;
}

int32_t d4recno(const Data4* data) { return data->recno; }
int d4eof(const Data4* data) { return data->eof ? 1 : 0; }
int d4bof(const Data4* data) { return data->bof ? 1 : 0; }
int d4record_width(const Data4* data) { return data->record_len; }
const char* d4record(const Data4* data) { return data->record.data(); }

// Tells whether the count and the chunks in memory may be used without reading the file again. The
// file lock or a single locked index is enough; a lock on a record alone does not count here.
bool trusted(const Data4& data) {
    if (data.file_locked) return true;
    return std::any_of(data.indexes.begin(), data.indexes.end(),
                       [](const std::unique_ptr<Index4>& index) { return index->locked; });
}

int read_count(Data4& data) {
    char count[4];
    if (!data.file.read_at(4, count, 4)) return report(data.code, e4read, {data.path.c_str()});
    int32_t records = static_cast<int32_t>(get32(count));
    // With a header of 97 bytes and records of 16, a count of 3 needs 97 + 48 = 145 bytes; a file
    // of 144 answers e4data and the old count stays. The 64-bit product cannot overflow, and a
    // count with its top bit set turns negative and is refused.
    int64_t needed = data.header_len + int64_t{records} * data.record_len;
    if (records < 0 || needed > data.file.size()) return report(data.code, e4data, {data.path.c_str()});
    data.record_count = records;
    // Another process may have written meanwhile: every chunk is read again. A few chunks keep
    // their storage, so that a table read afresh at each lock does not give it back each time.
    if (data.chunks.size() > kKeptChunks) data.chunks.clear();
    for (auto& [number, chunk] : data.chunks) chunk.loaded = 0;
    return 0;
}

int reload(Data4& data) {
    int rc = read_count(data);
    if (rc != 0) return rc;
    for (auto& index : data.indexes) {
        rc = reload_index(*index);
        if (rc != 0) return rc;
    }
    // Interrupted indexes are repaired only while a lock is held; without one they stay as
    // reload_index left them.
    return trusted(data) ? repair_interrupted(data) : 0;
}

// Under a lock the memory can be ahead of the file: d4append raises record_count at once, but the
// header is written later by flush_pending. Reading the count again in between would lose the new
// records.
int refresh(Data4& data) { return trusted(data) ? 0 : reload(data); }

namespace {

int read_uncached(Data4& data, int32_t record, char* out) {
    const int len = data.record_len;
    // Record numbers start at 1: with a header of 97 bytes and records of 16, record 3 lies at 97
    // + 2 * 16 = 129.
    if (!data.file.read_at(data.header_len + int64_t{record - 1} * len, out, len))
        return report(data.code, e4read, {data.path.c_str()});
    return 0;
}

}  // namespace

int read_record(Data4& data, int32_t record, char* out) {
    const int len = data.record_len;
    // Without a lock another process may change the record at any moment, so the cache is neither
    // read nor filled. The record number is not checked here; callers keep it between 1 and
    // record_count.
    if (!trusted(data)) return read_uncached(data, record, out);
    // With 655 records to a chunk, record 700 is in chunk 1, which starts at record 656, at place
    // 44.
    int32_t chunk_number = (record - 1) / data.chunk_records;
    int32_t first = chunk_number * data.chunk_records + 1;
    int32_t place = record - first;
    if (data.chunks.size() >= kMaxChunks && data.chunks.find(chunk_number) == data.chunks.end())
        data.chunks.clear();
    RecordChunk* cached = nullptr;
    // The cache only saves reads: when it cannot grow, the record is read on its own.
    try {
        cached = &data.chunks[chunk_number];
        // Room for a full chunk is taken even where the table ends inside it, so that
        // cache_written can later add appended records without allocating.
        if (place >= cached->loaded) cached->bytes.resize(static_cast<size_t>(data.chunk_records) * len);
    } catch (const std::bad_alloc&) {
        // The lookup may have added an entry before the resize failed. An entry without storage
        // must not stay, because cache_written copies into the chunk it finds.
        auto found = data.chunks.find(chunk_number);
        if (found != data.chunks.end() && found->second.bytes.empty()) data.chunks.erase(found);
        return read_uncached(data, record, out);
    }
    RecordChunk& chunk = *cached;
    if (place >= chunk.loaded) {
        // The last chunk is short: in a table of 700 records, the chunk that starts at 656 reads
        // 45.
        int32_t count = std::min(data.chunk_records, data.record_count - first + 1);
        if (!data.file.read_at(data.header_len + int64_t{first - 1} * len, chunk.bytes.data(),
                               int64_t{count} * len)) {
            // The failed read may have overwritten part of the storage, so the chunk is dropped.
            data.chunks.erase(chunk_number);
            return report(data.code, e4read, {data.path.c_str()});
        }
        chunk.loaded = count;
    }
    std::memcpy(out, chunk.bytes.data() + static_cast<size_t>(place) * len, static_cast<size_t>(len));
    return 0;
}

// Keeps a cached chunk in step with a record just written.
void cache_written(Data4& data, int32_t record, const char* bytes) {
    auto found = data.chunks.find((record - 1) / data.chunk_records);
    if (found == data.chunks.end()) return;
    RecordChunk& chunk = found->second;
    int32_t place = (record - 1) % data.chunk_records;
    // A place beyond the loaded part would leave unread records in between, so the chunk is left
    // alone and the next read fetches them. A place right at its end extends it: with 45 loaded,
    // record 701 has place 45 and makes it 46.
    if (place > chunk.loaded) return;
    std::memcpy(chunk.bytes.data() + static_cast<size_t>(place) * data.record_len, bytes,
                static_cast<size_t>(data.record_len));
    if (place == chunk.loaded) ++chunk.loaded;
}

// The record buffer was just written as `record`: it is the current record, as the file holds it.
void written_is_current(Data4& data, int32_t record) {
    cache_written(data, record, data.record.data());
    std::memcpy(data.stored.data(), data.record.data(), data.record.size());
    data.recno = record;
    data.eof = data.bof = false;
    data.changed = false;
    data.appending = false;
    // Set for an overwritten record too, although the count stays the same, because write_header
    // also stamps the date.
    data.header_dirty = true;
}

int load_record(Data4& data, int32_t record) {
    if (data.code->read_lock) {
        // Locked before it is read, so that the buffer holds the record as it stands under the
        // lock. Any nonzero answer, r4locked included, leaves the position unchanged.
        int rc = lock_record(data, record);
        if (rc != 0) return rc;
    }
    int rc = read_record(data, record, data.record.data());
    if (rc != 0) return rc;
    std::memcpy(data.stored.data(), data.record.data(), data.record.size());
    data.recno = record;
    data.eof = data.bof = false;
    data.changed = false;
    return 0;
}

void blank_record(const Data4& data, char* out) { std::memset(out, ' ', static_cast<size_t>(data.record_len)); }

void set_eof(Data4& data) {
    // The end is one past the last record: 11 in a table of 10. The selected tag's cursor goes to
    // 0, the value the tree uses for standing on no entry.
    data.recno = data.record_count + 1;
    blank_record(data, data.record.data());
    blank_record(data, data.stored.data());
    data.eof = true;
    data.bof = false;
    data.changed = false;
    if (data.selected != nullptr) data.selected->cursor_record = 0;
}

int write_header(Data4& data) {
    char facts[8];
    facts[0] = static_cast<char>(data.version);
    stamp_date(facts + 1);
    put32(facts + 4, static_cast<uint32_t>(data.record_count));
    if (!data.file.write_at(0, facts, sizeof facts)) return report(data.code, e4write, {data.path.c_str()});
    // Cleared only after the write succeeded, so a failed header is tried again at the next flush.
    data.header_dirty = false;
    return 0;
}

int flush_pending(Data4& data) {
    // The record count first: records it does not count yet are invisible, while index entries
    // of records beyond it would be damage.
    int rc = data.header_dirty ? write_header(data) : 0;
    for (auto& index : data.indexes) {
        int flushed = flush_index(*index);
        if (rc == 0) rc = flushed;
    }
    return rc;
}

int settle(Data4& data) {
    // A record begun by d4append_start is not written here, only by d4append, so closing the table
    // before that call drops it.
    if (!data.changed || data.appending || data.eof || data.recno < 1) return 0;
    return d4write(&data, data.recno);
}

int d4write(Data4* data, int32_t record) {
    WriteLock lock(*data);
    int rc = lock.acquire();
    if (rc != 0) return rc;
    if (record < 1 || record > data->record_count) return report(data->code, e4parm, {data->path.c_str(), "d4write"});
    // The record need not be the current one, so its old image is read here instead of taken from
    // stored.
    rc = read_record(*data, record, data->before.data());
    // The keys change before the record does, so a refused key leaves the data file untouched. A
    // positive answer does not stop the write and is passed on at the end.
    if (rc == 0) rc = change_keys(*data, record, data->before.data(), data->record.data());
    if (rc == e4unique) data->changed = false;  // refused and reported: moves go on from here
    if (rc < 0) return rc;
    if (!data->file.write_at(data->header_len + int64_t{record - 1} * data->record_len,
                             data->record.data(), data->record_len)) {
        // The same call with the two images swapped takes the key changes back.
        change_keys(*data, record, data->record.data(), data->before.data());
        return report(data->code, e4write, {data->path.c_str()});
    }
    written_is_current(*data, record);
    int released = lock.release();
    return released != 0 ? released : rc;
}

int d4update(Data4* data) { return settle(*data); }

int d4append(Data4* data) {
    WriteLock lock(*data);
    int rc = lock.acquire();
    if (rc != 0) return rc;
    const int32_t record = data->record_count + 1;
    rc = change_keys(*data, record, nullptr, data->record.data());
    // The appending flag and the buffer stay as they are, so the caller can correct the record and
    // call d4append again.
    if (rc < 0) return rc;
    // The old end mark stands here and is overwritten. With a header of 97 bytes and 3 records of
    // 16, the fourth goes to 145 and the new mark to 161, in one write of 17 bytes.
    const int64_t end = data->header_len + int64_t{data->record_count} * data->record_len;
    data->before.assign(data->record.begin(), data->record.end());
    data->before.push_back(kFileEnd);
    if (!data->file.write_at(end, data->before.data(), data->record_len + 1)) {
        change_keys(*data, record, data->record.data(), nullptr);
        const char mark = kFileEnd;
        // Cuts off whatever part of the record reached the file and puts the end mark back behind
        // the last counted record.
        if (data->file.truncate(end)) data->file.write_at(end, &mark, 1);
        data->before.pop_back();
        return report(data->code, e4write, {data->path.c_str()});
    }
    data->before.pop_back();
    data->record_count = record;
    written_is_current(*data, record);
    int released = lock.release();
    return released != 0 ? released : rc;
}

int d4append_start(Data4* data) {
    int rc = settle(*data);
    if (rc != 0) return rc;
    blank_record(*data, data->record.data());
    // recno still names the earlier record. This flag keeps settle from writing the new record's
    // bytes over that one.
    data->appending = true;
    data->changed = false;
    return 0;
}

int d4append_blank(Data4* data) {
    int rc = d4append_start(data);
    return rc != 0 ? rc : d4append(data);
}

int d4flush(Data4* data) {
    int rc = settle(*data);
    if (rc != 0) return rc;
    WriteLock lock(*data);
    rc = lock.acquire();
    if (rc != 0) return rc;
    // Written here, not only on release: a handle that holds its locks keeps its writes pending
    // until d4unlock, and a flush must not wait for that.
    data->header_dirty = true;
    rc = flush_pending(*data);
    int released = lock.release();
    return rc != 0 ? rc : released;
}

int d4deleted(const Data4* data) { return data->record[0] == '*' ? 1 : 0; }

void d4delete(Data4* data) {
    // An already marked record is not flagged as changed, which saves a needless write. The mark
    // reaches the file only when the record is written.
    if (data->record[0] == '*') return;
    data->record[0] = '*';
    data->changed = true;
}

void d4recall(Data4* data) {
    if (data->record[0] != '*') return;
    data->record[0] = ' ';
    data->changed = true;
}

void d4blank(Data4* data) {
    // Starts at byte 1, so a deleted record stays deleted, unlike in blank_record, which clears
    // the mark as well.
    std::memset(data->record.data() + 1, ' ', data->record.size() - 1);
    data->changed = true;
}

}  // namespace dbase
