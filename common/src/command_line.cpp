// Windows command-line splitting and program lookup.
#include "command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "qvfs/fs.h"

namespace qv::command {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Quotes only switch blank handling and are dropped, and backslashes are plain characters, so
// "C:\My Dir\a.exe" in quotes comes out whole. next_argument follows other rules.
void read_program_name(std::string_view line, size_t &pos, std::string &name) {
  bool quoted = false;
  for (; pos < line.size(); ++pos) {
    char c = line[pos];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && is_blank(c)) {
      break;
    } else {
      name += c;
    }
  }
}

// One argument from pos, which is at a character that is not blank.
std::string next_argument(std::string_view line, size_t &pos) {
  std::string argument;
  bool quoted = false;
  while (pos < line.size()) {
    // Backslashes are counted first because their meaning depends on whether a quote follows.
    size_t backslashes = 0;
    while (pos < line.size() && line[pos] == '\\') {
      ++backslashes;
      ++pos;
    }
    if (pos < line.size() && line[pos] == '"') {
      // Before a quote, each pair gives one backslash and an odd one left over makes the quote
      // literal: three backslashes and a quote give one backslash and a quote.
      argument.append(backslashes / 2, '\\');
      if (backslashes % 2 == 1) {
        argument += '"';
      } else if (quoted && pos + 1 < line.size() && line[pos + 1] == '"') {
        // A doubled quote inside quotes gives one quote and leaves the quoted part open; pos moves
        // past both.
        argument += '"';
        ++pos;
      } else {
        quoted = !quoted;
      }
      ++pos;
      continue;
    }
    // With no quote behind them, all backslashes are kept, as in C:\dir.
    argument.append(backslashes, '\\');
    if (pos >= line.size() || (!quoted && is_blank(line[pos]))) break;
    argument += line[pos++];
  }
  return argument;
}

bool ends_with_exe(std::string_view name) {
  if (name.size() < 4) return false;
  std::string_view suffix = name.substr(name.size() - 4);
  // Setting bit 0x20 turns an upper-case letter into its lower-case form, so ".EXE" matches as
  // well.
  return suffix[0] == '.' && (suffix[1] | 0x20) == 'e' && (suffix[2] | 0x20) == 'x' && (suffix[3] | 0x20) == 'e';
}

bool is_program_file(const std::string &path) {
  struct stat info {};
  // Directories can carry execute permission too, hence the test for a regular file.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string search_path(const std::string &name) {
  const char *path = std::getenv("PATH");
  std::string_view directories = path != nullptr ? path : "";
  while (!directories.empty()) {
    size_t colon = directories.find(':');
    std::string_view directory = directories.substr(0, colon);
    directories = colon == std::string_view::npos ? std::string_view{} : directories.substr(colon + 1);
    // An empty entry would mean the current directory: not searched.
    if (directory.empty()) continue;
    std::string candidate = std::string(directory) + "/" + name;
    if (is_program_file(candidate)) return candidate;
  }
  return {};
}

}  // namespace

std::vector<std::string> split_command_line(std::string_view line) {
  std::vector<std::string> arguments;
  size_t pos = 0;
  while (pos < line.size() && is_blank(line[pos])) ++pos;
  if (pos >= line.size()) return arguments;
  std::string name;
  read_program_name(line, pos, name);
  arguments.push_back(std::move(name));
  for (;;) {
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    if (pos >= line.size()) break;
    // Always advances, since pos is at a character that is not blank. A pair of quotes alone gives
    // an empty argument, which is kept.
    arguments.push_back(next_argument(line, pos));
  }
  return arguments;
}

std::string resolve_program(std::string_view program) {
  std::string name(program);
  // A Windows name finds the native program this way: "tool.exe" is looked up as "tool", and
  // ".exe" alone finds nothing.
  if (ends_with_exe(name)) name.resize(name.size() - 4);
  if (name.empty()) return {};
  // A drive prefix makes the name a path even without a slash, so "c:tool" is converted and not
  // searched for in PATH.
  bool drive = name.size() >= 2 && name[1] == ':';
  if (!drive && name.find_first_of("\\/") == std::string::npos) return search_path(name);
  std::string native;
  if (!qvfs::to_native(name, native)) return {};
  return is_program_file(native) ? native : std::string{};
}

}  // namespace qv::command
