// Variable references of a generation-tree node: finding a variable's value for the instance in
// hand, replacing references by values, and filling the node's own variables for an instance.
#include <string>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "checked.h"
#include "instances/AOIObject.h"
#include "templatelib/ao_constants.h"

namespace templatelib {
namespace {

// The data-source kinds a variable's value can come from: entered, series, text file,
// spreadsheet, query, constant and function.
constexpr int32_t first_kind = 0;
// A kind above this bound is passed over by GetVarValue, so a new kind must raise it.
constexpr int32_t last_kind = 6;

bool same_name(const std::string &a, const std::string &b) { return com::StrComp(a, b, com::Compare::text) == 0; }

com::Ptr<qv::I_AOTVariable> variable_at(const com::Ptr<qv::I_AOTVariables> &variables, int32_t position) {
  return checked(variables->get_Item(com::Variant(position)));
}

// The first variable of the set named name (any case); with kinds_checked only one whose kind
// is one a value can come from. Nothing when there is none.
com::Ptr<qv::I_AOTVariable> variable_named(const com::Ptr<qv::I_AOTVariables> &variables, const std::string &name,
                                           bool kinds_checked) {
  int32_t count = checked(variables)->get_Count();
  for (int32_t position = 1; position <= count; ++position) {
    com::Ptr<qv::I_AOTVariable> variable = variable_at(variables, position);
    if (!same_name(variable->get_Name(), name)) continue;
    if (!kinds_checked) return variable;
    int32_t kind = variable->get_VariableDataSource();
    // A variable of the right name but an unsuitable kind does not end the search; a later one of
    // the same name can still match.
    if (kind >= first_kind && kind <= last_kind) return variable;
  }
  return nullptr;
}

bool is_static(const com::Ptr<qv::I_AOTVariable> &variable) { return checked(variable->get_DataSource())->get_Static() == 1; }

std::string text_form(const com::Ptr<qv::I_AOTVariable> &variable) {
  return checked(variable->get_DataSource())->get_TextForm();
}

}  // namespace

// The names found are listed from index 1, so a text without references gives an upper bound of 0.
com::Variant AOIObject::scan(const std::string &text) const {
  return strings_->ScanVariables(text, com::Variant(false), com::Variant::missing(), com::Variant::missing());
}

// The order is parent, further ancestors, then this node; the root's variables are not consulted.
// The level is returned along with the variable because IsVarEOF needs that level's instance
// number. The node must have a parent, so this must not be called on the root.
const AOIObject *AOIObject::level_with(const std::string &name, bool kinds_checked,
                                       com::Ptr<qv::I_AOTVariable> &variable) const {
  // The ancestors answer before the node itself.
  for (const AOIObject *node = checked(parent_).get(); !node->is_root(); node = checked(node->parent_).get()) {
    // The assignment is intended: variable receives the result of each try and is null if the last
    // one fails.
    if ((variable = variable_named(node->variables_, name, kinds_checked))) return node;
  }
  if ((variable = variable_named(variables_, name, kinds_checked))) return this;
  return nullptr;
}

// The two built-in names are answered first and hide a variable of the same name. For instance 4
// they give "4" and "Instance 4". An unknown name is no error but gives the no-value marker.
std::string AOIObject::GetVarValue(const com::Ptr<qv::I_AOTVariable> &TVar, const std::string &Name) const {
  std::string name = TVar ? TVar->get_Name() : Name;
  if (same_name(name, "InstanceNumber")) return std::to_string(instance_);
  if (same_name(name, "LongInstanceNumber")) return "Instance " + std::to_string(instance_);
  com::Ptr<qv::I_AOTVariable> variable;
  if (level_with(name, true, variable) == nullptr) return std::string(no_value_marker);
  return variable->get_Value();
}

// Works in two ways. With no number, or one of zero or less, each reference takes its current
// value from the tree through GetVarValue. With a positive number the value is generated for that
// instance from the node's own variables; ancestors are not asked, nothing is stored, and a name
// not found there is an error.
std::string AOIObject::SubstituteVars(const std::string &Text, const com::Variant &InstanceNumber) const {
  com::Variant names = scan(Text);
  int32_t instance = InstanceNumber.is_missing() ? 0 : com::CLng(InstanceNumber);
  std::string running = Text;
  for (int32_t i = 1; i <= names.array().ubound(); ++i) {
    std::string name = com::CStr(names.array().get({i}));
    std::string value;
    if (instance <= 0) {
      value = GetVarValue(nullptr, name);
    } else {
      com::Ptr<qv::I_AOTVariable> variable = checked(variables_)->TVarByName(name);
      if (!variable) {
        throw com::Error(com::err::object_not_set, "AOIObject", "The template variable " + name + " is not a variable of this object");
      }
      value = checked(generate_handle_)->Value(text_form(variable), instance, com::Variant(std::string()));
    }
    // The names come from the original text, but the replacement works on the running one. With
    // "{A}{B}", where A is "{B}" and B is "x", the text becomes "{B}{B}" and then "xx". A
    // reference brought in by a value stays if its name is not still to come in the list.
    running = strings_->ReplaceAll(running, "{" + name + "}", value);
  }
  return running;
}

// The end of data is judged by the instance number of the level that holds the variable: one found
// on a parent at instance 3 is tested for 3, whatever this node's number is. A variable found
// nowhere counts as not at its end.
bool AOIObject::IsVarEOF(const com::Ptr<qv::I_AOTVariable> &TVar, const std::string &Name) const {
  com::Ptr<qv::I_AOTVariable> variable;
  const AOIObject *level = level_with(TVar ? TVar->get_Name() : Name, false, variable);
  if (level == nullptr) return false;
  return checked(generate_handle_)->EndOfData(text_form(variable), level->instance_, com::Variant(std::string()));
}

// Searches the variables of the templates, not the nodes' copies, and starts at this node, the
// opposite order to level_with. The root is not searched.
com::Ptr<qv::I_AOTVariable> AOIObject::FindTVar(const std::string &Name) const {
  for (const AOIObject *node = this; !node->is_root(); node = checked(node->parent_).get()) {
    if (com::Ptr<qv::I_AOTVariable> found = variable_named(node->app_object_->get_Variables(), Name, false)) {
      return found;
    }
  }
  return nullptr;
}

// Variables A and B with the values 1 and 2 give "A='1',B='2'". The names come from the template
// but the values through GetVarValue, so an ancestor's value may appear.
std::string AOIObject::ReturnDataString() const {
  com::Ptr<qv::I_AOTVariables> variables = checked(checked(app_object_)->get_Variables());
  std::string text;
  int32_t count = variables->get_Count();
  for (int32_t position = 1; position <= count; ++position) {
    com::Ptr<qv::I_AOTVariable> variable = variable_at(variables, position);
    text += variable->get_Name() + "='" + GetVarValue(variable, "") + "',";
  }
  return strings_->RemoveTrailingDelimiter(text, com::Variant(","));
}

// Number times multiplier plus offset, where n of 0 stands for the current instance. Multiplier 2
// and offset -1 give address 5 for instance 3; an offset of -10 would give -4, which is raised to
// 1, the lowest address.
int32_t AOIObject::ReturnInstanceAddress(int32_t n) const {
  int32_t number = n == 0 ? instance_ : n;
  int32_t address = 0;
  // Signed overflow is undefined in C++, so the built-ins detect it and it is raised as an error
  // instead.
  if (__builtin_mul_overflow(checked(app_object_)->get_IAddressMultiplier(), number, &address) ||
      __builtin_add_overflow(address, app_object_->get_IAddressOffset(), &address)) {
    com::raise(com::err::overflow, "AOIObject");
  }
  return address <= 0 ? 1 : address;
}

// A stored value goes before a generated one. Each variable is handled in its own try block, so a
// failure leaves that variable as it was and the others are still filled. The address is worked
// out before the first of them, so an overflow there does reach the caller.
void AOIObject::LoadStoredVariableValues(int32_t InstanceNumber, const com::Ptr<qv::I_AOTVarInstances> &Values) {
  int32_t address = ReturnInstanceAddress(InstanceNumber == 0 ? instance_ : InstanceNumber);
  const std::string marker(no_value_marker);
  int32_t count = 0;
  try {
    count = checked(variables_)->get_Count();
  } catch (const com::Error &) {
    return;
  }
  for (int32_t position = 1; position <= count; ++position) {
    try {
      com::Ptr<qv::I_AOTVariable> variable = variable_at(variables_, position);
      // The marker stands for nothing stored, which lets an empty stored value still be applied.
      std::string stored = marker;
      try {
        if (Values) {
          if (com::Ptr<qv::I_AOTVarInstance> entry = Values->get_Item(com::Variant(variable->get_ID()))) {
            stored = entry->get_Value();
          }
        }
      } catch (const com::Error &) {
        // No stored value to be had: as if none were stored.
      }
      // An entered value cannot be generated, so without a stored one the variable keeps what it
      // has.
      if (variable->get_VariableDataSource() == entered_value) {
        if (stored != marker) variable->put_Value(stored);
        continue;
      }
      if (stored != marker) {
        variable->put_Value(stored);
        continue;
      }
      // Static variables and those used for naming take the value of instance 1 for all instances.
      // At address 4 another variable takes the fourth value, while these still take the first.
      bool shared = is_static(variable) || IsNamingVariable(variable->get_Name());
      variable->put_Value(checked(generate_handle_)->Value(text_form(variable), shared ? 1 : address,
                                                           com::Variant(std::string())));
    } catch (const com::Error &) {
      // The variable keeps the value it had.
    }
  }
}

// Drops the node's copies of entered static variables, except those the base name or the default
// instances refer to.
void AOIObject::PruneStaticVariables() {
  com::Variant naming = NamingVariables();
  int32_t count = checked(variables_)->get_Count();
  // From the last, so that the positions of those still to be looked at stay where they are.
  for (int32_t position = count; position >= 1; --position) {
    com::Ptr<qv::I_AOTVariable> variable = variable_at(variables_, position);
    if (variable->get_VariableDataSource() == entered_value && is_static(variable) &&
        !strings_->ArrayContains(naming, variable->get_Name())) {
      variables_->Remove(com::Variant(position));
    }
  }
}

// The text is scanned anew on each call, so the result changes once EvaluateInstanceBaseName has
// stored a class name in the template.
com::Variant AOIObject::BaseNameVariables() const { return scan(checked(app_object_)->get_InstanceBaseName()); }

com::Variant AOIObject::DefaultInstancesVariables() const { return scan(checked(app_object_)->get_DefaultInstances()); }

com::Variant AOIObject::InstanceKeyVariables() const { return scan(checked(app_object_)->get_InstanceKey()); }

// The variables of the instance key are not included, so a variable used only there does not count
// as a naming one.
com::Variant AOIObject::NamingVariables() const {
  return strings_->UnionLists(BaseNameVariables(), DefaultInstancesVariables(), com::Variant(false));
}

bool AOIObject::IsNamingVariable(const std::string &Name) const { return strings_->ArrayContains(NamingVariables(), Name); }

// Reads the template's variables rather than the node's copies, so the names PruneStaticVariables
// has removed from the node are still listed.
com::Variant AOIObject::StaticVariableNames() const {
  com::Ptr<qv::I_AOTVariables> variables = checked(checked(app_object_)->get_Variables());
  std::vector<std::string> names;
  int32_t count = variables->get_Count();
  for (int32_t position = 1; position <= count; ++position) {
    com::Ptr<qv::I_AOTVariable> variable = variable_at(variables, position);
    if (is_static(variable)) names.push_back(variable->get_Name());
  }
  com::Array list(com::VarType::Variant, {{0, static_cast<int32_t>(names.size())}});
  // Shifted by one, because element 0 of the list stays unused.
  for (size_t i = 0; i < names.size(); ++i) list.set({static_cast<int32_t>(i + 1)}, com::Variant(names[i]));
  return com::Variant(std::move(list));
}

}  // namespace templatelib
