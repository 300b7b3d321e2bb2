// Building cmhelp.ndx from the help files of a help directory.
#include "help_index_writer.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "qvfs/fs.h"

namespace {

// Writes the lowest byte first whatever the host's byte order: 258 becomes 02 01 00 00. The shift
// is done on the unsigned value, so negative numbers keep their bit pattern.
void put_int32(std::string& out, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Fills exactly width bytes, padded with NULs, and keeps at least one NUL at the end. The width
// must not be 0, as width - 1 would wrap around.
void put_text(std::string& out, const std::string& text, size_t width) {
    std::string field = text.substr(0, width - 1);
    field.resize(width, '\0');
    out += field;
}

// Strictly less, so that a name passing here is never cut by put_text.
bool fits(const std::string& text, size_t width) { return text.size() < width; }

HelpTable& table_named(std::vector<HelpTable>& tables, const std::string& name) {
    for (HelpTable& table : tables)
        if (help_compare(table.name, name) == 0) return table;
    // Adding can move the tables, so a reference returned earlier must not be used after this.
    tables.push_back(HelpTable{name, {}});
    return tables.back();
}

// The topics of one file's bytes.
bool topics_of_file(const std::string& file, const std::string& bytes, std::vector<HelpTable>& tables,
                    std::string* error) {
    // The topic whose text is still being read; null until the first title line, so text before
    // that belongs to no topic.
    HelpColumn* open = nullptr;
    size_t text_start = 0;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        end = end == std::string::npos ? bytes.size() : end + 1;
        // Looked at only at the start of a line; an @ further along is plain text.
        if (bytes[at] == '@') {
            // Must happen before the next push_back, which may move the columns and leave this
            // pointer dangling.
            if (open != nullptr) open->length = static_cast<int32_t>(at - text_start);
            const std::string line = bytes.substr(at + 1, end - at - 1);
            const size_t first = line.find(',');
            // Only the first two commas separate, so the title may contain commas itself.
            const size_t second = first == std::string::npos ? first : line.find(',', first + 1);
            if (second == std::string::npos) {
                *error = file + ": a title line needs a table, a key and a title: " + line;
                return false;
            }
            const std::string table = line.substr(0, first);
            const std::string key = line.substr(first + 1, second - first - 1);
            if (!fits(table, HELP_TABLE_NAME_SIZE) || !fits(key, HELP_KEY_SIZE) || table.empty() || key.empty()) {
                *error = file + ": table or key name empty or too long: " + line;
                return false;
            }
            HelpTable& entry = table_named(tables, table);
            // The offset points at the @ and the length counts only the text after the title line.
            // For "@T,K,Title" and "abc", each with a newline, the offset is 0 and the length 4.
            entry.columns.push_back(HelpColumn{key, file, static_cast<int32_t>(at), 0});
            open = &entry.columns.back();
            text_start = end;
        }
        at = end;
    }
    // No title line follows the last topic, so it runs to the end of the file.
    if (open != nullptr) open->length = static_cast<int32_t>(bytes.size() - text_start);
    return true;
}

}  // namespace

// Takes the tables by value, so sorting leaves the caller's order alone. Both levels are sorted
// with help_compare, the comparison that also decides which names share a table.
std::string help_index_bytes(std::vector<HelpTable> tables) {
    const auto by_name = [](const HelpTable& a, const HelpTable& b) { return help_compare(a.name, b.name) < 0; };
    const auto by_key = [](const HelpColumn& a, const HelpColumn& b) { return help_compare(a.key, b.key) < 0; };
    std::sort(tables.begin(), tables.end(), by_name);
    std::string out;
    put_int32(out, static_cast<int32_t>(tables.size()));
    for (HelpTable& table : tables) {
        std::sort(table.columns.begin(), table.columns.end(), by_key);
        put_text(out, table.name, HELP_TABLE_NAME_SIZE);
        put_int32(out, static_cast<int32_t>(table.columns.size()));
        put_int32(out, 0);  // reserved
        for (const HelpColumn& column : table.columns) {
            put_text(out, column.key, HELP_KEY_SIZE);
            put_text(out, column.file, HELP_FILE_SIZE);
            put_int32(out, column.offset);
            put_int32(out, column.length);
        }
    }
    return out;
}

// Adds to tables rather than replacing them. On failure it stops at once, and topics taken up
// before the error stay in tables.
bool help_topics_of_directory(const std::string& directory, std::vector<HelpTable>& tables,
                              std::string* error) {
    std::vector<qvfs::DirEntry> entries;
    if (!qvfs::list_directory(directory, "*.hlp", entries)) {
        *error = directory + ": cannot be read";
        return false;
    }
    // Makes the order of files independent of the directory listing. When two files spell a
    // table's name differently but help_compare finds them equal, the earlier file's spelling is
    // kept.
    std::sort(entries.begin(), entries.end(),
              [](const qvfs::DirEntry& a, const qvfs::DirEntry& b) { return a.name < b.name; });
    for (const qvfs::DirEntry& entry : entries) {
        if (entry.is_dir) continue;
        if (!fits(entry.name, HELP_FILE_SIZE)) {
            *error = entry.name + ": the file name is too long for the index";
            return false;
        }
        std::ifstream in(directory + "/" + entry.name, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!topics_of_file(entry.name, bytes, tables, error)) return false;
    }
    return true;
}
