// The files of a tag edit in the application directory, named by kind.
#pragma once

#include <cstdint>
#include <string>

// File kinds and their extensions.
enum : int32_t {
    TGEF_KIND_INPUT = 1,    // <program>.tei
    TGEF_KIND_MESSAGES = 2, // xxtgedit.teo
    TGEF_KIND_WORK = 3,     // <program>.tew
    TGEF_KIND_PROGRAM = 4,  // <program>.exe
};

// The path of the file of that name (at most 15 characters, lower-cased) and kind in
// directory, in Windows form; 0, or -1 when the name is too long or the path cannot be made.
int32_t tgedit_file_path(const char* directory, const char* name, int32_t kind, std::string& path);
// 1 when the file does not exist, 0 when it does; -1 (after an Error box) when its path cannot
// be made.
int32_t tgedit_file_missing(const char* directory, const char* name, int32_t kind);

