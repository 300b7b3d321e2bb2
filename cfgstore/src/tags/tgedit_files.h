// The files of a tag edit in the application directory, named by kind, and the boxes and
// texts of the tag edits.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// File kinds and their extensions.
enum : int32_t {
    TGEF_KIND_INPUT = 1,    // <program>.tei
    TGEF_KIND_MESSAGES = 2, // xxtgedit.teo
    TGEF_KIND_WORK = 3,     // <program>.tew
    TGEF_KIND_PROGRAM = 4,  // <program>.exe
};

// The name of the message file that the library and every program share.
inline constexpr const char* TGEDIT_MESSAGES_NAME = "xxtgedit";

// The path of the file of that name (at most 15 characters, lower-cased) and kind in
// directory, in Windows form; 0, or -1 when the name is too long or the path cannot be made.
int32_t tgedit_file_path(const char* directory, const char* name, int32_t kind, std::string& path);
// 1 when the file does not exist, 0 when it does; -1 (after an Error box) when its path cannot
// be made.
int32_t tgedit_file_missing(const char* directory, const char* name, int32_t kind);
// Removes the file when it exists; 0, or -1 after a box (the path under the caption of
// "e_tgefio") when it cannot be removed, or after "nomem" when its path cannot be made.
int32_t tgedit_file_remove(const char* directory, const char* name, int32_t kind);
// Opens a file of tgedit_file_path with the stdio mode; the stream or null.
std::FILE* tgedit_file_open(const std::string& path, const char* mode);
// Deletes a file of tgedit_file_path; 0 or -1.
int32_t tgedit_file_delete(const std::string& path);

// Box styles of the tag edits.
enum : int32_t {
    TGEDIT_BOX_OK = 0,
    TGEDIT_BOX_OKCANCEL = 1,
};
// Shows text under caption; 1 when the user chose Cancel, else 0.
int32_t tgedit_box(const char* text, const char* caption, int32_t style);
// OK boxes under the caption text of "Canceled" and of "Error".
int32_t tgedit_box_canceled(const char* text);
int32_t tgedit_box_error(const char* text);
// The catalogue text of key used as a format with one text, into a box under the caption of
// "Error" (the catalogue text unformatted when it does not fit).
void tgedit_box_error_with(const char* text_of_key, const char* argument);

// The catalogue text of a key of the "tgedit" domain, which is loaded at the first call.
const char* tgedit_text(const char* key);
