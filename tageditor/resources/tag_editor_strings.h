// The tag editor's texts: looked up by identifier through the base string library, in the
// resource module "QVTagEditorRes" unless another is named, with the program's own string table
// behind the resource tables.
#pragma once

#include <cstdint>
#include <string>

#include "resources/plrbase.h"

namespace tageditor {

// String identifiers of the texts the editor shows.
namespace ids {
inline constexpr int32_t apply = 123;              // "&Apply"
inline constexpr int32_t ok = 124;                 // "&Ok"
inline constexpr int32_t close = 125;              // "&Close"
inline constexpr int32_t tag_editor = 130;         // "Tag Editor"
inline constexpr int32_t unsaved_changes = 172;
inline constexpr int32_t configstore_failed = 175;
inline constexpr int32_t return_code = 176;        // "\n return erro code %d"
inline constexpr int32_t product_caption = 177;    // "Quorvane TagEditor"
inline constexpr int32_t tag_label = 2000;
inline constexpr int32_t subscript_label = 2001;
inline constexpr int32_t general_page = 2016;
inline constexpr int32_t xref_page = 2017;
inline constexpr int32_t alarms_page = 2019;
inline constexpr int32_t property_page = 2020;
inline constexpr int32_t alarm_groups_page = 2037;
inline constexpr int32_t scaling_page = 2048;
inline constexpr int32_t logging_page = 2058;
inline constexpr int32_t io_page = 2060;
inline constexpr int32_t error = 2101;
inline constexpr int32_t logging_page_with_record = 2105;
inline constexpr int32_t scaling_page_with_record = 2107;
inline constexpr int32_t sheet_caption = 2108;     // "Tag Editor"
}  // namespace ids

// The program's own string table.
const plrbase::OwnStrings &own_strings();

// The text of id in module (nullptr: "QVTagEditorRes"); empty when there is none.
std::string GetResString(int32_t id, const char *module = nullptr);

}  // namespace tageditor
