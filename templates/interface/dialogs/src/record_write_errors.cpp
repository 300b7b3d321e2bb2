// What a generated record's write does when the configuration database server refuses it: a tag
// that exists with another definition is put to the user, whose answer the write is made again
// with; any other refusal is shown with the table, field and value it names.
#include <string>

#include "com/basic.h"
#include "com/prompt.h"
#include "dialogs/frmTagAttributes.h"
#include "templatelib/library_text.h"
#include "model/AOObjectServer.h"

namespace templatelib {
namespace {

// The server's error for a tag of the record that exists with another definition.
constexpr int32_t tag_differs = 535;

constexpr int32_t retry_write = 2;
constexpr int32_t give_up_write = 4;

// The value of the item of that name, in any case, in a name/value array; "" when absent.
std::string item_value(qv::IStringProcessing &strings, const com::Variant &pairs, const std::string &name) {
  const com::Array &items = pairs.array();
  for (int32_t k = 1; k <= items.ubound(2); ++k) {
    if (com::StrComp(strings.ToText(items.get({1, k})), name, com::Compare::text) == 0) {
      return strings.ToText(items.get({2, k}));
    }
  }
  return "";
}

// Writes element i of the settings: through it when it refers to the caller's variable.
void write_setting(com::Variant &settings, int32_t i, int32_t value) {
  com::Variant element = settings.array().get({i});
  if (element.is_ref()) {
    element.assign(com::Variant(value));
  } else {
    settings.array().set({i}, com::Variant(value));
  }
}

}  // namespace

int32_t AOObjectServer::HandleRecordWriteError(int32_t Number, const std::string &Description,
                                               const std::string &Source, const std::string & /*Context*/,
                                               com::Variant &TagSettings) {
  if (Number == tag_differs) {
    if (com::UCase(Source).find("FLDVALUE=") == std::string::npos) return give_up_write;
    const com::Variant pairs = Strings->ItemsToArray(Source);
    const std::string tag_name = item_value(*Strings, pairs, "FldValue");
    // The server sends the difference's "=" as tabs, so that they stand inside one item.
    const std::string difference = Strings->ReplaceAll(item_value(*Strings, pairs, "TagDiff"), "\t", "=");
    TagAttributesDialog &dialog = TagDialog != nullptr ? *TagDialog : tag_attributes_form();
    dialog.SetTagDefinition(tag_name, difference);
    dialog.ShowModal();
    const int32_t button = com::CLng(dialog.get_ButtonPushed());
    if (button == tag_button_cancel) return give_up_write;
    if (button != tag_button_keep && button != tag_button_change) return 0;
    const int32_t rules = com::CLng(dialog.get_AttributeModRules());
    write_setting(TagSettings, 0, button);
    write_setting(TagSettings, 1, rules);
    if (dialog.get_ApplyToAll()) {
      // Only for this operation: TagSettingsSetByClient stays, so the outermost end resets them.
      TagEdit = button;
      AttributeModFlags = rules;
    }
    return retry_write;
  }

  std::string message, field, value, table;
  ParseErrorDetailText(Source, message, field, value, table);
  std::string text = Description;
  if (!message.empty()) text += "\r\n" + message;
  if (!table.empty()) text += "\r\n\r\nTable: " + table;
  if (!field.empty()) text += "\r\nField: " + field + "\r\nValue: " + value;
  com::prompt::msgbox(text, com::prompt::ok_only | com::prompt::icon_critical, library_module);
  return give_up_write;
}

void AOObjectServer::ParseErrorDetailText(const std::string &Text, std::string &Msg, std::string &ValFldName,
                                          std::string &ValFldValue, std::string &ValTableName) {
  const size_t separator = Text.find("||");
  // An empty text has no items: it reads as one of a single character does.
  const std::string items = separator != std::string::npos ? Text.substr(separator + 2)
                            : Text.empty()                 ? ""
                                                           : Text.substr(1);
  const com::Variant pairs = Strings->ItemsToArray(items);
  Msg = item_value(*Strings, pairs, "Msg");
  ValFldName = item_value(*Strings, pairs, "ValFldName");
  ValFldValue = item_value(*Strings, pairs, "ValFldValue");
  ValTableName = item_value(*Strings, pairs, "ValTableName");
}

}  // namespace templatelib
