// The programs that tabrun and the batch runner start: only files of their own directory,
// named by a bare name (letters, digits, _ - . ~, no ".."), a ".exe" ending dropped and the
// letter case ignored, so that a name taken from a command line never reaches another directory.
#pragma once

#include <string>
#include <string_view>

namespace batch {

// The bare name as it names a program: ".exe" (any case) dropped; empty when it is not a bare
// name of those characters.
std::string bare_program_name(std::string_view name);

// The native path of the program in dir; empty when there is no such program file. With
// with_directory a name may carry a directory (Windows or native form), which must then be dir.
std::string program_in(const std::string& dir, std::string_view name, bool with_directory);

}  // namespace batch
