// A node of a generation tree: one template being instantiated, with its own template variables
// holding the values of the instance in hand. The server builds a tree of them that mirrors the
// template relationships below the root template ("TemplateLibRoot"), walks it once per instance
// number and takes it apart with ReleaseTree. Private to the library: no ProgID, no late binding.
//
// Parent and Children hold each other, so a tree stays alive while any of its nodes is held;
// callers keep the deepest node of a chain and walk up through Parent. ReleaseTree is what frees
// a tree.
#pragma once

#include <cstdint>
#include <string>

#include "com/collection.h"
#include "com/variant.h"
#include "instances/AOIObjects.h"
#include "instances/library_object.h"
#include "interfaces/record_path.h"
#include "interfaces/string_processing.h"
#include "interfaces/template_data.h"
#include "interfaces/templatelib.h"
#include "interfaces/templatelib_instances.h"
#include "model/AOObjectServer.h"

namespace templatelib {

class AOIObject final : public LibraryObject<AOIObject> {
 public:
  static constexpr com::Guid iid = com::Guid::of("{F68B8F9A-B092-4DB4-92AF-4D2A09C5BACF}");

  // Makes the record path, GUID (whose new GUID is the InstanceID), string-processing and
  // file-routines objects, in this order; the first that cannot be made fails the construction
  // with its error (429).
  AOIObject();
  ~AOIObject() override;

  // ---- Plain members
  com::Ptr<AOIObject> get_Parent() const { return parent_; }
  void putref_Parent(const com::Ptr<AOIObject> &parent) { parent_ = parent; }
  int32_t get_Instance() const { return instance_; }
  void put_Instance(int32_t instance) { instance_ = instance; }
  com::Ptr<qv::I_AOObject> get_AppObject() const { return app_object_; }
  // Stores the template; for a record template it then rewrites "{%" as "$Asc(123)" and "%}" as
  // "$Asc(125)" in its RecordFieldValues and RecordFieldAttributes, in the template object
  // itself, so that braces that are no reference stay out of the variable scan. A failure after
  // the template is stored ends that quietly.
  void putref_AppObject(const com::Ptr<qv::I_AOObject> &AO);
  com::Ptr<AOIObjects> get_Children() const { return children_; }
  void putref_Children(const com::Ptr<AOIObjects> &children) { children_ = children; }
  com::Ptr<qv::I_AOTVariables> get_Variables() const { return variables_; }
  void putref_Variables(const com::Ptr<qv::I_AOTVariables> &variables) { variables_ = variables; }
  void putref_GenerateHandle(const com::Ptr<qv::IGeneratedValues> &handle) { generate_handle_ = handle; }
  com::Ptr<qv::IGeneratedValues> get_GenerateHandle() const { return generate_handle_; }
  std::string get_ContainerID() const { return container_id_; }
  void put_ContainerID(const std::string &id) { container_id_ = id; }
  // The directories as the library keeps them (DirectoryAsStored): a Windows-form one in upper
  // case, a native one as given.
  std::string get_Qvapp() const { return qvapp_; }
  void put_Qvapp(const std::string &qvapp);
  std::string get_Qorv() const { return qorv_; }
  void put_Qorv(const std::string &qorv);
  int32_t get_NumberOfInstances() const { return number_of_instances_; }
  void put_NumberOfInstances(int32_t count) { number_of_instances_ = count; }
  // "AObjectInstancesRoot" on the root, whatever is stored; the stored ID otherwise, also when
  // the node has no template.
  std::string get_InstanceID() const;
  void put_InstanceID(const std::string &id) { instance_id_ = id; }

  // ---- The tree
  // A new child for the template AO (Children.Add), started at instance 1 without variables,
  // with GenHandle and this node's directories, server and container; InstanceID, when given,
  // replaces the child's new GUID. Two children of one template are both returned, but
  // Children keeps the first.
  com::Ptr<AOIObject> AddChild(const com::Ptr<qv::I_AOObject> &AO, const com::Ptr<qv::IGeneratedValues> &GenHandle,
                               const com::Variant &InstanceID = com::Variant::missing());
  // The first node below this one, depth first in the order of Children, whose InstanceID is
  // ID in any case; Nothing when there is none.
  com::Ptr<AOIObject> FindChildInstance(const std::string &ID) const;

  // ---- Variable values (a reference is "{" name "}")
  // The value of TVar, or of the variable named Name when TVar is Nothing: the built-in names
  // InstanceNumber and LongInstanceNumber (any case) from Instance; else the first variable of
  // that name (any case) with a data-source kind of 0 to 6, on the ancestors from the parent up
  // to below the root and then on this node; the no-value marker when none answers. 91 when
  // the ancestors end before a root.
  std::string GetVarValue(const com::Ptr<qv::I_AOTVariable> &TVar, const std::string &Name) const;
  // Text with each scanned name replaced, one after the other on the running text. Without an
  // instance number above 0 the values are GetVarValue's; with one, the generated value of the
  // own variable spelled exactly so for that instance (91 naming the name when there is none).
  std::string SubstituteVars(const std::string &Text, const com::Variant &InstanceNumber = com::Variant::missing()) const;
  // Whether the data source of the first variable of that name (any case, any kind; ancestors
  // first, as GetVarValue) has no value for that level's Instance; False when none has it.
  bool IsVarEOF(const com::Ptr<qv::I_AOTVariable> &TVar, const std::string &Name) const;
  // The template variable of that name (any case) on this node's template or an ancestor's,
  // this node first; Nothing at the root. 91 when the ancestors end before a root.
  com::Ptr<qv::I_AOTVariable> FindTVar(const std::string &Name) const;
  // Name='value' of every variable of the template, joined by ",".
  std::string ReturnDataString() const;

  // ---- Library-internal members
  // Instance 1 and no variables.
  void ResetInstance();
  // Moves to instance n, or to the next one when n is 0 (6 at the largest number, nothing
  // changed), then prunes the variables (PruneStaticVariables).
  void SetInstanceNumber(int32_t n);
  // The ancestors between this node and the root: 0 directly below it. 91 without a root.
  int32_t ReturnDepth() const;
  // Sets each own variable's value for the instance (InstanceNumber, or Instance when 0), from
  // Values (keyed by the template variable's ID; Nothing for none stored): a stored value wins;
  // an entered value (kind 0) without one keeps its value; another kind is produced by
  // GenerateHandle, for instance 1 when it is static or a naming variable, else for the
  // instance address. A failure leaves that variable's value as it was.
  void LoadStoredVariableValues(int32_t InstanceNumber, const com::Ptr<qv::I_AOTVarInstances> &Values);
  // IAddressMultiplier * (n, or Instance when 0) + IAddressOffset, at least 1; 6 on overflow.
  int32_t ReturnInstanceAddress(int32_t n) const;
  // Removes the static entered-value variables that no naming text refers to.
  void PruneStaticVariables();
  // The names the template's InstanceBaseName, DefaultInstances and InstanceKey refer to, and
  // the union of the first two, as arrays from 1.
  com::Variant BaseNameVariables() const;
  com::Variant DefaultInstancesVariables() const;
  com::Variant NamingVariables() const;
  com::Variant InstanceKeyVariables() const;
  bool IsNamingVariable(const std::string &Name) const;
  // The template's variables whose data source is static, as an array from 1.
  com::Variant StaticVariableNames() const;

  // ---- Names, keys and the texts of an instance
  // The template's InstanceBaseName with the current values; "$PARENT" (any case) takes the
  // parent's. When empty, the class name, which the template's InstanceBaseName then holds.
  std::string EvaluateInstanceBaseName() const;
  // The template's InstanceDescription with the current values; when empty, the class name, a
  // space and the template's Description, which its InstanceDescription then holds.
  std::string EvaluateInstanceDescription() const;
  // The template's InstanceKey substituted (InstanceNumber passed on as given); when empty, the
  // number given, or else Instance, as text.
  std::string EvaluateInstanceKey(const com::Variant &InstanceNumber = com::Variant::missing()) const;
  std::string EvaluateGroupDescription() const;
  // Whether the substituted DisableVariable equals DisableValue, both trimmed, case included;
  // False when there is no DisableVariable or anything fails.
  bool EvaluateInstanceDisabled() const;
  // Whether the first names of the InstanceKey, up to the first that is no template variable,
  // include an entered value (kind 0).
  bool InstanceKeyUsesEnteredValue() const;
  // This level of a qualified name in that syntax (qv::AOINameSyntax); "" for any other value.
  std::string QualifiedNamePart(int32_t NameSyntax) const;
  // The levels from the topmost instance down to this node, joined by ".".
  std::string QualifiedName(int32_t NameSyntax = qv::AOINInstanceName) const;
  // (0 To 2, 0 To n): column k holds level k counted from this node (1) up to the topmost
  // instance, base name in row 1, key (syntax 0) or instance number (1, 2) in row 2.
  com::Variant QualifiedNameAs2DArray(int32_t NameSyntax) const;
  // InstanceID||Instance of each level from the root down, joined by "||".
  std::string ReturnInstancePathKey() const;
  // "TemplateLibRoot" at the root, else the parent's key||template ID||instance (the number
  // given, or Instance).
  std::string ReturnInstanceKey(const com::Variant &InstanceNumber = com::Variant::missing()) const;

  // ---- The tables the node's records go to (one registration per table along a line of
  // ancestors; arrays from 1) and record paths
  // Registers Table below ParentTable, or updates the registration the node or an ancestor has
  // (its row identifier kept). FieldValues is not kept.
  void AddTable(const std::string &ParentTable, const std::string &Table, const std::string &FieldValues);
  // Stores RowID on Table's registration (nothing when there is none); with no Table, on the
  // table this node registered last.
  void SetAOIRowIdentifier(const std::string &RowID, const std::string &Table);
  bool TableExists(const std::string &TableName) const;
  // The table name of registration Index, with "!$ROW=" and its row identifier when it has one;
  // 9 outside the arrays.
  std::string ReturnCDBPath(const com::Variant &Index) const;
  // Application/task/domain/table levels of a registered table, references replaced by values
  // fit for a record path (a braced GUID stays).
  std::string ReturnRecordPath(const std::string &TableName) const;
  // The record template's RecordFieldValues / RecordFieldAttributes parsed, row 1 names and
  // row 2 values; (0 To 2, 0 To 0) for another kind of template.
  com::Variant RecordFieldValuesAs2DArray() const;
  com::Variant RecordFieldAttributesAs2DArray() const;
  // The registration of Table (any case), this node first: its node and index, or Nothing and 0.
  void FindTable(const std::string &Table, com::Ptr<AOIObject> &Owner, int32_t &Index) const;
  // The table levels from the topmost parent table down to Table; "" when it is not registered.
  std::string ReturnTablePath(const std::string &Table) const;
  com::Variant get_Tables() const { return tables_; }
  void put_Tables(const com::Variant &tables) { tables_ = tables; }
  com::Variant get_ParentTables() const { return parent_tables_; }
  void put_ParentTables(const com::Variant &tables) { parent_tables_ = tables; }
  com::Variant get_TableRowIDs() const { return table_row_ids_; }
  void put_TableRowIDs(const com::Variant &ids) { table_row_ids_ = ids; }
  void SetTableRowID(int32_t Index, const std::string &RowID);

  // ---- Remembered answers and located files
  // A stored answer: a file answer (qv::AOUserResponseFile) is remembered, a parent-record one
  // (qv::AOUserRespParentTable) registers OwnerID below Response with row identifier Response3;
  // any other type does nothing.
  void ApplyUserResponse(const std::string &OwnerID, int32_t ResponseType, const std::string &Response,
                         const std::string &Response2, const std::string &Response3);
  // Remembers an answer unless the node or an ancestor already has one for OwnerID and type.
  void AddFileResponse(const std::string &OwnerID, int32_t ResponseType, const std::string &Response,
                       const com::Variant &Response2);
  // The answer for OwnerID (trimmed, case included) and type, this node first, up through the
  // root; the no-value marker when there is none.
  std::string FindFileResponse(const com::Variant &OwnerID, int32_t ResponseType) const;
  com::Variant get_FileResponses() const { return file_responses_; }
  // This node's answer whose second text is Name (trimmed, any case); "" when none.
  std::string FindFileResponseByName(const std::string &Name) const;
  // Keeps the first file stored under a key.
  void RememberLocatedFile(const std::string &Key, const std::string &FilePath);
  std::string ReturnLocatedFile(const std::string &Key) const;
  // The data file of the variable TVar (or named Name): this node first, a variable of that
  // exact name on a level gives its data source's file name, else the level's answer of that
  // name; at the root its answer, else the file located for it on this node.
  std::string ReturnVariableFileName(const com::Ptr<qv::I_AOTVariable> &TVar, const std::string &Name) const;

  // ---- The data files of variables
  // Puts the node's copy of the template's own variable TV into Variables; for a text-file or
  // spreadsheet variable only once its data file is found: the stored one, a remembered answer,
  // the file of the variable it shares, or the user's choice in a file dialog, which is
  // remembered for the instance (and, on the user's word, stored as the variable's own). With a
  // Value, a copy that is there takes it. False only when the user cancels the dialog (no copy
  // then); never raises.
  bool LocateVariableFiles(const com::Ptr<qv::I_AOTVariable> &TV, const com::Variant &Value = com::Variant::missing());

  com::Ptr<AOObjectServer> get_Server() const { return server_; }
  void putref_Server(const com::Ptr<AOObjectServer> &server) { server_ = server; }
  std::string get_GeneratedFilePath() const { return generated_file_path_; }
  void put_GeneratedFilePath(const std::string &path) { generated_file_path_ = path; }
  std::string get_GeneratedFileRecordPath() const { return generated_file_record_path_; }
  void put_GeneratedFileRecordPath(const std::string &path) { generated_file_record_path_ = path; }
  int32_t get_GeneratedFileOwner() const { return generated_file_owner_; }
  void put_GeneratedFileOwner(int32_t owner) { generated_file_owner_ = owner; }

  // Takes apart the whole tree this node belongs to, from its top node down, depth first: each
  // node drops its parent, children and server, so that the nodes are freed once their last
  // outside holder lets go.
  void ReleaseTree();

 private:
  // Whether this node stands for the root template; 91 without a template.
  bool is_root() const;
  // The level that holds a variable named name (any case; with kinds_checked only one of the
  // kinds a value comes from), the ancestors from the parent up to below the root first and
  // then this node, with that variable; nullptr when none has one. 91 without a root.
  const AOIObject *level_with(const std::string &name, bool kinds_checked, com::Ptr<qv::I_AOTVariable> &variable) const;
  // The names the scan finds in text, as an array from 1, repeats left out.
  com::Variant scan(const std::string &text) const;
  // Drops the links of this node and of every node below it.
  void take_apart();
  // The steps of LocateVariableFiles that find the data file of a text-file (2) or spreadsheet
  // (3) variable; False when the user cancelled.
  bool locate_data_file(const com::Ptr<qv::I_AOTVariable> &TV, int32_t kind);
  // Whether a data file of that kind is there; a spreadsheet's relative name is taken in the
  // application's appobj directory.
  bool data_file_exists(const std::string &path, int32_t kind) const;
  std::string data_file_path(const std::string &path, int32_t kind) const;
  // The user's choice in the file dialog of that kind, "" when cancelled or when the dialog
  // cannot be shown.
  std::string choose_data_file(const com::Ptr<qv::I_AOTVariable> &TV, int32_t kind) const;
  // Asks whether the file found becomes TV's own for good, and stores TV when so.
  void offer_permanent_file(const com::Ptr<qv::I_AOTVariable> &TV) const;

  com::Ptr<qv::IGuidLib> guids_;
  // Files located for variables, by key.
  com::Ptr<com::Collection> located_files_ = com::make<com::Collection>();
  com::Ptr<qv::I_AOObject> app_object_;
  com::Ptr<AOIObjects> children_ = com::make<AOIObjects>();
  int32_t instance_ = 1;
  com::Ptr<qv::I_AOTVariables> variables_;
  com::Ptr<AOIObject> parent_;
  com::Ptr<qv::IGeneratedValues> generate_handle_;
  com::Ptr<qv::IStringProcessing> strings_;
  std::string container_id_;
  com::Ptr<qv::IFileRoutines> files_;
  std::string qvapp_, qorv_;
  com::Ptr<AOObjectServer> server_;
  int32_t number_of_instances_ = 0;
  std::string instance_id_;
  com::Ptr<qv::IRecordPath> record_path_;
  // Remembered file answers: (0 To 4, 0 To n), column 0 unused.
  com::Variant file_responses_;
  std::string generated_file_path_, generated_file_record_path_;
  int32_t generated_file_owner_ = qv::AOFileOwnedByAO;
  // The tables the node generates records in, one index per table from 1 (element 0 unused).
  com::Variant tables_, parent_tables_, table_row_ids_;
};

}  // namespace templatelib
