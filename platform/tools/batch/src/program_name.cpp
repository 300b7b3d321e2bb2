/*
 * Turns a typed program name into the path of an executable regular file in one given directory,
 * or into an empty string when it is refused. A directory typed before the name must be that same
 * directory and is then dropped. What remains is reduced to a bare name before the file system is
 * asked for it.
 */
#include "batch/program_name.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "qvfs/fs.h"

namespace batch {
namespace {

bool name_character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == '~';
}

std::string real(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

}  // namespace

std::string bare_program_name(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos) return {};
    for (char c : name) {
        if (!name_character(c)) return {};
    }
    std::string bare(name);
    if (bare.size() > 4) {
        std::string ending = bare.substr(bare.size() - 4);
        // Setting bit 0x20 lower-cases letters and leaves the dot alone, so "Tool.EXE" ends up as
        // "Tool".
        for (char& c : ending) c = static_cast<char>(c | 0x20);
        if (ending == ".exe") bare.resize(bare.size() - 4);
    }
    return bare;
}

std::string program_in(const std::string& dir, std::string_view name, bool with_directory) {
    std::string_view base = name;
    size_t separator = name.find_last_of("/\\");
    if (separator != std::string_view::npos) {
        if (!with_directory) return {};
        std::string native_dir;
        if (!qvfs::to_native(name.substr(0, separator + 1), native_dir)) return {};
        std::string own = real(dir);
        // Both sides go through realpath so that links and different spellings compare equal. The
        // empty check is needed because two failed lookups would otherwise match.
        if (own.empty() || real(qvfs::resolve_case(native_dir)) != own) return {};
        base = name.substr(separator + 1);
    }
    std::string bare = bare_program_name(base);
    if (bare.empty()) return {};
    std::string path = qvfs::resolve_case(dir + "/" + bare);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || ::access(path.c_str(), X_OK) != 0) return {};
    return path;
}

}  // namespace batch
