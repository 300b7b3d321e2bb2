// What the settings file can hold as the names and values of the namespace: checked before any
// change, so that a name cannot reach another key and a value cannot end its line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host::ns {

// Why an object name cannot be used (the checks that need no siblings), or nothing.
std::optional<std::string> object_name_fault(std::string_view name);
// Why a property name or value cannot be stored, or nothing.
std::optional<std::string> property_name_fault(std::string_view name);
std::optional<std::string> value_fault(std::string_view value);

}  // namespace host::ns
