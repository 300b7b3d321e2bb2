/*
 * Finds a program directly inside an installation's Bin directory. The name is checked before any
 * path is built from it, so it can bring in no separator. A name ending in .exe is tried as given
 * first, then without the ending. An empty string stands for "not found" at each step.
 */
#include "ProgramExists.h"

#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>

#include "NormalizePath.h"

namespace launcher {
namespace {

bool ends_with_exe(const std::string &name) {
  // More than four characters are required, so that cutting the ending never leaves an empty name.
  return name.size() > 4 && ::strcasecmp(name.c_str() + name.size() - 4, ".exe") == 0;
}

// The entry called name directly in bin, whose real place must be in bin too.
std::string entry_in(const std::string &bin, const std::string &name) {
  std::string path;
  if (!NormalizePath(bin + "/" + name, path)) return {};
  std::error_code error;
  // canonical follows symbolic links, so the parent compared below is that of the final target.
  // Bin is resolved too, since it may itself be reached through a link.
  std::filesystem::path real = std::filesystem::canonical(path, error);
  std::filesystem::path real_bin = std::filesystem::canonical(bin, error);
  if (error || real.parent_path() != real_bin) return {};
  return path;
}

}  // namespace

bool is_bare_program_name(const std::string &name) {
  if (name.empty() || name.find_first_not_of('.') == std::string::npos) return false;
  for (unsigned char c : name) {
    if (!std::isalnum(c) && c != '_' && c != '-' && c != '.' && c != '~') return false;
  }
  return true;
}

std::string ProgramPath(const std::string &installation, const std::string &program) {
  if (installation.empty() || !is_bare_program_name(program)) return {};
  std::string bin;
  if (!NormalizePath(installation + "/Bin", bin)) return {};
  std::string found = entry_in(bin, program);
  if (found.empty() && ends_with_exe(program)) found = entry_in(bin, program.substr(0, program.size() - 4));
  return found;
}

}  // namespace launcher
