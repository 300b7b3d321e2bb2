/*
 * Turns a text identifier into the string shown in a caption, page title or message box. A lookup
 * hands the base string library a module name, the identifier and the built-in table. Both
 * functions rely on the constants in ids, so a new text needs a constant there and an entry in the
 * table.
 */
#include "resources/tag_editor_strings.h"

namespace tageditor {

// The table is a function-local static, built once on the first call and alive until the process
// exits. Identifiers, not texts, tell entries apart: logging_page and logging_page_with_record
// both read "Logging", and both are needed because the sheet picks one by whether a record exists.
// The return_code entry carries a %d, which CTagEditor::ReportSessionFailure replaces with the
// status.
const plrbase::OwnStrings &own_strings() {
  // The texts as the editor has always shown them, "erro code" included.
  static const plrbase::OwnStrings table = {
      {ids::apply, "&Apply"},
      {ids::ok, "&Ok"},
      {ids::close, "&Close"},
      {ids::tag_editor, "Tag Editor"},
      {ids::unsaved_changes, "There are unsaved changes.\n Do you want to save them?"},
      {ids::warning, "Warning!"},
      {ids::configstore_failed, "Fail to Load Configstore! "},
      {ids::return_code, "\n return erro code %d"},
      {ids::product_caption, "Quorvane TagEditor"},
      {ids::tag_label, "Tag:"},
      {ids::subscript_label, "Array Subscript:"},
      {ids::description_label, "Descripti&on:"},
      {ids::domain_label, "Do&main:"},
      {ids::type_label, "&Type:"},
      {ids::dimensions_label, "Arra&y Dimensions:"},
      {ids::message_length_label, "Message &Length:"},
      {ids::default_value_label, "Default &Value:"},
      {ids::persistence_group, "Persistence"},
      {ids::use_domain_label, "&Use Domain Settings"},
      {ids::save_group, "Save"},
      {ids::on_time_label, "On Tim&e"},
      {ids::on_exception_label, "On E&xception"},
      {ids::restoring_group, "When Restoring"},
      {ids::change_on_label, "&Set Change Status On"},
      {ids::change_off_label, "&Set Change Status Off"},
      {ids::general_page, "General Page"},
      {ids::xref_page, "IDS_STATIC_XREF"},
      {ids::alarms_page, "Alarms"},
      {ids::property_page, "Property Page"},
      {ids::alarm_groups_page, "Alarm Groups"},
      {ids::linear_scaling_group, "Linear Scaling"},
      {ids::raw_label, "Raw:"},
      {ids::engineering_label, "Engineering Units:"},
      {ids::high_label, "Hi&gh:"},
      {ids::low_label, "&Low:"},
      {ids::disable_tag_label, "Disable &Tag:"},
      {ids::deadbanding_group, "Deadbanding"},
      {ids::deadband_value_label, "&Value:"},
      {ids::absolute_change_label, "A&bsolute Change"},
      {ids::percent_change_label, "P&ercent Change"},
      {ids::scaling_page, "Scaling/Deadbanding"},
      {ids::log_table_label, "&Log On Table:"},
      {ids::log_on_change_label, "Log &On Change"},
      {ids::log_trigger_label, "Log On &Trigger:"},
      {ids::log_interval_group, "Log On Interval"},
      {ids::log_rate_label, "Log Rat&e:"},
      {ids::seconds_label, "&Seconds"},
      {ids::minutes_label, "&Minutes"},
      {ids::hours_label, "Ho&urs"},
      {ids::days_label, "Da&ys"},
      {ids::logging_page, "Logging"},
      {ids::io_page, "I/O"},
      {ids::error, "Error"},
      {ids::logging_page_with_record, "Logging"},
      {ids::scaling_page_with_record, "Scaling/DeadBanding"},
      {ids::sheet_caption, "Tag Editor"},
      {ids::change_bits_on, "ON"},
      {ids::change_bits_off, "OFF"},
      {ids::rename_caption, "Quorvane Tag Editor  - Tag Rename Error"},
      {ids::rename_failed, "Error attempting to rename tag.  The action could not be completed."},
  };
  return table;
}

std::string GetResString(int32_t id, const char *module) {
  CStrEx text;
  // The library receives the table's address, which stays valid because the table is static. With
  // no module given, ids::ok asks QVTagEditorRes for text 124, with "&Ok" from the table behind
  // it.
  text.QVResGetString(1, module != nullptr ? module : "QVTagEditorRes", id, 0, &own_strings());
  // Returned by value, so the caller's string does not depend on the local CStrEx.
  return text.text();
}

}  // namespace tageditor
