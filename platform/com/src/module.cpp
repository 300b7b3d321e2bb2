#include "com/module.h"

#include <dlfcn.h>

#include <cerrno>
#include <string_view>

namespace com::detail {

std::string module_name_at(const void *address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return program_invocation_short_name;
  std::string_view path = info.dli_fname;
  std::string_view name = path.substr(path.find_last_of('/') + 1);
  size_t suffix = name.find(".so");
  // The program itself has no ".so" in its name (and may have no name in the list of objects).
  if (suffix == std::string_view::npos) return program_invocation_short_name;
  name = name.substr(0, suffix);
  if (name.substr(0, 3) == "lib") name.remove_prefix(3);
  return std::string(name);
}

}  // namespace com::detail
