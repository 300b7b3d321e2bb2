/*
 * Implements the objects a bound path gives: namespace objects that work on their own copy of the
 * properties, and schema classes that list property names. Put gathers changes in pending_, Get
 * looks there first, SetInfo writes them together and GetInfo drops them for a fresh reading. An
 * object remembers its scheme and names and not its node index, which holds for one model only.
 * The count and the enumeration look at the current namespace, while the properties stay as last
 * read or written.
 */
#include "namespace_object.h"

#include "com/array.h"
#include "com/basic.h"
#include "host/namespace.h"
#include "names.h"

namespace host::ns {
namespace {

constexpr const char *error_source = "Namespace";

// Splits a list at its commas and drops empty names: "A, B,,C" gives A, B and C. No entry, or an
// entry without the value, gives an empty array and no error.
com::Variant name_list(const settings::Key *entry, std::string_view value_name) {
  std::vector<std::string> names;
  if (entry != nullptr) {
    for (const std::string &name : com::Split(entry->value(value_name).value_or(std::string()), ",")) {
      std::string trimmed = com::Trim(name);
      if (!trimmed.empty()) names.push_back(trimmed);
    }
  }
  return com::Variant(com::Array::of_strings(std::move(names)));
}

std::string schema_path(std::string_view class_name) {
  return std::string(default_root) + "Schema/" + std::string(class_name);
}

// The pointer leads into values and may dangle once that vector changes, so it is for use at once.
const std::pair<std::string, std::string> *find_value(const std::vector<std::pair<std::string, std::string>> &values,
                                                      std::string_view name) {
  for (const auto &value : values) {
    if (folded(value.first) == folded(name)) return &value;
  }
  return nullptr;
}

}  // namespace

// Copies what it needs, so the object does not keep the model alive.
NamespaceObject::NamespaceObject(const Model &model, size_t node)
    : scheme_(model.node(node).scheme), names_(model.node(node).names) {
  read(model, node);
}

// Replaces the class and the values but leaves pending_ alone, which GetInfo clears itself. A root
// always has the class "Namespace", and a node without a key ends with no values.
void NamespaceObject::read(const Model &model, size_t node) {
  const Node &found = model.node(node);
  class_ = found.parent == no_node ? "Namespace" : class_of(found);
  values_.clear();
  if (found.key == nullptr) return;
  for (const std::string &name : property_names(*found.key)) {
    values_.emplace_back(name, property_text(*found.key, name));
  }
}

size_t NamespaceObject::current_node(const Model &model) const {
  size_t node = model.find(scheme_, names_);
  if (node == no_node) no_object(path_text(scheme_, names_));
  return node;
}

// A root has no names and answers its scheme with a colon, such as "HALDREXNS:".
std::string NamespaceObject::get_Name() { return names_.empty() ? scheme_ + ":" : names_.back(); }

std::string NamespaceObject::get_Parent() {
  if (names_.empty()) return {};
  return path_text(scheme_, std::vector<std::string>(names_.begin(), names_.end() - 1));
}

std::string NamespaceObject::get_Schema() { return schema_path(class_); }

// A pending value hides the one read, so a caller sees its own Put before SetInfo. An unknown name
// gives an empty Variant and no error.
com::Variant NamespaceObject::Get(const std::string &name) {
  if (const auto *put = find_value(pending_, name)) return com::Variant(put->second);
  if (const auto *read = find_value(values_, name)) return com::Variant(read->second);
  return {};
}

// Changes only pending_, not the file. Names and texts are checked here, so SetInfo writes them
// without checking again.
void NamespaceObject::Put(const std::string &name, const com::Variant &value) {
  std::string text = com::CStr(value);
  std::optional<std::string> fault = property_name_fault(name);
  if (!fault) fault = value_fault(text);
  if (fault) throw com::Error(com::err::invalid_call, error_source, *fault);
  for (auto &put : pending_) {
    // A second Put of the name in another case replaces the text and keeps the first spelling, so
    // a name is pending at most once.
    if (folded(put.first) == folded(name)) {
      put.second = std::move(text);
      return;
    }
  }
  pending_.emplace_back(name, std::move(text));
}

void NamespaceObject::GetInfo() {
  std::shared_ptr<const Model> model = Model::current();
  // current_node throws when the object is gone, before read touches anything, so the old values
  // and the pending ones are then kept.
  read(*model, current_node(*model));
  pending_.clear();
}

// Writes the pending values in one apply. When that fails it throws with pending_ untouched, so
// the call can be repeated. No announcement is made from here.
void NamespaceObject::SetInfo() {
  if (pending_.empty()) return;
  const std::string key = key_of(scheme_, names_);
  settings::Changes changes;
  changes.require_key(key);
  for (const auto &[name, text] : pending_) changes.set_value(key, name, text);
  settings::Status status = settings::apply(settings::Scope::machine, changes);
  // The key's presence is the one condition set above, so a conflict is reported as a missing
  // object.
  if (status == settings::Status::conflict) no_object(get_ADsPath());
  if (status != settings::Status::ok) {
    throw com::Error(com::err::invalid_call, error_source,
                     "The namespace in " + settings::scope_file(settings::Scope::machine) + " cannot be written");
  }
  // Brings the copy in line with what was written without reading again; changes others made to
  // the object stay unseen until GetInfo.
  for (auto &[name, text] : pending_) {
    bool replaced = false;
    for (auto &value : values_) {
      if (folded(value.first) == folded(name)) value.second = text, replaced = true;
    }
    if (!replaced) values_.emplace_back(name, text);
  }
  pending_.clear();
}

// An object deleted since it was bound counts 0 children, where GetInfo would throw.
int32_t NamespaceObject::get_Count() {
  std::shared_ptr<const Model> model = Model::current();
  size_t node = model->find(scheme_, names_);
  return node == no_node ? 0 : static_cast<int32_t>(model->node(node).children.size());
}

// Binds the children at once, from one model, so they all show the same state. A deleted object
// gives an empty enumeration, in line with get_Count.
com::Ptr<com::IEnumVariant> NamespaceObject::get_NewEnum() {
  std::shared_ptr<const Model> model = Model::current();
  std::vector<com::Variant> children;
  size_t node = model->find(scheme_, names_);
  if (node != no_node) {
    for (size_t child : model->node(node).children) {
      children.emplace_back(com::Ptr<qv::IADs>(com::make<NamespaceObject>(*model, child)));
    }
  }
  return com::enumerate(std::move(children));
}

// A class the schema does not know is not refused: entry is then nullptr and both lists are empty.
SchemaClass::SchemaClass(const Model &model, std::string class_name) : class_name_(std::move(class_name)) {
  const settings::Key *entry = model.schema(class_name_);
  mandatory_ = name_list(entry, "MandatoryProperties");
  optional_ = name_list(entry, "OptionalProperties");
}

std::string SchemaClass::get_ADsPath() { return schema_path(class_name_); }

std::string SchemaClass::get_Parent() { return std::string(default_root) + "Schema"; }

// Throws for any name, while Get answers an empty Variant.
void SchemaClass::Put(const std::string &name, const com::Variant &) {
  throw com::Error(com::err::invalid_call, error_source,
                   "The schema class " + class_name_ + " holds no property " + name);
}

}  // namespace host::ns
