/*
 * Builds one run's settings by laying the command line over the environment and the environment
 * over the defaults. Both directories are then made absolute and written back to the process's
 * environment, so both places hold the same values. Whatever fails on the way, the reason is
 * printed first and the usage after it.
 */
#include "mkrxl_options.h"

#include <cctype>
#include <cstdlib>
#include <memory>

#include "mkrxl_messages.h"
#include "path.h"

namespace mkrxl {
namespace {

// Directory texts longer than this are cut, as the fixed buffers of the settings hold no more.
constexpr size_t kDirectoryLimit = 512;

using PathPtr = std::unique_ptr<PATHREC, decltype(&path_free)>;

// False for an unknown letter or a text without a dash and a letter; the letter's case does not
// matter, and a value follows it directly, as in -Nshared.
bool parse_argument(const std::string& argument, Options& options) {
  if (argument.size() < 2 || argument[0] != '-') return false;
  const std::string value = argument.substr(2);
  switch (std::toupper(static_cast<unsigned char>(argument[1]))) {
    case 'A': options.application_dir = value.substr(0, kDirectoryLimit); return true;
    case 'P': options.installation_dir = value.substr(0, kDirectoryLimit); return true;
    case 'C': options.compile = true; return true;
    case 'N': {
      std::string name = value;
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // A bare -N stores an empty name, which is still a selection and not the same as none.
      options.domain = name;
      return true;
    }
    case 'O': options.generator_option = true; return true;
    case 'S': options.run_generator = false; return true;
    // A bare -V means level 1, -V3 level 3; a value that is no number gives 0.
    case 'V': options.verbose = value.empty() ? 1 : std::atoi(value.c_str()); return true;
    default: return false;
  }
}

// The directory taken relative to the working directory, in Windows form; false without memory
// or when the result does not fit.
bool make_absolute(std::string& directory) {
  PathPtr base(path_cwd(nullptr), &path_free);
  PathPtr given(path_set_dir(nullptr, directory.c_str()), &path_free);
  // The given directory is merged onto the working directory, so the result lands in base.
  if (!base || !given || path_merge(base.get(), given.get()) == nullptr) return false;
  char text[kDirectoryLimit + 1];
  if (path_to_string(base.get(), text, sizeof text) == nullptr) return false;
  directory = text;
  return true;
}

void print_usage() {
  static const char* const kUsage[] = {"MKRXLPP",  "MKRXLPP1", "MKRXLPP2", "MKRXLPP3", "MKRXLPP4",
                                       "MKRXLPP5", "MKRXLPP6", "MKRXLPP7", "MKRXLPP8"};
  for (const char* key : kUsage) print_line(message(key));
}

bool scan(int argc, const char* const* argv, Options& options) {
  options = Options{};
  // Read before the arguments, so that -P and -A win over the variables.
  if (const char* qorv = std::getenv("QORV")) options.installation_dir = std::string(qorv).substr(0, kDirectoryLimit);
  if (const char* qvapp = std::getenv("QVAPP")) options.application_dir = std::string(qvapp).substr(0, kDirectoryLimit);
  for (int i = 1; i < argc; ++i) {
    if (!parse_argument(argv[i], options)) {
      print_line(message("INVALARG", "s", argv[i]));
      return false;
    }
  }
  if (!make_absolute(options.application_dir) || !make_absolute(options.installation_dir)) {
    print_line(message("NOMEMORY"));
    return false;
  }
  // The 1 overwrites values already set, so the variables hold the absolute forms from here on.
  if (setenv("QVAPP", options.application_dir.c_str(), 1) != 0 ||
      setenv("QORV", options.installation_dir.c_str(), 1) != 0) {
    print_line(message("ENVFULL"));
    return false;
  }
  return true;
}

}  // namespace

bool read_options(int argc, const char* const* argv, Options& options) {
  if (scan(argc, argv, options)) return true;
  print_usage();
  return false;
}

}  // namespace mkrxl
