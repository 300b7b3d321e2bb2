// The settings of a template variable's data source and prompt presentation, and their text
// forms, which the instance database and export files keep:
//
//   DS1;Kind=2;FileName=tags.csv;FieldNumber=2
//
// a tag naming the kind of settings, then ";Name=Value" for each member whose value differs
// from a new object's, in the members' order. In names and values "%", ";", "=" and bytes below
// 0x20 are written "%" and two upper-case hex digits; numbers are decimal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace objects {

// Data-source kinds.
enum DataSourceKind : int32_t {
  ds_entered = 0,
  ds_series = 1,
  ds_text_file = 2,
  ds_spreadsheet = 3,
  ds_query = 4,
  ds_constant = 5,
  ds_function = 6,
};

struct ReplicationSettings {
  int32_t kind = ds_entered;  // any value is kept
  int16_t static_flag = 0;
  std::string prefix, from_value, to_value, step_value, suffix;
  std::string prompt_for_file, file_name, use_same_file_as;  // file_name: also a query's connection string
  int32_t field_number = 0, begin_line = 0;
  std::string delimiter;
  std::string range, column;  // also a query's statement or table, and its field
  int32_t scope = 0;
  std::string constant_value;
  std::string function_name;
  int16_t function_num_parameters = 0;
  std::string function_parameters, function_script_type;

  bool operator==(const ReplicationSettings &) const = default;

  std::string text() const;
  // The settings a text form describes; nothing when it does not read. "" gives the defaults;
  // names it does not know are passed over.
  static std::optional<ReplicationSettings> from_text(std::string_view text);
};

struct PresentationSettings {
  int32_t kind = 0;
  std::string prompt_text, list_text;
  std::string list_separator = ",";
  std::string value;

  bool operator==(const PresentationSettings &) const = default;

  std::string text() const;
  static std::optional<PresentationSettings> from_text(std::string_view text);
};

}  // namespace objects
