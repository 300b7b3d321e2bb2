/*
 * Works out what a template object answers beyond its plain fields: its id and member, the
 * variables its texts refer to, its display name and its node class. Scanning, joining and
 * splitting of texts go to the string-processing object made in the constructor. Texts that belong
 * to one kind of template are read by name from the property list, so that list must fit
 * object_type_ before TvarsUsedInConfig or DisplayName is called. The Shared methods at the end
 * call the same members and convert the results to the shared interfaces.
 */
#include "model/AOObject.h"

#include <array>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "templatelib/ao_constants.h"
#include "templatelib/library_text.h"

namespace templatelib {
namespace {

// The tree's node class of each template kind.
constexpr std::array<const char *, 5> node_classes{"NC_CFGOBJECT", "NC_FILEOBJECT", "NC_APPOBJECT", "NC_GROUPOBJECT",
                                                   "NC_MACROOBJECT"};
// The bullet of the Windows code page.
constexpr char bullet = '\x95';

// Property names of the record and file templates' texts that can refer to variables; a text
// missing from these lists is not scanned by TvarsUsedInConfig.
constexpr std::array<const char *, 2> record_texts{"RecordFieldValues", "RecordFieldAttributes"};
constexpr std::array<const char *, 6> file_texts{"FileRecordPath", "FileHeaderText", "ObjectHeaderText",
                                                 "InstanceText",   "ObjectFooterText", "FileFooterText"};

// A name list without the names written between "%" signs (field references of the database).
com::Variant without_field_references(const com::Variant &names) {
  std::vector<com::Variant> kept;
  // Name lists start at 1 and leave element 0 unused. From NAME, %ID% and PATH the result has
  // bounds 0 to 2, with NAME at 1 and PATH at 2; if nothing is kept, the bounds are 0 to 0.
  const com::Array &list = names.array();
  for (int32_t i = 1; i <= list.ubound(); ++i) {
    std::string name = com::CStr(list.get({i}));
    if (!(name.starts_with('%') && name.ends_with('%'))) kept.emplace_back(name);
  }
  com::Array filtered(com::VarType::Variant, {{0, static_cast<int32_t>(kept.size())}});
  for (size_t i = 0; i < kept.size(); ++i) filtered.set({static_cast<int32_t>(i + 1)}, kept[i]);
  return com::Variant(filtered);
}

}  // namespace

AOObject::AOObject() : strings_(com::create<qv::IStringProcessing>("QorvLibrary.CStringProcessing")) {}

// Accepts an id with a member written after its closing brace: "{A}Left" sets the id to "{A}" and
// the member to "Left". An id without a brace, or one ending in it, is stored whole and leaves the
// present member as it was.
void AOObject::put_ID(const std::string &id) {
  size_t brace = id.find('}');
  if (brace == std::string::npos || id.back() == '}') {
    id_ = id;
    return;
  }
  id_ = id.substr(0, brace + 1);
  member_ = id.substr(brace + 1);
}

// There is no fallback for a name the list lacks, so callers ask only for names that belong to the
// current kind.
std::string AOObject::property(const char *name) {
  return properties_->get_Item(com::Variant(name))->get_Value();
}

// Compares names in upper case, one by one, because the list is keyed by ID. Names may repeat
// there; the first in list order wins, and null means that none matched.
com::Ptr<qv::I_AOTVariable> AOObject::FindVariable(const std::string &name) {
  std::string wanted = com::UCase(name);
  for (int32_t position = 1; position <= variables_->get_Count(); ++position) {
    com::Ptr<qv::I_AOTVariable> variable = variables_->at(com::Variant(position));
    if (com::UCase(variable->get_Name()) == wanted) return variable;
  }
  return nullptr;
}

// Starts with the names in the number of instances, which may be a text with references, and
// unites them with those of five more common texts. Record and file templates then add their own
// texts; other kinds stop at the common ones.
com::Variant AOObject::TvarsUsedInConfig() {
  auto scan = [&](const std::string &text) {
    return strings_->ScanVariables(text, com::Variant(false), com::Variant::missing(), com::Variant::missing());
  };
  auto unite = [&](const com::Variant &list, const com::Variant &more) {
    return strings_->UnionLists(list, more, com::Variant(false));
  };
  com::Variant names = scan(default_instances_);
  for (const std::string *text : {&instance_base_name_, &instance_description_, &instance_key_,
                                  &instance_disable_flag_field_, &disable_variable_}) {
    names = unite(names, scan(*text));
  }
  if (object_type_ == qv::AOQorvRecord) {
    // The filter runs on each record text before the union, so it drops field references from
    // these two texts without touching names found in the common ones.
    for (const char *text : record_texts) names = unite(names, without_field_references(scan(property(text))));
  } else if (object_type_ == qv::AOQorvFile) {
    for (const char *text : file_texts) names = unite(names, scan(property(text)));
  }
  return names;
}

// With the description "Main", a file template "Page" shows as "Page - Main", or with the bullet
// in place of the hyphen. A member of blanks only counts as no member.
std::string AOObject::DisplayName(bool &use_description, bool &use_bullet) {
  std::string name = class_name_;
  if (!com::Trim(member_).empty()) name = class_name_ + "(" + member_ + ") ";
  if (object_type_ == qv::AOQorvRecord) {
    com::Variant parts = strings_->PathSplit(property("TablePath"), com::Variant::missing());
    int32_t last = parts.array().ubound();
    // Only the last part of the table path is shown; a split with no element 1 adds nothing.
    if (last >= 1) name += " (" + com::CStr(parts.array().get({last})) + ")";
  }
  if (description_.empty() || !use_description) return name;
  if (!use_bullet) return name + " - " + description_;
  return name + " " + bullet + " " + description_;
}

// An omitted kind means this object's own. The kind is the index into node_classes, so 1 gives
// "NC_FILEOBJECT", while -1 or 5 gives an empty text instead of an error.
std::string AOObject::ReturnAOClass(com::Variant &object_type) {
  int32_t kind = object_type.is_missing() ? object_type_ : com::CLng(object_type);
  if (kind < 0 || kind >= static_cast<int32_t>(node_classes.size())) return "";
  return node_classes[static_cast<size_t>(kind)];
}

// The message is written only on failure; a valid name leaves the caller's text untouched. A blank
// name gets its own message because that test comes first.
bool AOObject::ValidName(const std::string &name, std::string &error_message) {
  if (com::Trim(name).empty()) {
    error_message = library_text(1000);
    return false;
  }
  if (strings_->ContainsAnyOf(name, InvalidNameCharacters())) {
    error_message = library_text(1001);
    return false;
  }
  return true;
}

com::Variant AOObject::VariablesAsList() {
  int32_t count = variables_->get_Count();
  // Element 0 stays unused so that positions match those of the variable list; with no variables
  // the bounds are 0 to 0.
  com::Array names(com::VarType::Variant, {{0, count}});
  for (int32_t position = 1; position <= count; ++position) {
    names.set({position}, com::Variant(variables_->at(com::Variant(position))->get_Name()));
  }
  return com::Variant(names);
}

com::Ptr<qv::IAOTVariables> AOObject::Shared::get_Variables() {
  return com::query<qv::IAOTVariables>(o_.get_Variables());
}

com::Ptr<qv::IAOProperties> AOObject::Shared::get_Properties() {
  return com::query<qv::IAOProperties>(o_.get_Properties());
}

com::Ptr<qv::IAOTVariable> AOObject::Shared::FindVariable(const std::string &name) {
  return com::query<qv::IAOTVariable>(o_.FindVariable(name));
}

}  // namespace templatelib
