#include "resources/tag_editor_strings.h"

namespace tageditor {

const plrbase::OwnStrings &own_strings() {
  // The texts as the editor has always shown them, "erro code" included.
  static const plrbase::OwnStrings table = {
      {ids::apply, "&Apply"},
      {ids::ok, "&Ok"},
      {ids::close, "&Close"},
      {ids::tag_editor, "Tag Editor"},
      {ids::unsaved_changes, "There are unsaved changes.\n Do you want to save them?"},
      {ids::configstore_failed, "Fail to Load Configstore! "},
      {ids::return_code, "\n return erro code %d"},
      {ids::product_caption, "Quorvane TagEditor"},
      {ids::tag_label, "Tag:"},
      {ids::subscript_label, "Array Subscript:"},
      {ids::general_page, "General Page"},
      {ids::xref_page, "IDS_STATIC_XREF"},
      {ids::alarms_page, "Alarms"},
      {ids::property_page, "Property Page"},
      {ids::alarm_groups_page, "Alarm Groups"},
      {ids::scaling_page, "Scaling/Deadbanding"},
      {ids::logging_page, "Logging"},
      {ids::io_page, "I/O"},
      {ids::error, "Error"},
      {ids::logging_page_with_record, "Logging"},
      {ids::scaling_page_with_record, "Scaling/DeadBanding"},
      {ids::sheet_caption, "Tag Editor"},
  };
  return table;
}

std::string GetResString(int32_t id, const char *module) {
  CStrEx text;
  text.QVResGetString(1, module != nullptr ? module : "QVTagEditorRes", id, 0, &own_strings());
  return text.text();
}

}  // namespace tageditor
