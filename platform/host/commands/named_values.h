// The values a tree sets on a command or status object by name, found again in any case.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "com/variant.h"

namespace plns {

class NamedValues {
 public:
  void clear() { values_.clear(); }
  void set(const std::string &name, com::Variant value);
  // The value of name, Empty when none was set.
  com::Variant get(const std::string &name) const;
  bool has(const std::string &name) const;

 private:
  std::vector<std::pair<std::string, com::Variant>> values_;
};

}  // namespace plns
