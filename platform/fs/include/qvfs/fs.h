// Native side of the path layer: the one place where a Windows-form path becomes a Linux path,
// plus the few console and system answers the common library asks of the platform.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace qvfs {

// ---- Paths ----

// Converts a Windows-form path (drive, UNC or plain, either separator) to the native path.
// A drive letter is dropped (only drive C exists); a UNC host must be this machine.
// Existing components are matched without regard to letter case. False when refused.
bool to_native(std::string_view windows_path, std::string& native);

// Resolves each component of a native path that is missing in its exact case to an existing
// entry whose name differs only in ASCII letter case; components that match nothing stay.
std::string resolve_case(const std::string& native);

// Whether the drive letter (either case) exists: only C does.
bool drive_exists(char letter);

// The current drive as a number from 0 (A): always 2.
int32_t current_drive();

// Whether the host name of a UNC path names this machine ("localhost", "." or its host name).
bool is_local_host(std::string_view host);

// ---- Files ----

enum class Kind { missing, file, directory };

struct FileInfo {
    Kind kind = Kind::missing;
    int64_t mtime = 0;   // last write, seconds since 1970 UTC
    uint64_t size = 0;
    bool writable = false;
};

// Kind, time and size of a native path (symbolic links followed).
FileInfo file_info(const std::string& native);

// Reads one line piece of at most size-1 bytes into buf and terminates it. CRLF and LF line
// ends are both removed; *ended (when given) tells whether the piece ended its line.
// False at the end of the file with nothing read.
bool read_line(std::FILE* stream, char* buf, size_t size, bool* ended = nullptr);

// Replaces the file's contents through a temporary file in the same directory and a rename,
// so a failure leaves the old file as it was. Returns false on any failure.
bool replace_file(const std::string& native, std::string_view contents);

// ---- Run-time directory ----

// The directory that one user's servers, clients, run-time kernel and named system objects
// share: QV_RUNTIME_DIR, else $XDG_RUNTIME_DIR/quorvane, else /tmp/quorvane-<uid>, made with
// mode 0700 when missing. Empty when it is not a directory of this user that no one else may
// enter (a symbolic link included).
std::string runtime_dir();

// The directory name inside the run-time directory, made when missing; empty when the
// run-time directory is refused or name is not a directory of this user.
std::string runtime_subdir(const std::string& name);

// ---- Directory listing ----

// Matches a name against a pattern with * and ? by the Windows rules, without regard to
// letter case: "*.*" matches every name, a pattern ending in ".*" also matches names without
// an extension, and one ending in a lone "." only names without a dot.
bool wildcard_match(std::string_view pattern, std::string_view name);

struct DirEntry {
    std::string name;
    bool is_dir = false;
    int64_t mtime = 0;
    uint64_t size = 0;
};

// All entries of a directory ("." and ".." included) whose names match the pattern, in the
// order the file system gives them. False when the directory cannot be read.
bool list_directory(const std::string& native_dir, std::string_view pattern,
                    std::vector<DirEntry>& entries);

// ---- Console and system stand-ins ----

// The console's input and output code pages. The console accepts changes unless a test has
// made it refuse them, so that programs meet a console left in an OEM code page.
int32_t console_input_cp();
int32_t console_output_cp();
bool console_set_input_cp(int32_t cp);
bool console_set_output_cp(int32_t cp);
void console_set_state(int32_t input_cp, int32_t output_cp, bool accepts_changes);

// The system's ANSI code page: 1252 unless set.
int32_t ansi_codepage();
void set_ansi_codepage(int32_t cp);

// Whether the run-time kernel module is loaded in this process: never, unless set.
bool kernel_loaded();
void set_kernel_loaded(bool loaded);

}  // namespace qvfs
