// frmImportObjects, the import dialog: the templates and variables of another instance database
// in a tree with check boxes (import_tree.cpp), the rules that keep the selection whole
// (import_selection.cpp), and the form itself with its controls (import_objects_form.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/array.h"
#include "com/collection.h"
#include "forms/common_controls.h"
#include "forms/form.h"
#include "forms/image_list.h"
#include "forms/intrinsic.h"
#include "forms/tree_view.h"
#include "interfaces/node_class.h"
#include "interfaces/string_processing.h"
#include "interfaces/templatelib.h"
#include "model/AOObjectServer.h"
#include "templatelib/import_dialog.h"

namespace templatelib {

class frmImportObjects final : public forms::Form, public ImportObjectsDialog {
 public:
  // Makes the empty collections, the node classes loaded from the machine settings and the
  // string and file routines.
  frmImportObjects();

  void SetAOServer(const com::Ptr<AOObjectServer> &server) override { AOServer = server; }
  // Reads the source's templates into the tree, then its unused variables and its pages. Any
  // error while the templates are read ends the reading there, quietly; the tree keeps what it
  // has.
  void LoadDatabase(ado::Connection &connection, const std::string &Qvapp) override;
  void Show(int16_t modal) override { forms::Form::Show(modal); }
  void Unload() override { forms::Form::Unload(); }

  // ---- The tree (import_tree.cpp)
  // Keeps AO and its variables and adds its node at its folder (a root node for a kind without
  // one); the node, or nullptr when none could be made.
  forms::Node *AddApplicationObject(const com::Ptr<qv::I_AOObject> &AO);
  // The template or variable ID that the key of N (or, without N, AOPath) names, everything up
  // to a first "::" left out; the member written behind the ID's "}" goes to AOMemberOut.
  std::string ReturnAOKey(const forms::Node *N, const std::string &AOPath, std::string &AOMemberOut) const;
  // Item 0 of the node's tag; "" when the tag cannot be read.
  static std::string NodeClass(const forms::Node *N);
  // The source's child links of ParentID under ParentMember in ContainerID's tree: ChildID at
  // (1, k), ChildMember at (2, k), k from 1, in the order of the children's names, then members.
  com::Array ReturnChildRelations(const std::string &ContainerID, const std::string &ParentID,
                                  const std::string &ParentMember);

  // ---- The selection rules (import_selection.cpp)
  void Tree_NodeCheck(forms::Node &Node);
  void Tree_MouseUp(int16_t Button, int16_t Shift, int32_t x, int32_t y);
  void SetCheckedTree(forms::Node &N, bool Checked);
  void CheckInFolders(forms::Node &N);
  // The IDs of the checked top-level templates (record, file, then application-object folder)
  // or variables, each once, as an array from 1 (element 0 Empty).
  com::Variant ReturnCheckedTemplateIDs();
  com::Variant ReturnCheckedVariableIDs();
  void SetCheckMarks(const com::Variant &TemplateIDs, const com::Variant &VariableIDs);
  bool AncestorsChecked(const forms::Node &N);
  forms::Node *FindCheckedNode(const std::string &ID, forms::Node *N);
  forms::Node *FindVariableUser(const std::string &VariableID);

  // ---- The import (import_conflicts.cpp, import_writes.cpp)
  // Cancel (0) hides the dialog; OK (1) settles the clashes of the checked variables and
  // templates with the application, then writes them, and hides the dialog when it got that far.
  void cmdOKCancel_Click(int16_t Index);
  // False, with nothing written, when a clash is not settled.
  bool CheckVariableConflicts(const com::Variant &VariableIDs);
  bool CheckTemplateConflicts(const com::Variant &TemplateIDs);
  // A template name the application does not have yet; "" when the user gives none.
  std::string AskNewObjectName(const std::string &OldName);
  bool IsDeclined(const std::string &ID);
  // The source's page of the template, "" when it has none.
  std::string ReturnWebPageText(const std::string &ClassID);
  void BeginProgress(const com::Variant &VariableIDs, const com::Variant &TemplateIDs);
  void StepProgress();
  void EndProgress();
  // False at a variable that is nowhere to be found, with those before it written.
  bool ImportVariables(const com::Variant &VariableIDs);
  // Every failure is passed over and listed in one box at the end.
  bool ImportTemplates(const com::Variant &TemplateIDs);
  void ImportRelationships(const com::Ptr<qv::I_AOObject> &AO);
  // The links below N in tree order (parent ID, parent member, child ID, child member at rows 1
  // to 4), each parent's before those of its descendants.
  void CollectRelationships(forms::Node &N, com::Array &Rows);
  // Shows the "renamed" image on every node of a renamed or updated variable.
  void MarkRenamedNodes();

  // ---- Controls
  forms::ImageList imlIcons{*this, "imlIcons"};
  forms::TreeView Tree{*this, "Tree"};
  forms::CommandButton cmdCancel{*this, "cmdOKCancel", 0};
  forms::CommandButton cmdOK{*this, "cmdOKCancel", 1};
  forms::ProgressBar ProgressBar1{*this, "ProgressBar1"};

  // ---- Fields
  com::Ptr<AOObjectServer> AOServer;
  com::Ptr<qv::I_AOObjects> mObjects;
  com::Ptr<qv::I_AOTVariables> mTVariables;
  std::optional<ado::Connection> mConnection;
  com::Ptr<qv::INodeClasses> mNodeClasses;
  com::Ptr<qv::INodeClass> mNodeClass;
  com::Ptr<qv::IStringProcessing> mStringProcessing;
  com::Ptr<qv::IFileRoutines> mFileRoutines;
  forms::Node *mResetNode = nullptr;
  bool mResetChecked = false;
  com::Ptr<qv::I_AOTVariables> mImportTVariables;
  com::Ptr<com::Collection> mVariableActions;
  com::Ptr<com::Collection> mDeclined;
  // The source's pages: ClassID in row 1, WebPageText in row 2, a column each from 1.
  com::Array mWebPages{com::VarType::Variant, {{0, 2}, {0, 0}}};
  std::string mQvapp;
  // What the press could not write: variable names, template names, "<name> page" and
  // "<name> left incomplete".
  std::vector<std::string> mNotImported;

 protected:
  void design() override;
  void Form_Load() override;
  void Form_Resize() override;
  void Form_Unload(int16_t &cancel) override;
  // A scripted answer checks nodes by key, "Tree(<key>)=1" (0 unchecks), each as the user's
  // click on its box followed by a mouse-up.
  void set_prompt_field(const std::string &name, const std::string &value) override;
  std::optional<int32_t> cancel_answer() const override { return 0; }

 private:
  // import_tree.cpp
  forms::Node *AddNodeToTree(const std::string &Relative, int16_t Relationship, const std::string &Key,
                             const std::string &Text, const com::Variant &Tag, const com::Variant &Image,
                             const com::Variant &ExpandedImage, bool AddPlaceHolder);
  forms::Node *AddTemplateNode(const std::string &ParentKey, const com::Ptr<qv::I_AOObject> &AO);
  forms::Node *AddVariableNode(const std::string &ParentKey, const com::Ptr<qv::I_AOTVariable> &variable);
  static com::Variant BuildNodeTag(const std::string &keyword, bool is_variable);
  void AddRootFolders();
  void AddChildTemplates(forms::Node &N, ado::Recordset &templates);
  std::string ReturnContainerID(const std::string &Key);
  static bool IsContainerNode(const forms::Node *N);
  static bool IsVariableNode(const forms::Node *N);
  // The template of the source's current row, with the application directory imported into.
  com::Ptr<qv::I_AOObject> LoadTemplate(ado::Recordset &templates);
  void ReadUnusedVariables();
  void ReadWebPages();

  // import_writes.cpp: AO, its page and links.
  void ImportTemplate(com::Ptr<qv::I_AOObject> AO);

  // import_selection.cpp
  com::Variant ReturnCheckedIDs(const std::vector<const char *> &folders);
  // The node's ID, its member left out.
  std::string IDOf(const forms::Node *N) const;
};

}  // namespace templatelib
