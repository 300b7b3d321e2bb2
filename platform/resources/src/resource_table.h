// A text table of the resource stores: one file per module, "<id><TAB><text>" a line, in the
// tables directory beside the library. Lines that are blank or begin with "#" say nothing.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace resources {

class ResourceTables {
 public:
  // The text of id in module, or nothing when the module's table or the id is missing.
  std::optional<std::string> text(const std::string &module, int32_t id);

 private:
  std::map<std::string, std::map<int32_t, std::string>> loaded_;  // by module name in upper case
};

}  // namespace resources
