// Where a record path's text leaves its application directory (the rule in record_path.h).
#pragma once

#include <string_view>
#include <vector>

namespace objects {

struct PathSplit {
  std::string_view application;         // as written
  std::vector<std::string_view> rest;   // task, domain and levels, still escaped
};

PathSplit split_path(std::string_view text);

}  // namespace objects
