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
inline constexpr int32_t warning = 173;            // "Warning!"
inline constexpr int32_t configstore_failed = 175;
inline constexpr int32_t return_code = 176;        // "\n return erro code %d"
inline constexpr int32_t product_caption = 177;    // "Quorvane TagEditor"
inline constexpr int32_t tag_label = 2000;
inline constexpr int32_t subscript_label = 2001;
inline constexpr int32_t description_label = 2002;
inline constexpr int32_t domain_label = 2003;
inline constexpr int32_t type_label = 2004;
inline constexpr int32_t dimensions_label = 2005;
inline constexpr int32_t message_length_label = 2006;
inline constexpr int32_t default_value_label = 2007;
inline constexpr int32_t persistence_group = 2008;
inline constexpr int32_t use_domain_label = 2009;
inline constexpr int32_t save_group = 2010;
inline constexpr int32_t on_time_label = 2011;
inline constexpr int32_t on_exception_label = 2012;
inline constexpr int32_t restoring_group = 2013;
inline constexpr int32_t change_on_label = 2014;
inline constexpr int32_t change_off_label = 2015;
inline constexpr int32_t general_page = 2016;
inline constexpr int32_t xref_page = 2017;
inline constexpr int32_t alarms_page = 2019;
inline constexpr int32_t property_page = 2020;
inline constexpr int32_t alarm_groups_page = 2037;
inline constexpr int32_t linear_scaling_group = 2038;
inline constexpr int32_t raw_label = 2039;
inline constexpr int32_t engineering_label = 2040;
inline constexpr int32_t high_label = 2041;
inline constexpr int32_t low_label = 2042;
inline constexpr int32_t disable_tag_label = 2043;
inline constexpr int32_t deadbanding_group = 2044;
inline constexpr int32_t deadband_value_label = 2045;
inline constexpr int32_t absolute_change_label = 2046;
inline constexpr int32_t percent_change_label = 2047;
inline constexpr int32_t scaling_page = 2048;
inline constexpr int32_t log_table_label = 2049;
inline constexpr int32_t log_on_change_label = 2050;
inline constexpr int32_t log_trigger_label = 2051;
inline constexpr int32_t log_interval_group = 2052;
inline constexpr int32_t log_rate_label = 2053;
inline constexpr int32_t seconds_label = 2054;
inline constexpr int32_t minutes_label = 2055;
inline constexpr int32_t hours_label = 2056;
inline constexpr int32_t days_label = 2057;
inline constexpr int32_t logging_page = 2058;
inline constexpr int32_t io_page = 2060;
inline constexpr int32_t error = 2101;
inline constexpr int32_t logging_page_with_record = 2105;
inline constexpr int32_t scaling_page_with_record = 2107;
inline constexpr int32_t sheet_caption = 2108;     // "Tag Editor"
inline constexpr int32_t change_bits_on = 2111;    // "ON"
inline constexpr int32_t change_bits_off = 2112;   // "OFF"
inline constexpr int32_t rename_caption = 2113;
inline constexpr int32_t rename_failed = 2114;
}  // namespace ids

// The program's own string table.
const plrbase::OwnStrings &own_strings();

// The text of id in module (nullptr: "QVTagEditorRes"); empty when there is none.
std::string GetResString(int32_t id, const char *module = nullptr);

}  // namespace tageditor
