// The programs a launcher may start: files or directories lying directly in Bin of the
// installation directory, named by a bare name.
#pragma once

#include <string>

namespace launcher {

// Whether name is a bare program name: letters, digits, '_', '-', '.' and '~', not only dots.
bool is_bare_program_name(const std::string &name);

// The native path of program under <installation>/Bin (case ignored, ".exe" dropped when the file
// with it is missing); empty when the name is not bare, nothing of that name lies in Bin, or it
// is a symbolic link that leads out of Bin.
std::string ProgramPath(const std::string &installation, const std::string &program);

inline bool ProgramExists(const std::string &installation, const std::string &program) {
  return !ProgramPath(installation, program).empty();
}

}  // namespace launcher
