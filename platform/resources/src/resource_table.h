// A text table of the resource stores: one file per module, "<id><TAB><text>" a line, in the
// tables directory beside the library. Lines that are blank or begin with "#" say nothing. In a
// text, \n, \r, \t and \\ stand for a line feed, a carriage return, a tab and a backslash.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace resources {

// The texts of a file in the tables' format; nothing when it cannot be read.
std::optional<std::map<int32_t, std::string>> read_table_file(const std::string &native_path);

// The tables of the tables directory, each read once; callable from any thread.
class ResourceTables {
 public:
  // The text of id in module, or nothing when the module's table or the id is missing.
  std::optional<std::string> text(const std::string &module, int32_t id);

 private:
  std::mutex mutex_;
  std::map<std::string, std::map<int32_t, std::string>> loaded_;  // by module name in upper case
};

}  // namespace resources
