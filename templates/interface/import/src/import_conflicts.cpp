// The import dialog's buttons and the clashes it settles before anything is written: a variable
// or template of the selection whose ID or name the application has already.
#include <string>

#include "com/basic.h"
#include "com/prompt.h"
#include "frmImportObjects.h"
#include "model/AOTVariable.h"
#include "model/AOTVariables.h"

namespace templatelib {
namespace {

constexpr const char *title = "TemplateLib";

bool yes_to(const std::string &question) {
  return com::prompt::msgbox(question, com::prompt::yes_no | com::prompt::icon_question, title) == com::prompt::yes;
}

}  // namespace

// Each press starts with fresh collections, so the actions and refusals noted before an earlier
// stop do not count in this one. Both clash checks come before BeginProgress, and a false from
// either ends the press there.
void frmImportObjects::cmdOKCancel_Click(int16_t Index) {
  mImportTVariables = com::make<AOTVariables>();
  mVariableActions = com::make<com::Collection>();
  mDeclined = com::make<com::Collection>();
  mNotImported.clear();
  if (Index == 0) {
    Hide();
  } else {
    // A stop leaves the dialog open with its check marks; before the writes it leaves the
    // application as it was.
    try {
      const com::Variant variables = ReturnCheckedVariableIDs();
      if (CheckVariableConflicts(variables)) {
        const com::Variant templates = ReturnCheckedTemplateIDs();
        if (CheckTemplateConflicts(templates)) {
          BeginProgress(variables, templates);
          // Variables are written before templates. A false here leaves the templates unwritten
          // and the dialog open, while the result of ImportTemplates is not looked at, so the
          // dialog then hides whatever it answers.
          if (ImportVariables(variables)) {
            ImportTemplates(templates);
            Hide();
          }
        }
      }
    } catch (const com::Error &) {
    }
  }
  // Reached after Cancel, a stop and a caught error alike, also when BeginProgress never ran.
  EndProgress();
}

// Looks each variable up in the application by ID first, and by name only when the ID is new
// there. The IDs start at element 1, so an empty selection has upper bound 0, skips the loop and
// answers true.
bool frmImportObjects::CheckVariableConflicts(const com::Variant &VariableIDs) {
  const com::Array &ids = VariableIDs.array();
  for (int32_t i = 1; i <= ids.ubound(); ++i) {
    const std::string id = com::CStr(ids.get({i}));
    const com::Ptr<qv::I_AOTVariable> source = mTVariables->get_Item(com::Variant(id));
    if (!source) continue;
    const std::string name = source->get_Name();
    const com::Ptr<qv::I_AOTVariable> same_id = AOServer->FindTVariable(mQvapp, source->get_ID(), "");
    if (!same_id) {
      const com::Ptr<qv::I_AOTVariable> same_name = AOServer->FindTVariable(mQvapp, "", name);
      if (!same_name) continue;
      if (!yes_to("A variable called " + name + " already exists.  Do you want to rename your variable?")) return false;
      const std::string new_name = AOServer->AskNewVariableName(mQvapp, same_name);
      if (new_name.empty()) return false;
      if (auto *variable = dynamic_cast<AOTVariable *>(source.get())) variable->SetNameBeforeImport(com::Variant(name));
      source->put_Name(new_name);
      mImportTVariables->AddVariable(source);
      // Actions are keyed by ID: 0 for a renamed variable, 1 for one to update. A variable that
      // meets no clash gets neither an action nor a place in mImportTVariables.
      mVariableActions->Add(com::Variant(int32_t{0}), com::Variant(id));
    } else if (com::UCase(same_id->get_Name()) != com::UCase(name)) {
      // The same ID under another name stops the press without a choice. Case does not count:
      // Speed and SPEED pass as one name and lead to the update question instead.
      com::prompt::msgbox("Variable " + name + " exists " + mQvapp + " under the name " + same_id->get_Name() +
                              "\r\nYou must make the names match before you can import this template variable.",
                          com::prompt::ok_only | com::prompt::icon_critical, title);
      return false;
    } else if (yes_to("Variable " + name + " exists.  Do you want to update it?")) {
      mImportTVariables->AddVariable(source);
      mVariableActions->Add(com::Variant(int32_t{1}), com::Variant(id));
    } else {
      mDeclined->Add(com::Variant(id), com::Variant(id));
    }
  }
  return true;
}

bool frmImportObjects::CheckTemplateConflicts(const com::Variant &TemplateIDs) {
  const com::Array &ids = TemplateIDs.array();
  for (int32_t i = 1; i <= ids.ubound(); ++i) {
    const std::string id = com::CStr(ids.get({i}));
    com::Ptr<qv::I_AOObject> source;
    try {
      source = mObjects->get_Item(com::Variant(id));
    } catch (const com::Error &) {
      continue;
    }
    const std::string name = source->get_ClassName();
    std::string no_name;
    const com::Ptr<qv::I_AOObject> same_id = AOServer->GetAOObject(mQvapp, source->get_ID(), no_name);
    if (!same_id) {
      // A copy goes into the lookup, so name stays as it was for the questions below.
      std::string by_name = name;
      if (!AOServer->GetAOObject(mQvapp, "", by_name)) continue;
      if (!yes_to("An object already exists in " + mQvapp + " with the name " + name +
                  "\r\nWould you like to import the object with a new name?")) {
        // A No here ends the whole press, unlike a No to the question about an existing ID, which
        // only puts that template among the declined.
        return false;
      }
      const std::string new_name = AskNewObjectName(name);
      if (new_name.empty()) return false;
      source->put_ClassName(new_name);
      continue;
    }
    const std::string existing = same_id->get_ClassName();
    // This comparison minds case, but it only picks the wording; either way Yes goes on with the
    // template and No declines it.
    const std::string question =
        existing != name ? "Object " + name + " exists under the name " + existing + " in " + mQvapp +
                               "\r\nWould still like to import the object?"
                         : "Object " + name + " exists in " + mQvapp + "\r\nWould still like to replace it?";
    if (!yes_to(question)) mDeclined->Add(com::Variant(id), com::Variant(id));
  }
  return true;
}

// Asks again after each name that is taken. A cancelled prompt and an empty answer both come back
// as "", which stops the caller.
std::string frmImportObjects::AskNewObjectName(const std::string &OldName) {
  for (;;) {
    const std::optional<std::string> answer =
        com::prompt::input("Enter new name for object " + OldName, "Rename Object");
    if (!answer || answer->empty()) return "";
    std::string by_name = *answer;
    if (!AOServer->GetAOObject(mQvapp, "", by_name)) return *answer;
    com::prompt::msgbox("An object already exists in " + mQvapp + " with the name " + *answer,
                        com::prompt::ok_only | com::prompt::icon_exclamation, title);
  }
}

// The lookup by key raises an error for an ID that was not declined, and that error becomes the
// answer false.
bool frmImportObjects::IsDeclined(const std::string &ID) {
  try {
    mDeclined->get_Item(com::Variant(ID));
    return true;
  } catch (const com::Error &) {
    return false;
  }
}

}  // namespace templatelib
