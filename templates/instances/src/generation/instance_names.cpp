// The names of an instance on a generation tree: base name, key, descriptions and disabled flag
// evaluated from the template's texts, and the qualified names and keys built from the chain of
// ancestors.
#include <string>

#include "checked.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "instances/AOIObject.h"
#include "templatelib/ao_constants.h"

namespace templatelib {
namespace {

// Compared with the upper-cased base name of the template, so it must stay in upper case;
// "$Parent" in a template matches too.
constexpr const char *parent_base_name = "$PARENT";
constexpr const char *level_separator = ".";
// Joins the parts of both ReturnInstancePathKey and ReturnInstanceKey, so a change here alters
// both kinds of key.
constexpr const char *key_separator = "||";

}  // namespace

// A template text of $PARENT hands the question to the parent node, level by level, until a
// template has a text of its own. A node with such a text must therefore have a parent.
std::string AOIObject::EvaluateInstanceBaseName() const {
  const com::Ptr<qv::I_AOObject> &AO = checked(app_object_);
  if (com::UCase(AO->get_InstanceBaseName()) == parent_base_name) return checked(parent_)->EvaluateInstanceBaseName();
  std::string name = SubstituteVars(AO->get_InstanceBaseName());
  // The text is tested after substitution. When it comes out empty, the class name is also written
  // to the template object, so this const method changes what later readers of the template's base
  // name get.
  if (name.empty()) {
    name = AO->get_ClassName();
    AO->put_InstanceBaseName(name);
  }
  return name;
}

std::string AOIObject::EvaluateInstanceDescription() const {
  const com::Ptr<qv::I_AOObject> &AO = checked(app_object_);
  std::string description = SubstituteVars(AO->get_InstanceDescription());
  // As with the base name, the fallback is stored in the template object: class name, a space,
  // then the template's description.
  if (description.empty()) {
    description = AO->get_ClassName() + " " + AO->get_Description();
    AO->put_InstanceDescription(description);
  }
  return description;
}

// A positive InstanceNumber makes SubstituteVars compute the values for that instance; without
// one, the current values of the tree are used. A key that comes out empty is replaced by the
// instance number itself, so with no argument and instance_ 3 the key is "3".
std::string AOIObject::EvaluateInstanceKey(const com::Variant &InstanceNumber) const {
  std::string key = SubstituteVars(checked(app_object_)->get_InstanceKey(), InstanceNumber);
  if (!key.empty()) return key;
  return InstanceNumber.is_missing() ? std::to_string(instance_) : com::CStr(InstanceNumber);
}

std::string AOIObject::EvaluateGroupDescription() const {
  return SubstituteVars(checked(app_object_)->get_GroupDescription());
}

// The template's variable text is substituted and compared with its disable value, blanks at the
// ends ignored but case significant. A blank variable text means enabled, and so does an error on
// the way.
bool AOIObject::EvaluateInstanceDisabled() const {
  try {
    const com::Ptr<qv::I_AOObject> &AO = checked(app_object_);
    if (com::Trim(AO->get_DisableVariable()).empty()) return false;
    return com::Trim(SubstituteVars(AO->get_DisableVariable())) == com::Trim(AO->get_DisableValue());
  } catch (const com::Error &) {
    return false;
  }
}

bool AOIObject::InstanceKeyUsesEnteredValue() const {
  try {
    const com::Ptr<qv::I_AOObject> &AO = checked(app_object_);
    com::Variant names = InstanceKeyVariables();
    // The list counts from 1; element 0 is not a name. An empty list has upper bound 0 and skips
    // the loop.
    for (int32_t i = 1; i <= names.array().ubound(); ++i) {
      // A name that is no variable of the template (a built-in one) ends the scan.
      com::Ptr<qv::I_AOTVariable> variable = checked(AO->FindVariable(com::CStr(names.array().get({i}))));
      if (variable->get_VariableDataSource() == entered_value) return true;
    }
  } catch (const com::Error &) {
  }
  return false;
}

// One level of a qualified name. For base name "Pump", key "A" and instance 3, the name syntax
// gives "Pump.A" and the array syntax "Pump(3)"; the ID syntax puts the instance ID before ".3".
std::string AOIObject::QualifiedNamePart(int32_t NameSyntax) const {
  switch (NameSyntax) {
    case qv::AOINInstanceName:
      return EvaluateInstanceBaseName() + "." + EvaluateInstanceKey();
    case qv::AOINInstanceID:
      return get_InstanceID() + "." + std::to_string(instance_);
    case qv::AOINInstanceArray:
      return EvaluateInstanceBaseName() + "(" + std::to_string(instance_) + ")";
    default:
      return std::string();
  }
}

// Walks from this node up to, but not including, the node whose ID is instances_root, putting each
// level in front. For Tray(2) below Column(1) the text grows from "Tray(2)." to
// "Column(1).Tray(2).", and the last separator is then dropped.
std::string AOIObject::QualifiedName(int32_t NameSyntax) const {
  std::string text;
  for (const AOIObject *level = this; level->get_InstanceID() != instances_root; level = checked(level->parent_).get()) {
    text = level->QualifiedNamePart(NameSyntax) + level_separator + text;
  }
  return strings_->RemoveTrailingDelimiter(text, com::Variant(level_separator));
}

// Column 1 is this node and the last column its outermost ancestor, the reverse of the order in
// QualifiedName. Row 1 holds base names and row 2 keys; row 0 and column 0 stay unused. The levels
// are counted first because the array is sized before it is filled.
com::Variant AOIObject::QualifiedNameAs2DArray(int32_t NameSyntax) const {
  int32_t columns = 0;
  for (const AOIObject *level = this; level->get_InstanceID() != instances_root; level = checked(level->parent_).get()) {
    ++columns;
  }
  com::Array names(com::VarType::Variant, {{0, 2}, {0, columns}});
  int32_t column = 1;
  // The column count bounds this walk, and the first walk has already shown that many levels to
  // exist, so the parent needs no check here.
  for (const AOIObject *level = this; column <= columns; level = level->parent_.get(), ++column) {
    names.set({1, column}, com::Variant(level->EvaluateInstanceBaseName()));
    std::string key = NameSyntax == qv::AOINInstanceID || NameSyntax == qv::AOINInstanceArray
                          ? std::to_string(level->instance_)
                          : level->EvaluateInstanceKey();
    names.set({2, column}, com::Variant(strings_->ReplaceAll(key, std::string(1, '\0'), "")));
  }
  return com::Variant(std::move(names));
}

// Unlike QualifiedName, this goes on until there is no parent, so the root is part of the key.
// Node B, instance 2, below a root R, instance 1, gives "R||1||B||2".
std::string AOIObject::ReturnInstancePathKey() const {
  std::string text;
  for (const AOIObject *level = this; level != nullptr; level = level->parent_.get()) {
    text = level->get_InstanceID() + key_separator + std::to_string(level->instance_) + key_separator + text;
  }
  return strings_->RemoveTrailingDelimiter(text, com::Variant(key_separator));
}

// The recursion ends at the node whose template has the class name template_root. InstanceNumber
// replaces the number of this level only; the ancestors are asked without one and use their own
// instance_.
std::string AOIObject::ReturnInstanceKey(const com::Variant &InstanceNumber) const {
  const com::Ptr<qv::I_AOObject> &AO = checked(app_object_);
  if (AO->get_ClassName() == template_root) return template_root;
  int32_t number = InstanceNumber.is_missing() ? instance_ : com::CLng(InstanceNumber);
  return checked(parent_)->ReturnInstanceKey() + key_separator + AO->get_ID() + key_separator + std::to_string(number);
}

}  // namespace templatelib
