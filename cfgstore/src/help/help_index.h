// The help index help/<language>/cmhelp.ndx of an installation: for each table, the help
// topics of its columns and of the table itself (key "TABLE_HELP"), each a place in a help
// text file of the same directory.
//
// The file is little-endian: a 32-bit table count, then for each table a 26-byte entry (name,
// 18 bytes, zero-terminated; a 32-bit column count; 4 reserved bytes) followed by its 42-byte
// column entries (key, 17 bytes; help file name, 17 bytes; 32-bit offset and length of the
// topic in the help file). Tables and keys are sorted by help_compare.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr size_t HELP_TABLE_NAME_SIZE = 18;
inline constexpr size_t HELP_KEY_SIZE = 17;
inline constexpr size_t HELP_FILE_SIZE = 17;
inline constexpr size_t HELP_TABLE_ENTRY_SIZE = 26;
inline constexpr size_t HELP_COLUMN_ENTRY_SIZE = 42;
inline constexpr const char* HELP_TABLE_KEY = "TABLE_HELP";

struct HelpColumn {
    std::string key;
    std::string file;
    int32_t offset = 0;
    int32_t length = 0;
};

struct HelpTable {
    std::string name;
    std::vector<HelpColumn> columns;
};

struct HelpIndex {
    std::string directory;  // the help directory, native
    std::vector<HelpTable> tables;
};

// Byte by byte after upper-casing, up to the end of the shorter text; a text that is a prefix
// of the other is smaller. Negative, 0 or positive.
int32_t help_compare(const std::string& a, const std::string& b);

// Reads the index from the bytes of the file. False when it is damaged: cut short, a count
// that is negative or larger than the rest of the file can hold, or a name without its
// terminator within its width; nothing is allocated for such a count.
bool help_index_parse(const unsigned char* data, size_t size, std::vector<HelpTable>& tables);

// The help directory <installation>/help/<language>, the language being the installed one
// ("EN" without one), fixed at the first call of the process.
std::string help_directory(const char* install_dir);

// Reads the index of the installation's help directory; null when there is none, or after an
// Error box with the text of "badhlpndx" for a damaged index ("nomem" when memory runs out).
HelpIndex* help_load(const char* install_dir);
void help_free(HelpIndex* index);

// The text of the topic of table and key (both in any case) with its title in *title (at most
// title_size - 1 characters); none when there is no such topic, its length is 0 or its help
// file cannot give it.
std::optional<std::string> help_lookup(const HelpIndex* index, const char* table, const char* key,
                                       std::string* title, size_t title_size);
