// Reading the help index and looking topics up in it.
#include "help/help_index.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "language.h"
#include "model/model_text.h"
#include "msg_catalogue.h"
#include "qvfs/fs.h"
#include "table/msgbox.h"
#include "help/help_topic.h"

namespace {

// Reads the fields of the index in order; every read checks that the bytes are there.
class Reader {
public:
    // The reader keeps only the pointer, so the bytes must outlive it.
    Reader(const unsigned char* data, size_t size) : data_(data), size_(size) {}

    // Each read checks the rest before it moves at_, so at_ stays at or below size_ and this
    // unsigned difference cannot wrap.
    size_t left() const { return size_ - at_; }

    bool int32(int32_t& value) {
        if (left() < 4) return false;
        // Putting the value together from single bytes makes it independent of the byte order and
        // alignment of the machine: 2A 01 00 00 gives 298. The casts come before the shifts
        // because a byte of 80 hex or more, shifted by 24 as an int, would not fit.
        const uint32_t v = uint32_t(data_[at_]) | uint32_t(data_[at_ + 1]) << 8 |
                           uint32_t(data_[at_ + 2]) << 16 | uint32_t(data_[at_ + 3]) << 24;
        value = static_cast<int32_t>(v);
        at_ += 4;
        return true;
    }
    // A zero-terminated text in a field of width bytes; false when the field has no terminator.
    bool text(size_t width, std::string& value) {
        if (left() < width) return false;
        // The search ends at the width, so a name without a terminator cannot run on into the next
        // field.
        const void* end = std::memchr(data_ + at_, '\0', width);
        if (end == nullptr) return false;
        value.assign(reinterpret_cast<const char*>(data_ + at_),
                     static_cast<const unsigned char*>(end) - (data_ + at_));
        // The place moves by the whole width and not by the length of the text; what follows the
        // terminator in the field is ignored.
        at_ += width;
        return true;
    }
    bool skip(size_t bytes) {
        if (left() < bytes) return false;
        at_ += bytes;
        return true;
    }

private:
    const unsigned char* data_;
    size_t size_;
    size_t at_ = 0;
};

// A count of entries of entry_size bytes that the rest of the file can hold.
bool count_fits(int32_t count, size_t entry_size, const Reader& in) {
    // The sign is tested first, since a negative count would turn into a huge size_t. Dividing the
    // rest avoids a product that could overflow: with 100 bytes left and entries of 42, two fit
    // and a count of 3 is refused.
    return count >= 0 && static_cast<size_t>(count) <= in.left() / entry_size;
}

// The order of the reads is the layout of the entry: 17 + 17 + 4 + 4 bytes make up
// HELP_COLUMN_ENTRY_SIZE.
bool read_column(Reader& in, HelpColumn& column) {
    return in.text(HELP_KEY_SIZE, column.key) && in.text(HELP_FILE_SIZE, column.file) &&
           in.int32(column.offset) && in.int32(column.length);
}

bool read_table(Reader& in, HelpTable& table) {
    int32_t count = 0;
    // The 18 + 4 + 4 bytes of the table entry are read before the count is checked, so the check
    // sees just the bytes from the first column entry on.
    if (!in.text(HELP_TABLE_NAME_SIZE, table.name) || !in.int32(count) || !in.skip(4) ||
        !count_fits(count, HELP_COLUMN_ENTRY_SIZE, in))
        return false;
    table.columns.resize(static_cast<size_t>(count));
    for (HelpColumn& column : table.columns)
        if (!read_column(in, column)) return false;
    return true;
}

// opened tells a missing file from one that fails while it is read; help_load stays silent on the
// first and shows an error box for the second.
bool read_file(const std::string& path, std::vector<unsigned char>& bytes, bool& opened) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    opened = file != nullptr;
    if (file == nullptr) return false;
    unsigned char block[4096];
    size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + n);
    // A read of 0 bytes means either the end or an error, and only the open stream can tell which,
    // so this comes before fclose.
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

// The entry of that name in a sorted list, by binary search.
template <typename Entry, typename Name>
const Entry* find_sorted(const std::vector<Entry>& entries, const std::string& name, Name name_of) {
    // This relies on the entries being sorted by the same help_compare.
    auto it = std::lower_bound(entries.begin(), entries.end(), name, [&](const Entry& e, const std::string& n) {
        return help_compare(name_of(e), n) < 0;
    });
    // The search yields the first entry that is not smaller, which may be just a neighbour: CUSTNO
    // among ADDR and CUSTOMER lands on CUSTOMER. The pointer leads into the vector and is good
    // only as long as the index lives.
    return it != entries.end() && help_compare(name_of(*it), name) == 0 ? &*it : nullptr;
}

// A help file name that stays inside the help directory: no separators, drive, braces or
// other path syntax, and not "." or "..".
bool plain_file_name(const std::string& name) {
    return text_is_bare_name(name.c_str(), ".") && name != "." && name != "..";
}

}  // namespace

int32_t help_compare(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // The cast is needed because toupper is undefined for negative values, which a plain char
        // above 127 can have.
        const int ca = std::toupper(static_cast<unsigned char>(a[i]));
        const int cb = std::toupper(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // With equal beginnings the length decides, so ORDER comes before ORDERS.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool help_index_parse(const unsigned char* data, size_t size, std::vector<HelpTable>& tables) {
    Reader in(data, size);
    int32_t count = 0;
    if (!in.int32(count) || !count_fits(count, HELP_TABLE_ENTRY_SIZE, in)) return false;
    // Old contents are replaced. After a failure the list may be partly filled, so a caller has to
    // discard it.
    tables.assign(static_cast<size_t>(count), HelpTable());
    for (HelpTable& table : tables)
        if (!read_table(in, table)) return false;
    return true;
}

std::string help_directory(const char* install_dir) {
    static const std::string language = [] {
        const char* installed = install_language();
        return std::string(installed != nullptr && installed[0] != '\0' ? installed : "EN");
    }();
    return qvfs::resolve_case(std::string(install_dir) + "/help/" + language);
}

HelpIndex* help_load(const char* install_dir) {
    try {
        auto index = std::make_unique<HelpIndex>();
        index->directory = help_directory(install_dir);
        std::vector<unsigned char> bytes;
        bool opened = false;
        const bool read = read_file(qvfs::resolve_case(index->directory + "/cmhelp.ndx"), bytes, opened);
        // This test must come first: read is false for a missing file too, and the next test would
        // then report a damaged index.
        if (!opened) return nullptr;
        if (!read || !help_index_parse(bytes.data(), bytes.size(), index->tables)) {
            cfg_msg_error(msg_text("badhlpndx"));
            return nullptr;
        }
        // Until here the unique_ptr frees the index on each early return and on an exception; from
        // now on the caller owns it and ends it with help_free.
        return index.release();
    } catch (const std::bad_alloc&) {
        cfg_msg_error(msg_text("nomem"));
        return nullptr;
    }
}

void help_free(HelpIndex* index) { delete index; }

std::optional<std::string> help_lookup(const HelpIndex* index, const char* table, const char* key,
                                       std::string* title, size_t title_size) {
    // Table and key are turned into std::string for the search, so neither may be null.
    const HelpTable* entry = find_sorted(index->tables, table, [](const HelpTable& t) -> const std::string& { return t.name; });
    if (entry == nullptr) return std::nullopt;
    const HelpColumn* topic = find_sorted(entry->columns, key, [](const HelpColumn& c) -> const std::string& { return c.key; });
    // The file name was read from the index file, so it is checked before it is joined to the help
    // directory.
    if (topic == nullptr || topic->length == 0 || !plain_file_name(topic->file)) return std::nullopt;
    return help_read_topic(qvfs::resolve_case(index->directory + "/" + topic->file), topic->offset,
                           topic->length, title, title_size);
}
