// The import dialog's writes: the chosen variables, then the chosen templates with their pages and
// the links of application objects, with the progress bar, and the one box that lists what could
// not be written.
#include <string>
#include <vector>

#include "com/basic.h"
#include "com/prompt.h"
#include "frmImportObjects.h"
#include "import_keys.h"
#include "model/AOTVariable.h"
#include "templatelib/ao_constants.h"

namespace templatelib {
namespace {

// The name a variable had before the dialog renamed it.
std::string name_before_import(const com::Ptr<qv::I_AOTVariable> &variable) {
  // Another implementation of the interface has no earlier name to give, so its present name is
  // returned and the rename in ImportTemplate goes from a name to itself.
  const auto *own = dynamic_cast<const AOTVariable *>(variable.get());
  return own != nullptr ? com::CStr(own->NameBeforeImport()) : variable->get_Name();
}

// The variable of that ID in the list, Nothing when there is none.
com::Ptr<qv::I_AOTVariable> variable_of(const com::Ptr<qv::I_AOTVariables> &variables, const std::string &id) {
  try {
    return variables->get_Item(com::Variant(id));
  } catch (const com::Error &) {
    return nullptr;
  }
}

}  // namespace

// Both lists count from 1, so the sum of their upper bounds is the number of steps: 3 variables
// and 2 templates make 5. Errors of the bar are ignored, as it only shows the progress and must
// not stop the import.
void frmImportObjects::BeginProgress(const com::Variant &VariableIDs, const com::Variant &TemplateIDs) {
  ignoring_errors([&] {
    ProgressBar1.put_Min(0);
    ProgressBar1.put_Value(0);
    ProgressBar1.put_Max(static_cast<float>(VariableIDs.array().ubound() + TemplateIDs.array().ubound()));
  });
  ProgressBar1.put_Visible(true);
}

void frmImportObjects::StepProgress() {
  ignoring_errors([&] { ProgressBar1.put_Value(ProgressBar1.get_Value() + 1); });
}

void frmImportObjects::EndProgress() { ProgressBar1.put_Visible(false); }

// Writes the chosen variables and returns false only when one is in neither list; those before it
// are already written by then. A variable that could not be stored is just noted in mNotImported,
// and ImportTemplates reports it, so this method has to run first.
bool frmImportObjects::ImportVariables(const com::Variant &VariableIDs) {
  const com::Array &ids = VariableIDs.array();
  for (int32_t i = 1; i <= ids.ubound(); ++i) {
    // Steps before the check for declined items, so that these count too and the bar reaches its
    // maximum.
    StepProgress();
    const std::string id = com::CStr(ids.get({i}));
    if (IsDeclined(id)) continue;
    // The import list goes first because it holds the variables under their new names; the
    // source's list serves for the rest.
    com::Ptr<qv::I_AOTVariable> variable = variable_of(mImportTVariables, id);
    if (!variable) variable = variable_of(mTVariables, id);
    if (!variable) {
      com::prompt::msgbox("Error finding variable to import", com::prompt::ok_only, "TemplateLib");
      return false;
    }
    // The source's value is not carried over.
    com::Ptr<qv::I_AOTVariable> stored = AOServer->AddTVariableToDatabase(
        mQvapp, variable->get_ID(), variable->get_Name(), "", variable->get_DataSource()->get_TextForm(),
        variable->get_Presentation()->get_TextForm(), variable->get_Description());
    if (!stored) mNotImported.push_back(variable->get_Name());
  }
  return true;
}

// Returns true even when templates failed; the failures are told in the box at the end, together
// with the variables ImportVariables noted.
bool frmImportObjects::ImportTemplates(const com::Variant &TemplateIDs) {
  const com::Array &ids = TemplateIDs.array();
  for (int32_t i = 1; i <= ids.ubound(); ++i) {
    StepProgress();
    const std::string id = com::CStr(ids.get({i}));
    if (IsDeclined(id)) continue;
    // An error in one template does not keep the next ones from being imported.
    ignoring_errors([&] { ImportTemplate(mObjects->get_Item(com::Variant(id))); });
  }
  if (!mNotImported.empty()) {
    std::string text = "These objects were not imported:";
    for (const std::string &item : mNotImported) text += "\r\n" + item;
    com::prompt::msgbox(text, com::prompt::ok_only | com::prompt::icon_exclamation, "TemplateLib");
  }
  // Emptied so that a further import does not list these names again.
  mNotImported.clear();
  return true;
}

// Writes one template in a fixed order: variable names, definition, page, and for a container its
// links. AO is taken by value because each rename hands back the object to go on with.
void frmImportObjects::ImportTemplate(com::Ptr<qv::I_AOObject> AO) {
  for (int32_t v = 1; v <= mImportTVariables->get_Count(); ++v) {
    const com::Ptr<qv::I_AOTVariable> renamed = mImportTVariables->get_Item(com::Variant(v));
    // Only variables whose action is 0 are renamed inside the template; the others keep their
    // names in it.
    if (com::CLng(mVariableActions->get_Item(com::Variant(renamed->get_ID()))) != 0) continue;
    // The result goes into the next round, so several renames add up in one object.
    AO = AOServer->RenameVariableInObject(AO, name_before_import(renamed), renamed->get_Name());
  }
  // Has to follow the renames, since the object may be another one by now; it directs the write to
  // the application that imports.
  AO->put_Qvapp(mQvapp);
  const std::string name = AO->get_ClassName();

  // The template is written row by row, and a failure part way would leave the application's
  // own template half overwritten: it is read whole first and stored back when the write fails.
  std::string no_name;
  // Null when the application has no template of that ID, and then there is nothing to put back.
  const com::Ptr<qv::I_AOObject> before = AOServer->GetAOObject(mQvapp, AO->get_ID(), no_name);
  com::Ptr<qv::I_AOObject> written = AO;
  if (!AOServer->UpdateObject(written)) {
    if (before) {
      com::Ptr<qv::I_AOObject> restored = before;
      // The name alone means that the old template is back in place; the addition tells that
      // storing it back failed too. Either way the method ends, so the old template keeps its page
      // and links.
      mNotImported.push_back(AOServer->UpdateObject(restored) ? name : name + " left incomplete");
      return;
    }
    mNotImported.push_back(name);
  }

  const std::string page = ReturnWebPageText(AO->get_ID());
  // A blank page is not written, so it does not replace a file that is there.
  if (!com::Trim(page).empty()) {
    // Only a plain file name in the page directory: the name may come from the import file.
    const std::string path = AOServer->PropertyPagePath(mQvapp, AO, "");
    if (!path.empty()) {
      try {
        mFileRoutines->WriteTextFile(path, page, true);
      } catch (const com::Error &) {
        // A page that fails is listed by itself, and the links below are still written.
        mNotImported.push_back(name + " page");
      }
    }
  }
  if (AO->IsContainer()) ImportRelationships(AO);
}

// Takes the links from the tree, not from the source's tables, so AddChildTemplates must have
// opened the object before. An object without a node at the application objects folder has no
// links to write.
void frmImportObjects::ImportRelationships(const com::Ptr<qv::I_AOObject> &AO) {
  forms::Node *top = Tree.get_Nodes().find(std::string(application_objects_folder) + key_separator + AO->get_ID());
  if (top == nullptr) return;
  com::Array rows(com::VarType::Variant, {{0, 4}, {0, 0}});
  CollectRelationships(*top, rows);
  for (int32_t k = 1; k <= rows.ubound(2); ++k) {
    auto text = [&](int32_t row) { return com::CStr(rows.get({row, k})); };
    // The container is the imported object in every row; the four texts are parent, parent's
    // member, child and child's member.
    AOServer->AddChildObject(mQvapp, AO->get_ID(), text(1), text(2), text(3), text(4));
  }
}

// Walks down the tree and adds one column for each template node, a parent's link before those
// below it. For {R1}m1 directly in {A1} the column is {A1}, an empty member, {R1}, m1. Rows must
// come in with its empty column 0, as the next column is counted from the bound.
void frmImportObjects::CollectRelationships(forms::Node &N, com::Array &Rows) {
  if (N.Child() == nullptr) return;
  std::string parent_member;
  const std::string parent = ReturnAOKey(&N, "", parent_member);
  for (forms::Node *child = N.Child(); child != nullptr; child = child->Next()) {
    const std::string node_class = NodeClass(child);
    // Variables hang below templates as well, and they are no links.
    if (node_class == "NC_CFGOBJECT" || node_class == "NC_APPOBJECT" || node_class == "NC_FILEOBJECT") {
      std::string child_member;
      const std::string child_id = ReturnAOKey(child, "", child_member);
      const int32_t k = Rows.ubound(2) + 1;
      Rows.redim_preserve({{0, 4}, {0, k}});
      Rows.set({1, k}, com::Variant(parent));
      Rows.set({2, k}, com::Variant(parent_member));
      Rows.set({3, k}, com::Variant(child_id));
      Rows.set({4, k}, com::Variant(child_member));
    }
    CollectRelationships(*child, Rows);
  }
}

std::string frmImportObjects::ReturnWebPageText(const std::string &ClassID) {
  const int32_t column = mStringProcessing->FindInRow(com::Variant(mWebPages), 1, ClassID);
  // Column 0 is the empty one from LoadDatabase, so only a column from 1 on is a page; without one
  // the text is empty.
  return column >= 1 ? com::CStr(mWebPages.get({2, column})) : "";
}

// Gives the renamed icon to every node whose ID has an entry in mVariableActions, both at the
// variables folder and below the templates.
void frmImportObjects::MarkRenamedNodes() {
  for (int32_t i = 1; i <= Tree.get_Nodes().Count(); ++i) {
    forms::Node &node = Tree.get_Nodes().Item(com::Variant(i));
    ignoring_errors([&] {
      // The lookup is the test: for an ID without an entry it fails, and the error skips the two
      // lines that set the images.
      mVariableActions->get_Item(com::Variant(IDOf(&node)));
      node.put_Image(com::Variant("renamed"));
      node.put_ExpandedImage(com::Variant("renamed"));
    });
  }
}

}  // namespace templatelib
