// Private helpers shared by the path record sources.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "path.h"

namespace qvpath {

// The parts a parse produces, checked against the record's fields before any is stored.
struct Parts {
    std::string host, device, directory, file, version;
};

// A record that frees itself.
struct RecFree {
    void operator()(PATHREC* r) const { path_free(r); }
};
using Rec = std::unique_ptr<PATHREC, RecFree>;

inline bool valid(const PATHREC* rec) { return rec != nullptr && rec->magic == PATH_MAGIC; }

// Stores text in a field of N bytes; false (field unchanged) when it does not fit.
template <size_t N>
bool put(char (&field)[N], std::string_view text) {
    if (text.size() >= N || text.find('\0') != std::string_view::npos) return false;
    std::memcpy(field, text.data(), text.size());
    field[text.size()] = '\0';
    return true;
}

template <size_t N>
bool fits(const char (&)[N], std::string_view text) {
    return text.size() < N;
}

inline bool has_wildcard(std::string_view s) {
    return s.find_first_of("*?") != std::string_view::npos;
}

// {NAME} references expanded into out; false when the result exceeds max characters.
bool expand(std::string_view text, std::string& out, size_t max);

// Parses a path text into parts; split_file false reads the whole rest as the directory.
bool parse_parts(std::string_view text, bool split_file, Parts& parts);

// The record's Windows form made native; false when it does not fit or is refused.
bool native_of(const PATHREC* rec, std::string& native);

// path_fopen for a reader that wants a file: null for a directory too, which Linux opens for
// reading where the installations' own file system refused, so that it is not read as empty.
FILE* fopen_file(const PATHREC* rec, const char* mode);

// Closes the record's scan, if any.
void close_scan(PATHREC* rec);

}  // namespace qvpath
