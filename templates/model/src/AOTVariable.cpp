/*
 * Keeps a variable's settings objects, property list and stored value in step, and saves or
 * deletes the variable through a server. A new data source, presentation or kind refreshes the
 * property list from the settings; Update goes the other way before it saves. Server calls are
 * late-bound, by member name, so a renamed server member shows up only when the call runs.
 */
#include "model/AOTVariable.h"

#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "templatelib/ao_constants.h"
#include "templatelib/library_text.h"

namespace templatelib {
namespace {

constexpr int32_t longest_variable_name = 30;
constexpr int32_t referenced_error = 999;

}  // namespace

AOTVariable::AOTVariable()
    : data_source_(com::create<qv::ITemplateReplication>("QorvCDBObjects.cTemplateReplication")),
      presentation_(com::create<qv::ITemplatePresentation>("QorvCDBObjects.cTemplatePresentation")),
      strings_(com::create<qv::IStringProcessing>("QorvLibrary.CStringProcessing")) {}

std::string AOTVariable::get_Value() {
  return data_source_->get_Kind() == constant_data_source ? data_source_->get_ConstantValue() : stored_value_;
}

// The stored value is kept for every kind. After "A" is put on a constant, changing the kind still
// leaves "A" as the value, now read from stored_value_.
void AOTVariable::put_Value(const std::string &value) {
  stored_value_ = value;
  if (data_source_->get_Kind() == constant_data_source) data_source_->put_ConstantValue(value);
}

void AOTVariable::put_Presentation(const com::Ptr<qv::ITemplatePresentation> &presentation) {
  presentation_ = presentation;
  SettingsToProperties();
}

void AOTVariable::put_DataSource(const com::Ptr<qv::ITemplateReplication> &data_source) {
  data_source_ = data_source;
  SettingsToProperties();
}

// The kind decides which keys the property list has, so the list is rebuilt after the kind is set,
// not before.
void AOTVariable::put_VariableDataSource(int32_t kind) {
  data_source_->put_Kind(kind);
  SettingsToProperties();
}

void AOTVariable::put_VariablePromptPresentation(int32_t kind) {
  presentation_->put_Kind(kind);
  SettingsToProperties();
}

// Invalid characters are looked for in the name as given, but blankness and length are judged on
// the trimmed name: 30 bytes pass, 31 get message 1002.
bool AOTVariable::ValidName(const std::string &name, std::string &error_message) {
  if (strings_->ContainsAnyOf(name, InvalidNameCharacters())) {
    error_message = library_text(1001);
    return false;
  }
  std::string trimmed = com::Trim(name);
  if (trimmed.empty()) {
    error_message = library_text(1000);
    return false;
  }
  if (trimmed.size() > static_cast<size_t>(longest_variable_name)) {
    error_message = library_text(1002, longest_variable_name);
    return false;
  }
  return true;
}

// The new server is only returned, not stored in the caller's pointer, so a null pointer stays
// null and the next call makes another.
com::Variant AOTVariable::server_for(const com::Ptr<com::IDispatch> &server) {
  if (server) return com::Variant(server);
  return com::CreateObject("TemplateLib.AOObjectServer");
}

void AOTVariable::Update(com::Ptr<com::IDispatch> &server) {
  com::Variant chosen = server_for(server);
  // Must come before the text forms are taken: they are read from the settings objects, and edits
  // in the property list would otherwise be left out of the save. A value that does not convert
  // stops Update here, before the server is called.
  PropertiesToSettings();
  // The new id is kept even if the server call below fails, so a repeated Update saves under the
  // same id.
  if (id_.empty()) id_ = com::create<qv::IGuidLib>("QorvLibrary.cGuidLib")->NewGuid();
  std::string data_source_text = data_source_->get_TextForm();
  std::string presentation_text = presentation_->get_TextForm();
  com::call(chosen, "AddTVariableToDatabase", qvapp_, id_, name_, stored_value_, data_source_text,
            presentation_text, description_);
  // An application constant also has a value in its application, set after the variable is saved;
  // with an empty qvapp_ this step is left out.
  if (IsApplicationConstant(*this) && !qvapp_.empty()) {
    com::call(chosen, "SetApplicationConstantValue", dispatch(), qvapp_);
  }
}

void AOTVariable::Delete(com::Ptr<com::IDispatch> &server) {
  com::Variant chosen = server_for(server);
  // Without an id there is nothing to name to the server, so the call ends quietly.
  if (id_.empty()) return;
  if (!com::CBool(com::call(chosen, "DeleteTVar", qvapp_, id_, com::Variant::missing()))) {
    id_.clear();
    throw com::Error(referenced_error, "TemplateLib:AOTVariable", library_text(1003));
  }
}

// Both tests must hold: kind 5 with scope 2 is an application constant, kind 5 with another scope
// is not. The scope is read only once the kind matches.
bool IsApplicationConstant(qv::I_AOTVariable &variable) {
  com::Ptr<qv::ITemplateReplication> data_source = variable.get_DataSource();
  return data_source->get_Kind() == constant_data_source && data_source->get_Scope() == application_scope;
}

com::Ptr<qv::IAOProperties> AOTVariable::Shared::get_Properties() {
  return com::query<qv::IAOProperties>(v_.get_Properties());
}

// The server's default interface: its late-bound members are the ones the variable calls.
void AOTVariable::Shared::Update(com::Ptr<qv::IAOServer> &server) {
  // Update takes its pointer by reference and needs a variable of that exact type. The local one
  // refers to the same server, but assigning to it would not change the caller's pointer.
  com::Ptr<com::IDispatch> same = com::query<com::IDispatch>(server);
  v_.Update(same);
}

void AOTVariable::Shared::Delete(com::Ptr<qv::IAOServer> &server) {
  com::Ptr<com::IDispatch> same = com::query<com::IDispatch>(server);
  v_.Delete(same);
}

}  // namespace templatelib
