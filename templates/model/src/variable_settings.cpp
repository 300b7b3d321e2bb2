// The two settings objects of a template variable as its property list and back: the keys of
// each data-source kind (and, for an entered value, of each presentation kind), in the order the
// list shows them, and the members they stand for.
#include <functional>
#include <span>
#include <type_traits>
#include <string>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "model/AOTVariable.h"

namespace templatelib {
namespace {

using DataSource = qv::ITemplateReplication;

// One key of a data-source kind and the member of the data source it stands for, as text.
struct Setting {
  // The name shown in the property list. It need not match the member's name: in the fourth table
  // row "ConnectionString" reads and writes FileName.
  const char *key;
  std::function<std::string(DataSource &)> read;
  std::function<void(DataSource &, const std::string &)> write;
};

// Builds both directions from one getter and setter pair. The member pointers are template
// arguments, so the lambdas capture nothing and a Setting can be copied freely into several rows.
template <class T, T (DataSource::*get)(), void (DataSource::*put)(T)>
Setting number_setting(const char *key) {
  return {key, [](DataSource &source) { return std::to_string((source.*get)()); },
          [](DataSource &source, const std::string &text) {
            // T is the setter's own argument type: a 16-bit member goes through CInt, the 32-bit
            // ones through CLng. The conversion runs before the setter, so if it raises, the
            // member keeps its old number.
            if constexpr (std::is_same_v<T, int16_t>) {
              (source.*put)(com::CInt(com::Variant(text)));
            } else {
              (source.*put)(com::CLng(com::Variant(text)));
            }
          }};
}

template <std::string (DataSource::*get)(), void (DataSource::*put)(const std::string &)>
Setting text_setting(const char *key) {
  return {key, [](DataSource &source) { return (source.*get)(); },
          [](DataSource &source, const std::string &text) { (source.*put)(text); }};
}

// This and the next three settings are copied into the rows of settings_of when that function
// first runs. They have to be constructed by then, so settings_of must not be called from another
// file's static initialisation.
const Setting static_flag = number_setting<int16_t, &DataSource::get_Static, &DataSource::put_Static>("Static");
const Setting prompt_for_file =
    text_setting<&DataSource::get_PromptForFile, &DataSource::put_PromptForFile>("PromptForFile");
const Setting file_name = text_setting<&DataSource::get_FileName, &DataSource::put_FileName>("FileName");
const Setting use_same_file_as =
    text_setting<&DataSource::get_UseSameFileAs, &DataSource::put_UseSameFileAs>("UseSameFileAs");

// The keys of a data-source kind from 1 to 6 in the list's order; values are read and written in
// the same order, Static last, except for a constant, whose Static comes first.
const std::vector<Setting> &settings_of(int32_t kind) {
  // Row i belongs to kind i + 1, so rows cannot be reordered. Static has to stay first in each
  // row, because value_order takes element 0 for it. Some members serve several kinds under
  // different keys: Range is "Range" in the third row and "QueryOrTable" in the fourth.
  static const std::vector<std::vector<Setting>> kinds{
      {static_flag, text_setting<&DataSource::get_Prefix, &DataSource::put_Prefix>("Prefix"),
       text_setting<&DataSource::get_FromValue, &DataSource::put_FromValue>("From"),
       text_setting<&DataSource::get_ToValue, &DataSource::put_ToValue>("To"),
       text_setting<&DataSource::get_StepValue, &DataSource::put_StepValue>("Step"),
       text_setting<&DataSource::get_Suffix, &DataSource::put_Suffix>("Suffix")},
      {static_flag, prompt_for_file, file_name, use_same_file_as,
       number_setting<int32_t, &DataSource::get_FieldNumber, &DataSource::put_FieldNumber>("FieldNumber"),
       number_setting<int32_t, &DataSource::get_BeginLine, &DataSource::put_BeginLine>("BeginLine"),
       text_setting<&DataSource::get_Delimiter, &DataSource::put_Delimiter>("Delimiter")},
      {static_flag, prompt_for_file, file_name, use_same_file_as,
       text_setting<&DataSource::get_Range, &DataSource::put_Range>("Range"),
       text_setting<&DataSource::get_Column, &DataSource::put_Column>("Column")},
      {static_flag, text_setting<&DataSource::get_FileName, &DataSource::put_FileName>("ConnectionString"),
       text_setting<&DataSource::get_Range, &DataSource::put_Range>("QueryOrTable"),
       text_setting<&DataSource::get_Column, &DataSource::put_Column>("FieldName")},
      {static_flag, number_setting<int32_t, &DataSource::get_Scope, &DataSource::put_Scope>("Scope")},
      {static_flag, text_setting<&DataSource::get_FunctionName, &DataSource::put_FunctionName>("FunctionName"),
       number_setting<int16_t, &DataSource::get_FunctionNumParameters, &DataSource::put_FunctionNumParameters>(
           "FunctionNumParameters"),
       text_setting<&DataSource::get_FunctionParameters, &DataSource::put_FunctionParameters>("FunctionParameters"),
       text_setting<&DataSource::get_FunctionScriptType, &DataSource::put_FunctionScriptType>(
           "FunctionScriptType")},
  };
  // There is no range check here: kind 0 would turn into a huge index. Callers test
  // known_data_source first.
  return kinds[static_cast<size_t>(kind - 1)];
}

bool known_data_source(int32_t kind) { return kind >= 1 && kind <= 6; }

// The settings in the order their values are taken: Static last but for a constant.
std::vector<const Setting *> value_order(int32_t kind) {
  // The returned pointers point into the static table, which is never changed after it is built,
  // so they stay valid after this call.
  const std::vector<Setting> &settings = settings_of(kind);
  std::vector<const Setting *> order;
  // Starts at 1 to leave Static out; it is then put at one end. The fifth row, for example, holds
  // Static and Scope: for a constant the order is Static, Scope, otherwise it would be Scope,
  // Static.
  for (size_t i = 1; i < settings.size(); ++i) order.push_back(&settings[i]);
  if (kind == constant_data_source) {
    order.insert(order.begin(), &settings[0]);
  } else {
    order.push_back(&settings[0]);
  }
  return order;
}

// Presentation kinds of an entered value.
constexpr int32_t typed_value = 0;
constexpr int32_t two_states = 3;
// These kinds show ListText as one "List" property. Kind 3 keeps its two labels in the same
// ListText but shows them separately.
bool list_presentation(int32_t kind) { return kind == 1 || kind == 2 || kind == 4; }

// An empty result means an unknown presentation kind, which SettingsToProperties takes as the sign
// to leave the property list alone.
std::vector<std::string> presentation_keys(int32_t kind) {
  if (kind == typed_value) return {"Static", "Prompt"};
  if (kind == two_states) return {"Static", "Prompt", "LowStateLabel", "HighStateLabel"};
  if (list_presentation(kind)) return {"Static", "Prompt", "List"};
  return {};
}

}  // namespace

// Brings the property list to exactly the wanted names as far as Add succeeds. A property that is
// already there keeps its value and its place; missing ones are added with an empty value, so
// switching between kinds that share keys does not lose those properties.
void AOTVariable::SyncPropertyNames(const std::vector<std::string> &names) {
  // The bounds run from 0 to the number of names, and the names go in from 1. Two names fill
  // elements 1 and 2 and leave element 0 unset.
  com::Array list(com::VarType::Variant, {{0, static_cast<int32_t>(names.size())}});
  for (size_t i = 0; i < names.size(); ++i) list.set({static_cast<int32_t>(i + 1)}, com::Variant(names[i]));
  com::Variant wanted(list);
  // Names are collected first and removed afterwards, since each Remove moves the later properties
  // down one position and the loop above would skip some.
  std::vector<std::string> unwanted;
  for (int32_t position = 1; position <= properties_->get_Count(); ++position) {
    std::string name = properties_->get_Item(com::Variant(position))->get_Name();
    if (!strings_->ArrayContains(wanted, name)) unwanted.push_back(name);
  }
  for (const std::string &name : unwanted) properties_->Remove(com::Variant(name));
  for (const std::string &name : names) {
    // The lookup serves as the test for presence: get_Item raises an error for an unknown name,
    // and the handler adds it. An error from Add is dropped and the loop goes on with the next
    // name.
    try {
      properties_->get_Item(com::Variant(name));
    } catch (const com::Error &) {
      try {
        properties_->Add(name, "");
      } catch (const com::Error &) {
      }
    }
  }
}

// Kind 0 is an entered value, whose keys depend on the presentation; kinds 1 to 6 take theirs from
// settings_of. In both cases SyncPropertyNames runs before the first set, because set looks the
// property up by name and needs it to exist.
void AOTVariable::SettingsToProperties() {
  auto set = [&](const char *key, const std::string &value) {
    properties_->get_Item(com::Variant(key))->put_Value(value);
  };
  int32_t kind = data_source_->get_Kind();
  if (kind == 0) {
    int32_t presentation = presentation_->get_Kind();
    std::vector<std::string> keys = presentation_keys(presentation);
    if (keys.empty()) return;
    SyncPropertyNames(keys);
    set("Prompt", presentation_->get_PromptText());
    // The list is shown with commas whatever separator the presentation uses: with ";" the text
    // "a;b" appears as "a,b". PropertiesToSettings turns it back.
    if (list_presentation(presentation)) {
      set("List", strings_->ReplaceAll(presentation_->get_ListText(), presentation_->get_ListSeparator(), ","));
    }
    set("Static", static_flag.read(*data_source_));
    if (presentation == two_states) {
      // The parts are read from index 1: "Off;On" with separator ";" gives "Off" at 1 and "On" at
      // 2. With fewer parts, the label without a part keeps the value its property had.
      com::Variant parts = strings_->Split(presentation_->get_ListText(), com::Variant(presentation_->get_ListSeparator()));
      int32_t last = parts.array().ubound();
      if (last >= 1) set("LowStateLabel", com::CStr(parts.array().get({1})));
      if (last >= 2) set("HighStateLabel", com::CStr(parts.array().get({2})));
    }
    return;
  }
  if (!known_data_source(kind)) return;
  std::vector<std::string> keys;
  for (const Setting &setting : settings_of(kind)) keys.emplace_back(setting.key);
  SyncPropertyNames(keys);
  for (const Setting *setting : value_order(kind)) set(setting->key, setting->read(*data_source_));
  // A constant's value has no key in the list, so it is kept in stored_value_, from which
  // PropertiesToSettings writes it back.
  if (kind == constant_data_source) stored_value_ = data_source_->get_ConstantValue();
}

// The reverse of SettingsToProperties. It does not adjust the list first, so the list must already
// hold the keys of the current kind; a missing one raises an error, and settings written before it
// stay written.
void AOTVariable::PropertiesToSettings() {
  auto value = [&](const char *key) { return properties_->get_Item(com::Variant(key))->get_Value(); };
  int32_t kind = data_source_->get_Kind();
  if (kind == 0) {
    int32_t presentation = presentation_->get_Kind();
    if (presentation == typed_value || presentation == two_states) {
      presentation_->put_PromptText(value("Prompt"));
      static_flag.write(*data_source_, value("Static"));
      if (presentation == two_states) {
        std::string separator = presentation_->get_ListSeparator();
        // Joins the labels as SettingsToProperties splits them: "Off" and "On" with separator ";"
        // become "Off;On". An empty label still leaves its separator in the text.
        presentation_->put_ListText(value("LowStateLabel") + separator + value("HighStateLabel"));
      }
    } else if (list_presentation(presentation)) {
      static_flag.write(*data_source_, value("Static"));
      presentation_->put_PromptText(value("Prompt"));
      std::string separator = presentation_->get_ListSeparator();
      presentation_->put_ListText(strings_->ReplaceAll(value("List"), ",", separator));
    }
    return;
  }
  if (!known_data_source(kind)) return;
  for (const Setting *setting : value_order(kind)) setting->write(*data_source_, value(setting->key));
  if (kind == constant_data_source) data_source_->put_ConstantValue(stored_value_);
}

}  // namespace templatelib
