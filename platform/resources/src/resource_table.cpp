/*
 * Finds texts by module name and id in table files kept beside the library. A lookup goes through
 * ResourceTables::text, which loads the module's file on first use and keeps it under the
 * upper-case name. The parser is also open to callers that have a path of their own, and it tells
 * them when a file cannot be read, whereas a module without a file simply has an empty table.
 */
#include "resource_table.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "com/library.h"
#include "qvfs/fs.h"

namespace resources {
namespace {

std::string upper(std::string text) {
  for (char &c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Module names are plain words; anything else would reach outside the tables directory.
bool plain_name(const std::string &module) {
  if (module.empty()) return false;
  for (char c : module) {
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letter && c != '_' && c != '-' && c != '.') return false;
  }
  // Single dots are allowed because language tables have names such as "Foo.407"; two in a row are
  // refused.
  return module.find("..") == std::string::npos;
}

// "\n", "\r", "\t" and "\\" stand for a line feed, a carriage return, a tab and a backslash, so
// that a text of several lines fits on one; any other backslash stands for itself.
std::string unescaped(const std::string &text) {
  std::string plain;
  plain.reserve(text.size());
  for (size_t at = 0; at < text.size(); ++at) {
    char c = text[at];
    // Both characters of a pair are consumed together, so two backslashes followed by n give a
    // backslash and an n, not a line feed.
    if (c == '\\' && at + 1 < text.size()) {
      switch (text[at + 1]) {
        case 'n': plain += '\n', ++at; continue;
        case 'r': plain += '\r', ++at; continue;
        case 't': plain += '\t', ++at; continue;
        case '\\': plain += '\\', ++at; continue;
        default: break;
      }
    }
    plain += c;
  }
  return plain;
}

std::string tables_directory() {
  // The address of this very function tells which loaded library holds it, so the result does not
  // depend on the working directory.
  std::string library = com::detail::library_path(reinterpret_cast<const void *>(&tables_directory));
  return library.substr(0, library.rfind('/') + 1) + "tables";
}

std::map<int32_t, std::string> read_table(const std::string &module) {
  if (!plain_name(module)) return {};
  return read_table_file(qvfs::resolve_case(tables_directory() + "/" + module + ".txt"))
      .value_or(std::map<int32_t, std::string>{});
}

}  // namespace

std::optional<std::map<int32_t, std::string>> read_table_file(const std::string &native_path) {
  std::ifstream in(native_path, std::ios::binary);
  if (!in) return std::nullopt;
  std::map<int32_t, std::string> table;
  std::string line;
  while (std::getline(in, line)) {
    // The file is opened in binary mode, so the carriage return of a CRLF line end is still there.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t tab = line.find('\t');
    if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
    errno = 0;
    char *end = nullptr;
    long id = std::strtol(line.c_str(), &end, 10);
    // The number must end exactly at the tab, so "12x" before it drops the line, as does an id
    // beyond 32 bits.
    if (end != line.c_str() + tab || errno != 0 || id < INT32_MIN || id > INT32_MAX) continue;
    // With a repeated id emplace keeps the first text.
    table.emplace(static_cast<int32_t>(id), unescaped(line.substr(tab + 1)));
  }
  return table;
}

std::optional<std::string> ResourceTables::text(const std::string &module, int32_t id) {
  std::lock_guard<std::mutex> hold(mutex_);
  std::string key = upper(module);
  auto found = loaded_.find(key);
  // An empty table is kept as well, so a missing file is not looked for again. The lock is held
  // during the read, which stops two threads from loading the same module.
  if (found == loaded_.end()) found = loaded_.emplace(key, read_table(module)).first;
  auto entry = found->second.find(id);
  if (entry == found->second.end()) return std::nullopt;
  return entry->second;
}

}  // namespace resources
