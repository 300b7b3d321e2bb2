// The tag editor's sheet for a new tag, in a process of its own.
#pragma once

#include <cstdint>
#include <string>

namespace exprit {

// ITagEditor.Create's result; the failure code of the creation when the class cannot be created.
int32_t CreateTagInEditor(const std::string &qorv, const std::string &qvapp, const std::string &name,
                          const std::string &domain, const std::string &type);

}  // namespace exprit
