// The values of the variables an instance needs, before it is generated: those stored for the
// instantiated object, application constants, data files, and last the user; a data file with
// no further row stops the generation. Beside them two small helpers no operation calls.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "com/prompt.h"
#include "instances/AOIObject.h"
#include "model/AOObjectServer.h"
#include "templatelib/ao_constants.h"
#include "templatelib/library_text.h"

namespace templatelib {
namespace {

constexpr int32_t constant_value = 5;
constexpr int32_t application_constant = 2;

// Elements 1 to the upper bound of a list of names; none for anything but an array.
std::vector<std::string> names_of(const com::Variant &list) {
  std::vector<std::string> names;
  if (!list.is_array()) return names;
  for (int32_t i = 1; i <= list.array().ubound(); ++i) names.push_back(com::CStr(list.array().get({i})));
  return names;
}

// Adds every entry of more to values, or answers more when there are no values.
com::Ptr<qv::I_AOTVarInstances> joined(com::Ptr<qv::I_AOTVarInstances> values,
                                       const com::Ptr<qv::I_AOTVarInstances> &more) {
  if (!more) return values;
  if (!values) return more;
  for (int32_t i = 1; i <= more->get_Count(); ++i) {
    const com::Ptr<qv::I_AOTVarInstance> item = more->get_Item(com::Variant(i));
    values->Add(item->get_Name(), item->get_Value(), item->get_BaseID());
  }
  return values;
}

// The prompt list (0 To 2, 0 To k) of the variables to ask for: name and presentation text.
com::Variant prompt_list(const std::vector<std::pair<std::string, std::string>> &prompts) {
  com::Array list(com::VarType::Variant, {{0, 2}, {0, static_cast<int32_t>(prompts.size())}});
  for (int32_t i = 1; i <= static_cast<int32_t>(prompts.size()); ++i) {
    list.set({1, i}, com::Variant(prompts[i - 1].first));
    list.set({2, i}, com::Variant(prompts[i - 1].second));
  }
  return com::Variant(std::move(list));
}

}  // namespace

bool AOObjectServer::SetInstanceVariables(const com::Ptr<AOIObject> &G, const com::Variant &Names, bool Existing,
                                          bool &Cancelled) {
  std::vector<std::pair<std::string, std::string>> prompts;
  std::vector<com::Ptr<qv::I_AOTVariable>> located_later;

  // The variables a new instance recalls by name: those naming the instance and those with one
  // value for the whole object.
  const com::Variant recall = Strings->UnionLists(G->NamingVariables(), G->StaticVariableNames(), com::Variant(false));
  com::Ptr<qv::I_AOTVarInstances> stored;
  if (Existing) {
    stored = joined(ReturnTVariableValues(G->get_Qvapp(), G->get_InstanceID(), G->get_Instance()),
                    ReturnTVariableValuesByName(G->get_Qvapp(), G->get_InstanceID(), recall));
    LoadUserResponses(G, "");
  } else {
    stored =
        joined(ReturnTVariableValuesByName(G->get_Qvapp(), G->get_InstanceID(), recall), ReturnTVariableValuesByID(G));
  }

  // The list grows while it is walked: a variable sharing another's data file brings that one in.
  std::vector<std::string> names = names_of(Names);
  for (size_t i = 0; i < names.size(); ++i) {
    const com::Ptr<qv::I_AOTVariable> V = G->FindTVar(names[i]);
    if (!V) continue;
    // The no-value marker answers for a variable the node holds no copy of yet: no value either.
    const std::string current = G->GetVarValue(V, "");
    if (!current.empty() && current != no_value_marker) continue;
    const com::Ptr<qv::ITemplateReplication> source = V->get_DataSource();
    const int32_t kind = source->get_Kind();
    if (kind == entered_value) {
      const std::string value = stored ? stored->ReturnValue(V->get_ID()) : std::string(no_value_marker);
      if (value == no_value_marker) {
        prompts.emplace_back(V->get_Name(), V->get_Presentation()->get_TextForm());
        continue;
      }
      if (!G->LocateVariableFiles(V)) return false;
      if (const com::Ptr<qv::I_AOTVariable> copy = G->get_Variables()->get_Item(com::Variant(V->get_ID()))) {
        copy->put_Value(value);
      }
    } else if (kind == constant_value) {
      if (source->get_Scope() == application_constant) {
        const std::string value = GetApplicationConstantValue(V, G->get_Qvapp());
        V->put_Value(value);
        if (!G->LocateVariableFiles(V, com::Variant(value))) return false;
      } else if (!G->LocateVariableFiles(V)) {
        return false;
      }
    } else if (kind >= 1 && kind <= 6) {
      const std::string shared = com::Trim(source->get_UseSameFileAs());
      if (shared.empty()) {
        if (!G->LocateVariableFiles(V)) return false;
      } else {
        if (std::find(names.begin(), names.end(), shared) == names.end()) names.push_back(shared);
        located_later.push_back(V);
      }
    }
  }
  for (const com::Ptr<qv::I_AOTVariable> &V : located_later) {
    if (!G->LocateVariableFiles(V)) return false;
  }
  G->LoadStoredVariableValues(0, stored);
  if (CheckVariablesAtEOF(G, Names)) return false;
  if (prompts.empty()) return true;
  com::Variant list = prompt_list(prompts);
  return PromptForVariableValues(list, G, Cancelled);
}

bool AOObjectServer::CheckVariablesAtEOF(const com::Ptr<AOIObject> &G, const com::Variant &Names) {
  auto pending = [this](const std::string &name) {
    try {
      return PendingQueue && !PendingQueue->get_Item(com::Variant(name)).is_empty();
    } catch (const com::Error &) {
      return false;
    }
  };
  auto at_end = [&](const com::Ptr<qv::I_AOTVariable> &TVar, const std::string &name) {
    try {
      return G->IsVarEOF(TVar, name) && !pending(name);
    } catch (const com::Error &) {
      return false;
    }
  };
  std::string found;
  if (Names.is_array()) {
    for (const std::string &name : names_of(Names)) {
      if (at_end(nullptr, name)) {
        found = name;
        break;
      }
    }
  } else {
    try {
      const com::Ptr<qv::I_AOTVariables> variables = G->get_AppObject()->get_Variables();
      for (int32_t i = 1; found.empty() && i <= variables->get_Count(); ++i) {
        const com::Ptr<qv::I_AOTVariable> V = variables->get_Item(com::Variant(i));
        if (at_end(V, V->get_Name())) found = V->get_Name();
      }
    } catch (const com::Error &) {
    }
  }
  if (found.empty()) return false;
  if (!SuppressEOFMessages) {
    com::prompt::msgbox(library_text(1105, found, G->get_AppObject()->get_ClassName()), com::prompt::ok_only,
                        "TemplateLib");
  }
  return true;
}

com::Variant AOObjectServer::ConvertArrayStrings(com::Variant &Array) {
  com::Array &cells = Array.array();
  for (int32_t i = 1; i <= cells.ubound(1); ++i) {
    for (int32_t j = 1; j <= cells.ubound(2); ++j) cells.set({i, j}, com::Variant(Strings->ToText(cells.get({i, j}))));
  }
  return com::Variant();
}

std::string AOObjectServer::HostClientDirectory() {
  std::string directory = GetInstallDir();
  if (directory.empty() || (directory.back() != '\\' && directory.back() != '/')) directory += "\\";
  return directory + "Client\\Config Workbench";
}

}  // namespace templatelib
