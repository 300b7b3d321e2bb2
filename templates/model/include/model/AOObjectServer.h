// TemplateLib.AOObjectServer: the template library's one service class. A client makes one and
// keeps it; it serves any number of applications, each named in every call by its application
// directory. This header is the server's inside: each concern adds its members here, defines
// them in a file of its own under src/server/ and lists the public ones in the member table
// (src/server/AOObjectServer_table.cpp); they all work on the state below.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/array.h"
#include "com/class_factory.h"
#include "com/collection.h"
#include "com/error.h"
#include "com/events.h"
#include "com/object.h"
#include "interfaces/ao_event_hub.h"
#include "interfaces/app_obj_write.h"
#include "interfaces/node_class.h"
#include "interfaces/record_path.h"
#include "interfaces/string_processing.h"
#include "interfaces/template_data.h"
#include "interfaces/templatelib.h"
#include "interfaces/templatelib_instances.h"
#include "model/AOProperties.h"
#include "model/instance_connections.h"
#include "templatelib/AOServerInterface.h"

namespace templatelib {

class AOIObject;
class RecordIntentFile;
class WebPageForm;
class TagAttributesDialog;

class AOObjectServer final
    : public com::Object<AOObjectServer, qv::I_AOObjectServer, com::IConnectionPointContainer> {
 public:
  // Makes the utility objects and loads the instance folder's node class. A failing step shows
  // its description in a box and fails the creation with its number, from
  // "AOObjectServer::Initialize|| Name=TemplateLib".
  AOObjectServer();
  // Releases the objects, closes the connections in the order they were opened, unloads the
  // library's forms; each step runs whatever the one before did.
  ~AOObjectServer() override;

  com::Ptr<com::IConnectionPoint> FindConnectionPoint(const std::string &iid) override { return points_.find(iid); }
  // Outside clients call the server through IAOServer, a part of this object.
  com::IUnknown *find_interface(const com::Guid &wanted) {
    return wanted == qv::IAOServer::iid ? &server_interface_ : nullptr;
  }

  // ---- The template server frame
  // A new template in memory for Qvapp, not stored; Nothing when its instance database cannot
  // be opened. A record or file template gets one empty property per column of its class table
  // but ID.
  com::Ptr<qv::I_AOObject> Create(const std::string &Qvapp, const std::string &Name, const std::string &Description,
                                  const com::Variant &ObjectType, const com::Variant &DefaultNumberInstances,
                                  const std::string &InstanceBaseName, std::string &InstanceDescription,
                                  const std::string &InstanceKey, const std::string &InstanceDisableFlagField,
                                  const std::string &GroupDescription, const std::string &DisableVariable,
                                  const std::string &DisableValue, int32_t IAddressOffset,
                                  const com::Variant &IAddressMultiplier);
  // The hub's new event object, to which a client connects its sink.
  com::Ptr<com::IDispatch> RegisterForEvents();
  // The path of the blank instance database; "" when it cannot be worked out.
  std::string ReturnBlankInstanceFile();

  // ---- The instance database
  // The open connection of Qvapp's instance database, from the cache (keyed by the directory as
  // given, in any case) or opened now, copying the blank database in when the file is missing;
  // nothing when it cannot be had (after message 1096 when there is no file). A database of
  // another version shows its message, and 999 follows from "OpenInstanceDatabase".
  std::optional<ado::Connection> OpenInstanceDatabase(const std::string &Qvapp);
  // Whether Qvapp's instance database is there, after copying the blank one in when it was not.
  bool EnsureInstanceDatabase(const std::string &Qvapp);
  // Copies the blank database to target (asking the user to locate it when it cannot be found),
  // never over a file that is there; raises nothing.
  void CopyBlankInstanceDatabase(const std::string &target);
  // The rows of System, names in upper case; what could be read when a row fails.
  com::Ptr<AOProperties> ReturnSystemProperties(const ado::Connection &connection);
  // Adds the root template rows that are missing; failures are absorbed.
  void CreateRootObjects(const std::string &Qvapp);
  // Whether ClassDefinitions has a row of that ID; False on any failure.
  bool ClassExists(const std::string &Qvapp, const std::string &ID);

  // ---- Reading templates
  // The template of that ID (blanks kept), or, for an ID of blanks, the first of that name in
  // any case; Nothing for the root template, an unknown one or no database. Errors of the
  // reading reach the caller.
  com::Ptr<qv::I_AOObject> GetAOObject(const std::string &Qvapp, const std::string &ID, std::string &Name);
  // The template of the recordset's current row, with its variables and properties read
  // through connection (Qvapp's instance database when it has none, which it then holds) and
  // its property page; Nothing without a connection or at the recordset's end. Neither moves
  // nor closes the recordset; errors reach the caller (13 for a kind that is no number).
  com::Ptr<qv::I_AOObject> LoadAOObject(const std::string &Qvapp, ado::Recordset &rows,
                                        std::optional<ado::Connection> &connection);
  // "<application>\AppObj\<name>.htm", the name being the template's ClassName or, without a
  // template, Name; "" for an empty application directory or a name that is no plain file
  // name (empty, ".", "..", holding a separator, ':' or a control character), so that a page
  // is never looked for, written or deleted elsewhere. Whether the file exists is not tested.
  std::string PropertyPagePath(const std::string &Qvapp, const com::Ptr<qv::I_AOObject> &ao,
                               const std::string &Name);

  // ---- Template relationships: every edge of the folder tree and of each container's inner tree
  // is one row of ClassRelationships.
  // The children (ID at (1, k), member at (2, k), k from 1) of the occurrence of ParentID under
  // ParentMember in Container's tree, in the order of their templates' names, then of their
  // members; a member blank of spaces also takes the links without one. Links to templates that
  // are gone are left out. The rows read so far when anything fails; never raises.
  com::Array ReturnChildIDs(const std::string &Qvapp, const std::string &Container, const std::string &ParentID,
                            const std::string &ParentMember);
  // Those children as templates, each carrying the member of its link.
  com::Ptr<qv::I_AOObjects> ReturnChildren(const std::string &Qvapp, const std::string &Container,
                                           const std::string &ID, std::string &Member);
  // Adds one link; a link that is there already, or any failure, is absorbed.
  void AddChildObject(const std::string &Qvapp, const std::string &ContainerID, const std::string &ParentID,
                      const std::string &ParentMember, const std::string &ChildID, const std::string &ChildMember);
  // Replaces AO's inner tree by the links of the list ((1..4, k): parent ID, parent member,
  // child ID, child member), the parent "NC_AO_FOLDER" standing for AO and replaced by its ID in
  // the list. All or nothing: when a link cannot be stored, the old tree stays.
  void SetChildObjects(com::Ptr<qv::I_AOObject> &AO, com::Variant &ParentChildIDList);
  // The templates of AO's inner tree in pre-order ((1, k) ID, (2, k) member), AO first; no rows
  // for a template that is no container. With ContainersOnly only the containers are listed
  // (those below other templates too). Errors reach the caller.
  com::Variant ReturnDescendentIDs(com::Ptr<qv::I_AOObject> &AO, bool &ContainersOnly, com::Variant &IDs);
  // Appends T (unless only containers are wanted and it is none) and its subtree in container
  // C's tree to L. A child that is among the ancestors of its occurrence (the list of IDs from
  // the container down to T) is neither listed nor walked, so that links forming a cycle end.
  com::Variant &CollectDescendentIDs(const com::Ptr<qv::I_AOObject> &T, std::string C, bool &F, com::Variant &L,
                                     std::vector<std::string> &ancestors);
  // Whether a container other than the template root uses the template of that ID (or, without
  // one, any template of that name) as a child. 91 without a database; errors reach the caller.
  bool AOObjectUsed(const std::string &Qvapp, const std::string &ObjectID, const std::string &ObjectName);

  // ---- Storing and deleting templates
  // Stores AO: its definition row, its page file renamed with it, its folder link, its variables
  // and their cross references, its record or file properties; announces the template read back
  // (code 4) and returns it. Nothing, raising nothing, when any step fails (the rows stored
  // before it stay) or AO has no name or ID. Of AO only HTMLPropertyPage changes.
  com::Ptr<qv::I_AOObject> UpdateObject(com::Ptr<qv::I_AOObject> &AO);
  // Renames the page of a template named OldName to NewPage, when both are pages of plain file
  // names and the old one exists; a page already at NewPage, or a failing rename, leaves both
  // as they are.
  void RenamePropertyPage(const std::string &Qvapp, const std::string &OldName, const std::string &NewPage);
  // The variable step of storing AO: every variable is found by ID or name or stored as new, and
  // cross-referenced to AO; a template that existed loses the cross references of the variables
  // it no longer has. Raises when a new variable cannot be stored.
  void StoreTemplateVariables(const com::Ptr<qv::I_AOObject> &AO, bool existed);
  // Adds the cross reference of a template and a variable; one there already, or any failure,
  // is absorbed.
  void AddTVariableXREF(const std::string &Qvapp, const std::string &ClassID, const std::string &TVariableID);
  // Deletes ClassID's cross references to variables not among IDs (all of them when IDs is
  // empty); any failure is absorbed.
  void PruneTVariableXREF(const std::string &Qvapp, const std::string &ClassID, const std::vector<std::string> &IDs);
  // Deletes the template of that ID (or, without one, of that name) with every class row on its
  // ID and its page file, and announces it (code 6). False for a template another uses, the root
  // and the three folders, a name no template has, no database or a definition row that could
  // not be deleted; failures after that are absorbed.
  bool DeleteObject(const std::string &Qvapp, const std::string &ID, const std::string &Name);

  // ---- Export and import of templates
  // Writes the template of ClassID (or, without one, of ClassName) in Qvapp, and for a container
  // every template of its inner trees, into the export database at AccessDatabaseFilePath
  // (asked for when empty, made from the blank database when missing). Raises nothing; a failure
  // part way keeps the rows written before it.
  void ExportApplicationObject(const std::string &Qvapp, const std::string &ClassName, const std::string &ClassID,
                               const std::string &AccessDatabaseFilePath);
  // The open export database at path (asked for when empty, made from the blank database when
  // missing); nothing when the user cancels or it cannot be opened.
  std::optional<ado::Connection> ChooseExportDatabase(const std::string &path);
  // T's rows in E: its definition, relationship and property rows unless E has T already, then
  // its cross references, variables (without values, query passwords emptied) and page. Errors
  // of the look-up and of copying the definition's tables reach the caller.
  void ExportObjectRows(com::Ptr<qv::I_AOObject> &T, ado::Connection &E);
  // Opens the import database at DatabaseFilePath read-only (asked for when no file is there)
  // and shows the import dialog on it for Qvapp. Raises nothing.
  void ImportTemplateLib(const std::string &Qvapp, const std::string &DatabaseFilePath);
  // Makes the import dialog, loads it from connection for Qvapp, shows it modally and unloads
  // it; False on any error.
  bool ShowImportDialog(const std::string &Qvapp, ado::Connection &connection);

  // ---- Template variables
  // Every variable of the application by name in any case, a second row of a name passed
  // over, constants with their current values; a row whose settings do not read shows a new
  // variable's. Never Nothing, never raises; with ParentID given, message 1100 and no
  // variables.
  com::Ptr<qv::I_AOTVariables> ReturnTVariables(const std::string &QvappDir, com::Variant &ParentID);
  // Stores the variable's row under ID (a new GUID for an ID of blanks), over a row of that ID,
  // and announces the variable (code 3). Nothing, with nothing announced, when anything fails.
  com::Ptr<qv::I_AOTVariable> AddTVariableToDatabase(const std::string &Qvapp, const std::string &ID,
                                                     const std::string &Name, const std::string &Value,
                                                     const std::string &DataSourceString,
                                                     const std::string &PresentationString,
                                                     const std::string &Description);
  // The variable of that ID, or for an ID of blanks the first of that name in any case;
  // Nothing when there is none. Errors reach the caller.
  com::Ptr<qv::I_AOTVariable> FindTVariable(const std::string &QvappDir, const std::string &TVariableID,
                                            const std::string &TVariableName);
  // Whether a template uses the variable of that ID (or, without one, of that name). A failing
  // query reaches the caller.
  bool TVarUsed(const std::string &Qvapp, const std::string &VariableID, const std::string &VariableName);
  // Deletes the rows of the variable of that ID (or, without one, of that name) and announces
  // it (code 5); False, with nothing deleted, for a variable a template uses, a built-in one or
  // none. Never raises.
  bool DeleteTVar(const std::string &Qvapp, const std::string &VariableID, const std::string &VariableName);

  // ---- Copies of variables
  // A copy of the variable of TVariableID (or, for an ID of blanks, of TVariableName) in
  // SourceQvapp, stored in DestinationQvapp (the source application when empty) under a new ID
  // and DestinationName, or the copy name when none is given or the destination has a variable
  // of that name; used by no template. Nothing when there is no source or no free name.
  com::Ptr<qv::I_AOTVariable> CopyTemplateVariable(const std::string &SourceQvapp, const std::string &TVariableID,
                                                   const std::string &TVariableName,
                                                   const std::string &DestinationName,
                                                   const std::string &DestinationQvapp);
  // The name for a copy of the variable TV or (without one) the template AO in Qvapp: its own
  // name when Qvapp has no variable (template) of it, else the first of "CopyOf" and the name,
  // cut to 26 characters, then those numbered 2 to 999, that no variable (template) has, in any
  // case; "" when all are taken, neither object is given or there is no database.
  std::string ReturnCopyName(const std::string &Qvapp, const com::Ptr<qv::I_AOTVariable> &TV,
                             const com::Ptr<qv::I_AOObject> &AO);

  // ---- Copies of templates
  // What one template copy carries through its walk: the source variables whose name the
  // destination has under another ID (renamed there at the end), and the containers whose copy
  // is under way (source ID, copy's ID), outermost first, so that links back to one of them point
  // to its copy instead of copying it again.
  struct TemplateCopy {
    com::Ptr<qv::I_AOTVariables> Clashes;
    std::vector<std::pair<std::string, std::string>> ContainersUnderWay;
  };
  // One container's inner tree as it is copied: the ID map (old ID at (1, k), its copy's at
  // (2, k), in the order copied, the container's own pair last) and the occurrences (template
  // ID, member) whose children were walked, so that each is walked once and cyclic links end.
  struct InnerTreeCopy {
    com::Variant IDMap;
    std::vector<std::pair<std::string, std::string>> Walked;
  };
  // A copy of the template of AOID (or, for an ID of blanks, of AOName) in SourceQvapp, stored
  // in DestinationQvapp (the source application when empty) under a new ID and DestinationName,
  // or the copy name when none is given or the destination has a template of it; a container
  // with copies of its whole inner tree. Into another application the source's variables are
  // stored there under their IDs, and those whose name another variable has there are renamed
  // to copy names afterwards. Nothing when there is no source, no free name or the copy could
  // not be stored; errors of the reading and of the variable rename reach the caller, and what
  // was stored before them stays.
  com::Ptr<qv::I_AOObject> CopyApplicationObject(const std::string &SourceQvapp, const std::string &AOID,
                                                 const std::string &AOName, const std::string &DestinationName,
                                                 const std::string &DestinationQvapp);
  // The copy of one template (and of a container's inner tree), as CopyApplicationObject
  // describes it, with L collecting the clashes.
  com::Ptr<qv::I_AOObject> CopyObject(TemplateCopy &L, const std::string &S, const std::string &ID,
                                      const std::string &Name, const std::string &N, std::string D);
  // Copies the children of T's occurrence in container C's tree of S into D and, below each,
  // its children in C, each template once: one already in the map, C itself or a container
  // under way is not copied again.
  void CopyChildObjects(TemplateCopy &L, const std::string &S, const com::Ptr<qv::I_AOObject> &T,
                        const std::string &D, const std::string &C, InnerTreeCopy &M);
  // Adds to D's tree of container DC a copy of each link of S's container SC whose two IDs the
  // map holds, with the IDs of their copies; a link to a template not in the map is not
  // copied. Failures are absorbed, each link on its own.
  void CopyClassRelationships(const std::string &S, const std::string &SC, std::string D, const std::string &DC,
                              const com::Variant &M);

  // ---- Renaming variables
  // Renames the variable of TVariableID to NewName and rewrites "{old name}" to "{NewName}" in
  // the texts of every template using it. False, with nothing changed, for no database, no such
  // variable, a name that is not valid or another variable's (in any case), each refusal of a
  // name shown in a box; False too when the variable or a template could not be stored (what
  // was stored before stays). A cross reference left by a template that is gone is passed over.
  bool RenameTemplateVariable(const std::string &Qvapp, const std::string &TVariableID, const std::string &NewName);
  // Replaces every reference to OldName by one to NewName (each put in braces unless it has
  // them) in AO's texts that may refer to variables: the common ones, then those of a file or
  // record template's properties. AO is not stored.
  com::Ptr<qv::I_AOObject> &RenameVariableInObject(com::Ptr<qv::I_AOObject> &AO, const std::string &OldName,
                                                   const std::string &NewName);

  // ---- Names for the import dialog
  // A name for a variable of the import that clashes with TV: asked with the copy name as the
  // proposal, again (after message 1053) while the answer names a variable of Qvapp; "" when the
  // user gives none.
  std::string AskNewVariableName(const std::string &Qvapp, const com::Ptr<qv::I_AOTVariable> &TV);

  // ---- Application constants
  // The variables of the application that are application constants, with their values.
  com::Ptr<qv::I_AOTVariables> ReturnApplicationConstants(const std::string &Qvapp);
  // Stores TV's whole row and announces it (code 3); TV, or Nothing when it was not stored.
  com::Ptr<qv::I_AOTVariable> SetApplicationConstantValue(const com::Ptr<qv::I_AOTVariable> &TV,
                                                          const std::string &Qvapp);
  // The stored value of TV's row, TV's Value when there is none or it is Null.
  std::string GetApplicationConstantValue(const com::Ptr<qv::I_AOTVariable> &TV, const std::string &Qvapp);
  // Gives TV its stored value when it is an application constant of a named application.
  void TakeConstantValue(const com::Ptr<qv::I_AOTVariable> &TV, const std::string &Qvapp);

  // ---- Refused record writes, for the error handlers of the record writes and updates
  // What to do about a write the database server refused with Number, Description and Source
  // (Context is not read): 535, a tag that exists with another definition, asks the tag
  // attribute dialog; Keep (1) or Change (2) goes into TagSettings (0 To 1: the write's tag-edit
  // mode and rule bits, each element the caller's variable by reference or a value), with Apply
  // to All into TagEdit and AttributeModFlags as well, and answers 2, retry; Cancel, the close
  // box and a 535 without "FldValue=" answer 4, another answer of the dialog 0. Any other error
  // is shown with its table, field and value in a critical box and answers 4.
  int32_t HandleRecordWriteError(int32_t Number, const std::string &Description, const std::string &Source,
                                 const std::string &Context, com::Variant &TagSettings);
  // The detail items of a server error text (those after its first "||", else all from its
  // second character on), each "" when absent; names in any case.
  void ParseErrorDetailText(const std::string &Text, std::string &Msg, std::string &ValFldName,
                            std::string &ValFldValue, std::string &ValTableName);
  // The dialog HandleRecordWriteError asks; the thread's frmTagAttributes while none is given.
  TagAttributesDialog *TagDialog = nullptr;

  // ---- Announcements on the application-object hub: a code, an object (Nothing when none)
  // and the extras the code carries; those left out go as missing. The object as the hub
  // left it.
  com::Variant Announce(int32_t code, const com::Variant &object, const com::Variant &extra1 = com::Variant::missing(),
                const com::Variant &extra2 = com::Variant::missing(),
                const com::Variant &extra3 = com::Variant::missing());

  // ---- Refreshing and modifying instances
  // Stores each value waiting in Ins's variable values (a NewValue other than the no-value
  // marker; "" is a value) into its TVariableValues row of Obj's instance, then takes it as the
  // entry's Value and marks nothing waiting; whether a value was stored. A value without a row
  // stays waiting. Only on a connection the cache holds for Obj's Qvapp; never raises, a
  // failing row is passed over.
  bool UpdateTVariableValues(const com::Ptr<qv::I_IObject> &Obj, const com::Ptr<qv::I_Instance> &Ins);
  // Rewrites the record of G's current instance under its template's DuplicateRecordAction,
  // with the server's tag settings as the write's own: a record that is gone is written anew
  // (or, under a rule, the one holding the key values adopted); one that is there is updated in
  // place, moved, or (its key values now another record's) exchanged for that one, which is then
  // deleted at once and queued again unless a second object holds it. A record FindRecord finds
  // that is the instance's own counts as unchanged. G then names the record the instance keeps;
  // an instance without a record keeps none. Succeeded is False when the refused-write handling
  // gives a step up; the database server's Qorv is not set.
  void RefreshInstanceRecord(const com::Ptr<AOIObject> &G, bool &Succeeded);
  // Brings every instance of the object (InstantiatedObj; fetched again by its ID without its
  // instance list; else the object of InstanceID or of the qualified ObjectName) and the objects
  // below it up to date, its variables worked out anew, each instance asked with message 1041:
  // one newly disabled loses its output (events 7, then 8), one enabled again is made anew under
  // its number (8, then 8), any other has its record or files rewritten and its rows written
  // (9 with its number). A failure or cancel records 999 and ends the whole refresh; an error
  // reaches the caller once the action is ended.
  void RefreshIObject(const std::string &Qvapp, const com::Ptr<qv::I_IObject> &InstantiatedObj,
                      const std::string &InstanceID, const std::string &ObjectName, bool &ProvideFeedback);
  // The same for one instance (of InstanceID's InstanceNumber, else of the key the qualified
  // ObjectName's last level gives), starting from its stored values, with no event of its own
  // for an instance only regenerated. Goes on past the errors of its steps; box 1044 for an
  // instance not found.
  void RefreshIObjectInstance(const std::string &Qvapp, const std::string &ObjectName, const std::string &InstanceID,
                              int32_t InstanceNumber, bool &ProvideFeedback);
  // RefreshIObjectInstance as a client calls it: the first error ReportError raised in it is
  // raised once it has ended.
  void ClientRefreshIObjectInstance(const std::string &Qvapp, const std::string &ObjectName,
                                    const std::string &InstanceID, int32_t InstanceNumber, bool &ProvideFeedback);
  // Refreshes each instance of Obj below Above's node and, below each, its child objects;
  // Recalculate works the variables out anew, else they start from the stored values. Stops at
  // the first failure or cancel (LastErrorNumber above 0).
  void RefreshInstantiatedObject(const com::Ptr<qv::I_IObject> &Obj, const com::Ptr<AOIObject> &Above,
                                 bool Recalculate);
  // Stores the values waiting in AOIObj's instances and, when one was waiting, generates the
  // object again from the stored values; its InstanceID when a value was stored, else "".
  // Message 1010 asked first; EndFeedBack raised at the end whatever ProvideFeedback says.
  std::string ModifyIObject(com::Ptr<qv::I_IObject> &AOIObj, bool &ProvideFeedback);
  // The same for one instance: Ins, else the one of InstanceKey, else of InstanceNumber (handed
  // back through Ins), regenerated with RefreshIObjectInstance; "" when there is none. Goes on
  // past the errors of its steps.
  std::string ModifyIObjectInstance(com::Ptr<qv::I_IObject> &AOIObj, com::Ptr<qv::I_Instance> &Ins,
                                    int32_t &InstanceNumber, std::string &InstanceKey, bool &ProvideFeedback);
  // ModifyIObjectInstance as a client calls it (see ClientRefreshIObjectInstance).
  std::string ClientModifyIObjectInstance(com::Ptr<qv::I_IObject> &AOIObj, com::Ptr<qv::I_Instance> &Ins,
                                          int32_t &InstanceNumber, std::string &InstanceKey, bool &ProvideFeedback);

  // ---- The instance recordsets, through which creating operations add instance rows
  // Opens the six recordsets on Qvapp's database at the first use (only counts a nested one).
  // A failed open closes what was opened and raises its error again.
  void OpenInstanceRecordsets(const std::string &Qvapp);
  // Counts a use off; the last closes and releases the six. Never raises.
  void CloseInstanceRecordsets();
  // Whether InstanceDefinitions has a row of InstanceID; False when the query fails. A failure
  // to get the connection reaches the caller.
  bool InstanceIDExists(const std::string &Qvapp, const std::string &InstanceID);

  // ---- The instance rows of one instance of G (its current Instance), each call in one
  // transaction of its connection, each row judged alone: a refused or failing row is passed
  // over and the others are committed. Neither raises.
  // Appends the rows of a new instance through the open instance recordsets (nothing while they
  // are closed); the definition and relationship rows of a further instance are refused by
  // their keys and the first ones stay.
  void AddInstanceRows(const com::Ptr<AOIObject> &G);
  // Inserts each row of an instance generated again, updating the row of its key where the
  // insert fails; the definition and relationship rows keep what they hold. Nothing without a
  // connection for G's Qvapp.
  void UpdateInstanceRows(const com::Ptr<AOIObject> &G);

  // ---- Remembered answers of instances: the UserResponses rows, written and read only on a
  // connection the cache holds already (defined with the instance services, in instances/).
  // Gives the row of (InstanceID, OwnerID, ResponseType) the three responses, adding it when
  // there is none, so that a key has one row. Nothing without an open connection for Qvapp;
  // every failure is swallowed.
  void RememberUserResponse(const std::string &Qvapp, const std::string &InstanceID, const std::string &OwnerID,
                            int32_t ResponseType, const std::string &Response, const std::string &Response2,
                            const std::string &Response3);
  // Hands each row of InstanceID (of G's own InstanceID when that is blank) to G's
  // ApplyUserResponse, in the order the rows were written. Nothing without an open connection
  // for G's Qvapp; a failure ends the loading quietly, what was handed over stays.
  void LoadUserResponses(const com::Ptr<AOIObject> &G, const std::string &InstanceID = "");
  // The stored variable values of one instance in the order read; Nothing when it has none or
  // without an open connection for Qvapp, or on any failure.
  com::Ptr<qv::I_AOTVarInstances> ReturnTVariableValues(const std::string &Qvapp, const std::string &InstanceID,
                                                        int32_t InstanceNumber);
  // The stored values of the variables Names(1 To upper bound) names over all instances of
  // InstanceID, by name, one item per variable (the last value read wins); Nothing for an upper
  // bound below 1, no rows or any failure.
  com::Ptr<qv::I_AOTVarInstances> ReturnTVariableValuesByName(const std::string &Qvapp, const std::string &InstanceID,
                                                              const com::Variant &Names);
  // Whether RowIDs names the record under two or more instantiated objects; True too when that
  // cannot be told, so that a record of unknown owners is never deleted.
  bool ReturnRecordOwners(const std::string &Qvapp, const std::string &Table, const std::string &RowID);

  // ---- The frame of the instance operations (defined with the instance services, in
  // instances/): every public instance operation runs between BeginServerAction and
  // EndServerAction, which nest; the outermost end carries out the queued record deletions and
  // file rewrites unless an error was recorded since the last ClearLastError.
  // Opens an action when none is open (resetting the tag settings no client has set); nothing
  // while one is open.
  void BeginServerAction();
  // Closes an action; at the outermost end (also without a Begin) resets the tag settings no
  // client has set, flushes the queues when no error is recorded and empties them; then resets
  // GeneratedValues and raises EndFeedBack in every case. A failing step does not stop the next.
  void EndServerAction();
  // Forgets the last error (and lets end-of-file messages be shown again).
  void ClearLastError();
  // Records an error and ends the open action's hold: the counter and both tag settings go to 0,
  // whoever set them, so that the next end drops the queues.
  void SetLastError(int32_t Number, const std::string &Description, const std::string &Source);
  // Shows Description in a critical box captioned "TemplateLib"; in silent mode raises Number
  // from Source with Description instead, the first such error of a client call kept for it.
  void ReportError(const std::string &Description, const std::string &Source, int32_t Number);
  // Makes the configuration database server's object on first need and keeps it for the
  // server's life; a failure to make it (429 for a class not registered) reaches the caller.
  void ConnectCDBServer();
  // Copies G's evaluated base name, description, disabled flag (-1 or 0), key and current
  // instance number into Ins.
  void SetInstanceDetails(const com::Ptr<AOIObject> &G, const com::Ptr<qv::I_Instance> &Ins);
  // Empties PendingQueue; nothing when it was never made.
  void ClearPendingQueue();
  // Adds Item to PendingQueue keyed by itself, making the queue when it is missing.
  void AddPendingItem(const com::Variant &Item);
  // The queued record deletions and file rewrites: the clears empty a queue (making it when it
  // is missing); the flushes carry the entries out and leave them queued.
  void ClearRecordDeleteQueue();
  void FlushRecordDeletes();
  void ClearFileRewriteQueue();
  void FlushFileRewrites();
  // The progress events of __AOObjectServer to the connected sinks. RaiseProvideFeedback is
  // False when a sink set Cancel (True without sinks); what a sink writes into ServerAction is
  // not read back.
  bool RaiseProvideFeedback(const std::string &Description);
  void RaiseBeginFeedBack(int32_t &ServerAction);
  void RaiseEndFeedBack();
  // Raises ProvideDetails to the connected sinks.
  void RaiseProvideDetails(const std::string &Description);
  // The tag settings every record write passes; a client that sets either keeps both in force
  // across actions until an error is recorded.
  int32_t get_TagEdit() { return TagEdit; }
  void put_TagEdit(int32_t value) {
    TagEdit = value;
    TagSettingsSetByClient = true;
  }
  int32_t get_AttributeModFlags() { return AttributeModFlags; }
  void put_AttributeModFlags(int32_t value) {
    AttributeModFlags = value;
    TagSettingsSetByClient = true;
  }
  // The configuration host's client directory below the installation directory.
  std::string HostClientDirectory();
  bool get_SilentMode() { return SilentMode; }
  void put_SilentMode(bool value) { SilentMode = value; }
  // The window a dialog of the library is to be owned by, as the client last set it.
  int32_t get_ParentHWnd() { return ParentHWnd; }
  void put_ParentHWnd(int32_t value) { ParentHWnd = value; }
  // Whether the product key has the value ASAPMode; False when it cannot be read.
  bool ReadASAPMode();

  // ---- Deleting everything
  // Deletes every template of the three folders, then every variable the server lets go (not
  // the reserved ones). The first error reaches the caller; what was deleted stays deleted.
  void DeleteAllAppObjects(const std::string &Qvapp);

  // ---- Destination check and variable prompts (prompt and answer arrays: (0 To 2, 0 To n),
  // column i from 1 a variable's name and its presentation text or answer)
  // Whether Qvapp holds the application marker qvapp.id; without it ReportError (999) of
  // message 1095.
  bool CheckDestinationQvapp(const std::string &Qvapp);
  // The answers of the generic prompt dialog for the prompts; Empty, with Cancelled as it was,
  // when there is nothing to prompt for. Cancelled tells whether the user cancelled.
  com::Variant ShowPromptDialog(com::Variant &Prompts, bool &Cancelled);
  // Asks for the prompted variables, through the template's property page when it has one and
  // the generic dialog for those left, and hands each answer of a variable of G's template to
  // G. False when the user cancelled; PageCancelled tells whether it was the page.
  bool PromptForVariableValues(com::Variant &Prompts, const com::Ptr<AOIObject> &G, bool &PageCancelled);
  // Whether AO's property page file is there (only a page of a plain file name in AppObj).
  bool PropertyPageExists(const com::Ptr<qv::I_AOObject> &AO);
  // Shows the property page of G's template without modality, focused and on top, and waits
  // while it is visible, letting the forms layer's events run and sleeping 10 ms a turn. On OK
  // hands each answer of a variable of the template to G, leaves in Prompts the prompts the page
  // did not answer and is True; on a cancel sets PageCancelled and is False; any failure is
  // False with PageCancelled as it was. The page is unloaded on every way out.
  bool ShowPropertyPage(com::Variant &Prompts, const com::Ptr<AOIObject> &G, bool &PageCancelled);
  // The page ShowPropertyPage shows; the thread's frmWebPage while none is given.
  WebPageForm *PageDialog = nullptr;

  // ---- Variable values of an instance (variable lists: names at 1 to the upper bound)
  // Gives each listed variable of G that has no value yet its value: stored for the object (by
  // instance number for an Existing one, whose remembered answers are loaded too, and by name
  // for the variables naming it or static), an application constant's, a data file's, and last
  // the user's on the property page and in the prompt dialog. False when a data file cannot be
  // located, a listed variable's data file is at its end, or the user cancels (Cancelled tells
  // the property page's cancel). Errors of the stored-value reads and the prompts reach the
  // caller.
  bool SetInstanceVariables(const com::Ptr<AOIObject> &G, const com::Variant &Names, bool Existing,
                            bool &Cancelled);
  // Whether a variable of the list (all of G's template when Names is no array) is at the end
  // of its data file, not counting those in PendingQueue; the first such is shown in box 1105
  // unless SuppressEOFMessages is set. A failing check counts as not at the end.
  bool CheckVariablesAtEOF(const com::Ptr<AOIObject> &G, const com::Variant &Names);
  // Each element (1.., 1..) of a two-dimensional array as the string helper's text of it; row
  // and column 0 untouched. Answers Empty.
  com::Variant ConvertArrayStrings(com::Variant &Array);
  // Replaces the file's contents by Text and a line end; a failure is silent.
  void WriteFileText(const std::string &Path, const std::string &Text);
  // The stored values of G's current instance for the entered-value variables (kind 0) of its
  // template, in the order read; Nothing when there are none, without an open connection for
  // G's Qvapp, or on any failure.
  com::Ptr<qv::I_AOTVarInstances> ReturnTVariableValuesByID(const com::Ptr<AOIObject> &G);

  // ---- Deleting instances: an instance goes with its child objects first, then the record or
  // file it generated and its rows; the object's own rows go with its last instance. Each
  // instance is announced as "Removing  <base> . <key> " (and the object's last as "<base>
  // Deleted") to ProvideFeedback, whose cancel records 999 "Operation aborted" from no source;
  // every level returns once an error is recorded, and the members return normally. An object
  // or instance not found deletes nothing.
  // The object given (looked up again by its ID when it came without its instances), else that
  // of InstanceID or the qualified ObjectName, with every instance; no event on the hub.
  void DeleteIObject(const std::string &Qvapp, const com::Ptr<qv::I_IObject> &InstantiatedObj,
                     const std::string &InstanceID, const std::string &ObjectName, bool &ProvideFeedback);
  // The instance InstanceNumber (above 0), else the one whose key the last level of ObjectName
  // names, of the object of InstanceID or ObjectName; code 7 on the hub.
  void DeleteIObjectInstance(const std::string &Qvapp, const std::string &ObjectName, const std::string &InstanceID,
                             int32_t InstanceNumber, bool &ProvideFeedback);
  // The last NumberInstances instances, highest number first, each announced with code 7; more
  // than the object has takes the whole object, unannounced, and 0 or less nothing.
  void RemoveObjectInstances(const std::string &Qvapp, int32_t NumberInstances,
                             const com::Ptr<qv::I_IObject> &InstantiatedObj, const std::string &InstanceID,
                             const std::string &ObjectName, bool &ProvideFeedback);
  // Every instance of the object, as DeleteIObject finds it, in list order; the object's rows go
  // with the last. Errors other than a cancel reach the caller.
  void DeleteInstanceTree(const std::string &Qvapp, const com::Ptr<qv::I_IObject> &InstantiatedObj,
                          const std::string &InstanceID = "", const std::string &ObjectName = "");
  // One instance of the object (by InstanceKey, or InstanceNumber for a blank key): its record
  // unless another object holds it too, its separate file when the library wrote it inside the
  // application, its share of a common file (rewritten at the end of the action), its rows and
  // its list entry. A failing step is passed over; nothing at all when the instance database
  // cannot be opened.
  void DeleteInstanceRows(const com::Ptr<qv::I_IObject> &InstantiatedObj, const std::string &InstanceKey,
                          int32_t InstanceNumber);

  // ---- Reading instantiated objects (nothing is written; a failing read answers less)
  // The object of InstanceID (of the qualified ObjectName when the ID is blank), with its
  // instances when IncludeInstanceData, their stored values and OPC items on request; its
  // ParentInstanceID is ParentID, or "?" when blank. Nothing without a database or a
  // definition row, or on any failure after the name's look-up.
  com::Ptr<qv::I_IObject> GetIObject(const std::string &Qvapp, const std::string &InstanceID,
                                     const std::string &ObjectName, const std::string &ParentID, int32_t ParentNumber,
                                     bool &IncludeInstanceData, bool &IncludeTVarData, bool &IncludeOPCItemData);
  // The objects below instance InstanceNumber of ID, by base name and member, with their
  // instances; those read before a failure; Nothing without a database.
  com::Ptr<qv::I_IObjects> ReturnIChildren(const std::string &Qvapp, const std::string &ID, int32_t InstanceNumber);
  com::Ptr<qv::I_IObjects> ReturnInstantiatedRootObjects(const std::string &Qvapp);
  // The record (a record template) or file (any other kind) that the instance generated, from
  // AOIObj when given, else from the other arguments; only on a database this server object has
  // opened. Nothing when there is none.
  com::Ptr<qv::I_AOIObjectData> ReturnIObjectData(int32_t InstanceNumber, const com::Ptr<qv::I_IObject> &AOIObj,
                                                  const std::string &Qvapp, const std::string &InstanceID,
                                                  int32_t ObjectType);
  // The chain of generation objects above InstanceID, its variables set from the database: the
  // root, then each ancestor instance from the top down; the direct parent's node is answered.
  com::Ptr<AOIObject> BuildAOIObject(int32_t Unused, const std::string &Qvapp, const std::string &InstanceID);
  // The parent instances of InstanceID ((1, j) ID, (2, j) number, j = 1 the direct parent),
  // appended to List. Database errors reach the caller.
  com::Variant ReturnInstanceAncestors(const ado::Connection &Connection, const std::string &InstanceID,
                                       com::Variant List = com::Variant::missing());
  // The root generation object for an operation on InstanceID, with its remembered answers.
  com::Ptr<AOIObject> ReturnInstanceRootAOIObject(const std::string &Qvapp, const std::string &InstanceID);

  // ---- Generated records (the write tag settings start as TagEdit and AttributeModFlags)
  // The tag settings of one record write and the array (0 To 1) of references to them through
  // which HandleRecordWriteError hands its choice back.
  struct RecordWriteTags {
    explicit RecordWriteTags(const AOObjectServer &server);
    RecordWriteTags(const RecordWriteTags &) = delete;
    RecordWriteTags &operator=(const RecordWriteTags &) = delete;
    int32_t TagWrite, AttributeModRules;
    com::Variant Settings{com::Array(com::VarType::Variant, {{0, 1}})};
  };
  // Runs Step, and again for as long as HandleRecordWriteError answers its error with 1 or 2,
  // with Tags as the handler left them (no limit: each retry needs the handler's answer). False
  // once it answers anything else; an error of the handler itself reaches the caller.
  bool MakeRecordWriteStep(RecordWriteTags &Tags, const std::function<void()> &Step);
  // Table (row 1 field names, row 2 texts) with each text of G's template substituted with G's
  // values.
  com::Variant InstanceFieldValues(const com::Ptr<AOIObject> &G, const com::Variant &Table);
  // Writes the record of G's current instance in its template's TablePath through CDBServer:
  // under DuplicateRecordAction 0 a new one, else the record FindRecord finds on the
  // DuplicateRecordFields (updated with the values under 2) or a new one when there is none; G
  // keeps the row identifier for the table. Every failing step goes through
  // MakeRecordWriteStep; False when one is given up.
  bool WriteInstanceRecord(const com::Ptr<AOIObject> &G);
  // Whether Fields, an existing record, holds the values of G's instance (FieldValues, or G's
  // own substituted ones when missing) in each of the template's DuplicateRecordFields, a field
  // the record keeps in upper case compared in upper case; False on any failure.
  bool DuplicateFieldsMatch(const com::Ptr<AOIObject> &G, const com::Ptr<qv::IFields> &Fields,
                            const com::Variant &FieldValues = com::Variant::missing());
  // Keeps what the record of G's current instance is about to be written with (Path, Values) in
  // this server's record intent file, until AddInstanceRows commits the rows that name it;
  // raises 75 when the file cannot be written.
  void BeginRecordIntent(const com::Ptr<AOIObject> &G, const std::string &Path, const com::Variant &Values);
  // Removes the records that creations in processes that are gone had the database server
  // write and never named in instance rows, as their record intent files tell, and says so once
  // for each. A record that an instance row names stays, as does a file that cannot be settled
  // now (for the next creation).
  void RemoveAbandonedRecords(const std::string &Qvapp);
  // Queues the deletion of the record RowID of the table that the record path text Path names,
  // for the outermost end of the action; the same record may be queued twice.
  void QueueRecordDelete(const com::Variant &Path, const com::Variant &RowID);
  // The tag fields holding a tag of the record that instance InstanceNumber of Obj generated,
  // each with its template text, and the record's path and row identifier as MiscProperties;
  // empty, without a call to the database server, when the instance has no record. An error
  // before the fields are listed reaches the caller; a field that fails is left out.
  com::Ptr<qv::I_AOOPCItems> ReturnOPCItems(const com::Ptr<qv::I_IObject> &Obj, int32_t InstanceNumber);

  // ---- Qualified names ("Pump(2).Valve", "Pump.K2.Valve.V5")
  // (0 To 2, 0 To k): level c's name and instance text; 5 for a level with "(" and no ")" after.
  com::Variant SplitQualifiedName(const std::string &Name);
  // The InstanceID the name designates, each level looked up below the instance the level above
  // names; "" when a level is not found, "AObjectInstancesRoot" for no level.
  std::string InstanceIDFromQualifiedObjectName(const std::string &Qvapp, const std::string &ObjectName);
  // The name of InstanceID (of its instance InstanceNumber when given) in that syntax; "" without
  // a database, for an object not found (syntaxes 0 and 2) or another syntax.
  std::string QualifiedObjectNameFromInstanceID(const std::string &Qvapp, const std::string &InstanceID,
                                                int32_t NameSyntax = qv::AOINInstanceName,
                                                const com::Variant &InstanceNumber = com::Variant::missing());
  // The child of ParentID (below its instance ParentNumber when given) of that base name; "".
  std::string FindChildInstanceID(const std::string &Qvapp, const std::string &Name, const std::string &ParentID,
                                  const std::optional<int32_t> &ParentNumber);
  // That child's ID and the number of its instance with Key; "" and 0 when there is none.
  void FindChildInstanceNumber(const std::string &Qvapp, const std::string &Name, const std::string &Key,
                               const std::string &ParentID, const std::optional<int32_t> &ParentNumber,
                               std::string &InstanceID, int32_t &InstanceNumber);

  // ---- The parent record of a record template
  // Makes sure G's records have a parent row: its ParentTablePath held by G or an ancestor, or
  // chosen by the user after box 1015 (No, or no row chosen after box 1016, is False); then
  // registers the template's own table on G. Errors reach the caller.
  bool FindParentRecord(const com::Ptr<AOIObject> &G);
  // Registers each level of the record path on G's parent with its row, deepest first, and
  // remembers each for G's instance; nothing for a path of no level. A text the record path
  // refuses raises its error 5 and changes nothing.
  void SetParentFromPath(const com::Ptr<AOIObject> &G, const std::string &Path);

  // ---- Parent records of record templates
  // Has the user choose a parent row for each level of the template's ParentTablePath that no
  // node of G's line registers, top level first; False at the first level left without one
  // (the levels before it stay registered). The template's property errors reach the caller.
  bool ReturnParentRecords(const com::Ptr<AOIObject> &G);
  // The rows of the level's table offered in frmSelectParent; the chosen one is registered on
  // G's parent and remembered for the instance. False on a cancel, and after a box with its
  // description on any failure.
  bool ChooseParentRecord(const com::Ptr<AOIObject> &G, const std::string &LevelPath, const std::string &ParentPath);

  // ---- File generation (a file template's instances each write a file, or share one)
  // The file output of G's current instance: its own file written now (FileObjectCreation 1), or
  // a rewrite of the shared file queued (0); G keeps the file's path, record path text (the whole
  // path, application directory first) and owner for its FileIDs row. False, with nothing
  // written, queued or announced, for a variable G does not know, a number property that is no
  // number, a failing database server, a file path outside the application directory (see
  // server/generated_file_paths.h) or a file that could not be written.
  bool WriteInstanceFiles(const com::Ptr<AOIObject> &G);
  // Writes G's separate file at the native FilePath by FileExistsAction: the owner (0 written, 1
  // a file that exists left as it was); nothing when it could not be written. Another
  // FileObjectCreation than 0 or 1 writes nothing and answers 0.
  std::optional<int32_t> WriteInstanceFile(const com::Ptr<AOIObject> &G, const std::string &FilePath,
                                           const std::string &Text);
  // Makes the missing folders of the file's path and replaces the file by Text and CR LF, bytes
  // unchanged; whether it was written (the old file stays whole when not).
  bool WriteTextFile(const std::string &FilePath, const std::string &Text);
  // Text with each scanned reference "{name}" replaced in turn by G's value of the name, so that
  // a value holding a later reference is replaced too; 999 from "AOObjectServer:SubstituteVars"
  // (message 1013) for a name G does not know.
  std::string SubstituteVars(const std::string &Text, const com::Ptr<AOIObject> &G);
  // Queues the rewrite of a shared file under BaseName & TemplateID; a second request of the
  // same key is dropped.
  void QueueFileRewrite(const std::string &Qvapp, const std::string &BaseName, const std::string &TemplateID,
                        const std::string &FilePath, const std::string &RecordPathText);
  // Writes the shared file again from the object's enabled instances that the instance database holds,
  // in instance number order (at the path worked out for the first), or deletes FilePath and
  // announces RecordPathText when none is left. Raises nothing: a failure before the write
  // leaves the file as it was; a path outside the application is neither written nor deleted.
  void RewriteSharedFile(const std::string &Qvapp, const std::string &BaseName, const std::string &TemplateID,
                         const std::string &FilePath, const std::string &RecordPathText);
  // Closes the files of OpenFiles and empties it.
  void CloseAllFiles();
  std::vector<int> OpenFiles;
  // ---- Creating and adding instances (instance members, defined in instances/)
  // The instantiated object of ClassID's template (ClassName's when ClassID is blank) in
  // strQvapp with NumberOfInstances instances (asked for or computed when missing), each with its
  // record or file, rows and child objects, announced with code 8; its InstanceID, "" when
  // nothing was made. An object of that template and base name there already takes further
  // instances (AddObjectInstances' answer); one of another template is refused (1021). A count
  // that is no number is 13, a count or number range beyond 32 bits 6; a raised error passes
  // after the action has ended, its recordsets closed and its tree released.
  std::string CreateIObject(const std::string &strQorv, const std::string &strQvapp, const std::string &ClassName,
                            const std::string &ClassID, const com::Variant &NumberOfInstances,
                            std::string &ParentPath, bool &ProvideFeedback);
  // Makes instances First to Last of G, each with its record or file, rows and child objects;
  // False when one failed (a failed record removes the instance the operation was making), True
  // at once while an error is recorded.
  bool CreateNewInstances(const com::Ptr<AOIObject> &G, int32_t First, int32_t Last);
  // Deletes the instance the operation was making at the top when G's record failed, with all
  // below it, and nothing that was there before the operation.
  void RemoveFailedInstance(const com::Ptr<AOIObject> &G);
  // NumberInstances further instances of the object (InstantiatedObj, else that of InstanceID or
  // ObjectName), numbered on from the highest in use, past those its instance list holds, each
  // with its record or file, rows and child objects, announced together with code 8; the
  // object's InstanceID, "" when there is none. Raised errors pass as CreateIObject's do.
  std::string AddObjectInstances(const std::string &Qvapp, const std::string &Qorv, int32_t NumberInstances,
                                 const com::Ptr<qv::I_IObject> &InstantiatedObj, const std::string &InstanceID,
                                 const std::string &ObjectName, bool &ProvideFeedback);
  // One instance of the object of InstanceID (numbered InstanceNumber) or of the qualified
  // ObjectName (numbered by its last level's number, or by the number whose key is the level's
  // key), with its record or file, rows and child objects, which take its number where it is
  // free; announced with code 8. The object's InstanceID whatever became of the instance, "" when
  // there is no object. Goes on past every error of its steps (see ClientCall).
  std::string CreateIObjectInstance(const std::string &Qvapp, const std::string &ObjectName,
                                    const std::string &InstanceID, int32_t InstanceNumber, bool &ProvideFeedback);
  // CreateIObjectInstance as a client calls it: the first error reported in it is raised.
  std::string ClientCreateIObjectInstance(const std::string &Qvapp, const std::string &ObjectName,
                                          const std::string &InstanceID, int32_t InstanceNumber,
                                          bool &ProvideFeedback);
  // The generation object of the instance an adding operation is making; nullptr outside one.
  const AOIObject *AddedInstance = nullptr;
  // The root generation object above a new object of AO: the in-memory root template, with the
  // container and ID of AO's kind of folder.
  com::Ptr<AOIObject> CreateRootAOIObject(const com::Ptr<qv::I_AOObject> &AO, const std::string &Qvapp,
                                          const std::string &Qorv);
  // The number of instances of G: the leading number of its template's DefaultInstances with
  // G's variables, or of the user's answer for "?" (0 for Cancel), rounded half to even; 0 when
  // the variables it needs cannot be set. 6 beyond 32 bits.
  int32_t GetNumberInstances(const com::Ptr<AOIObject> &G);
  // The highest instance number of G's template and evaluated base name; 0 for none and on any
  // failure, and without a cached connection for G's Qvapp.
  int32_t ReturnMaxInstanceNumber(const com::Ptr<AOIObject> &G);
  // The number a child instance of G's template takes while an instance of a requested number is
  // made: Requested when it is free, else one above the highest (1 when there is none).
  int32_t AvailableInstanceNumber(const com::Ptr<AOIObject> &G, int32_t Requested);
  // The instance number whose evaluated key is Key (case counts) for the new instance's node G;
  // 0 when none is, or when none of the first MaxKeyCandidates numbers is: a key variable whose
  // data never ends would search for ever.
  int32_t PrepareInstance(const com::Ptr<AOIObject> &G, const std::string &Key);
  static constexpr int32_t MaxKeyCandidates = 100000;

  // ---- Errors a client receives from the operations that go on past the errors of their steps
  // (CreateIObjectInstance, RefreshIObjectInstance, ModifyIObjectInstance). Such an operation
  // absorbs every error raised in it, those ReportError raises in silent mode included, and goes
  // on along its failure path. Its member-table entry runs it inside a ClientCall, which raises
  // the first error ReportError raised meanwhile once the operation has returned; the library's
  // own calls of it run outside one and keep absorbing it. How the operation was called decides,
  // not the action counter, which the early end of an inner deletion resets.
  class ClientCall {
   public:
    explicit ClientCall(AOObjectServer &server);
    // Ends the call; an enclosing client call takes over again.
    ~ClientCall();
    // Raises the first error ReportError raised since the call began; nothing when none did.
    void RaiseReportedError() const;

    ClientCall(const ClientCall &) = delete;
    ClientCall &operator=(const ClientCall &) = delete;

   private:
    AOObjectServer &server_;
    std::optional<com::Error> reported_;
    std::optional<com::Error> *outer_;
  };
  // The innermost client call's first reported error; nullptr outside a client call.
  std::optional<com::Error> *ClientReportedError = nullptr;

  // ---- State, as long as the object lives
  // Outside utility objects, made at creation.
  com::Ptr<qv::ITemplateReplication> DataSourceScratch;
  com::Ptr<qv::ITemplatePresentation> PresentationScratch;
  com::Ptr<qv::IGuidLib> Guids;
  com::Ptr<qv::IFileRoutines> Files;
  com::Ptr<qv::IStringProcessing> Strings;
  com::Ptr<qv::IHTMLGenerate> HTML;
  com::Ptr<qv::IRecordPath> RecordPath;
  com::Ptr<qv::IAOEventHub> AOEventHub;
  com::Ptr<qv::IGeneratedValues> GeneratedValues;
  // The node class NC_AOINSTANCE_FOLDER, whose property names the blank instance database.
  com::Ptr<qv::INodeClass> InstanceFolder;
  // The configuration database server's object, made on first need.
  com::Ptr<qv::IAppObjWrite> CDBServer;
  InstanceConnections Connections;

  // The operation and error state of the instance operations.
  int32_t LastErrorNumber = 0;
  std::string LastErrorDescription;
  std::string LastErrorSource;
  bool SuppressEOFMessages = false;
  bool SilentMode = false;
  int32_t ServerActionCount = 0;
  int32_t TagEdit = 0;
  int32_t AttributeModFlags = 0;
  bool TagSettingsSetByClient = false;
  com::Ptr<com::Collection> RecordDeleteQueue = com::make<com::Collection>();
  com::Ptr<com::Collection> FileRewriteQueue = com::make<com::Collection>();
  com::Ptr<com::Collection> PendingQueue = com::make<com::Collection>();
  int32_t RequestedInstanceNumber = 0;
  int32_t ParentHWnd = 0;

  // The instance recordsets, open exactly while the count is above 0.
  std::optional<ado::Recordset> DefinitionsRecordset;
  std::optional<ado::Recordset> RelationshipsRecordset;
  std::optional<ado::Recordset> VariableValuesRecordset;
  std::optional<ado::Recordset> RowIDsRecordset;
  std::optional<ado::Recordset> FileIDsRecordset;
  std::optional<ado::Recordset> DetailsRecordset;
  // Their connection, in whose transactions AddInstanceRows writes.
  std::optional<ado::Connection> RecordsetsConnection;
  int16_t RecordsetUseCount = 0;
  // The record intent file of the creation in progress, made at its first new record.
  std::shared_ptr<RecordIntentFile> RecordIntents;

 private:
  com::ConnectionPoints points_{qv::AOObjectServerEvents::iid};
  templatelib::AOServerInterface server_interface_{*unknown(), *static_cast<qv::I_AOObjectServer *>(this),
                                                   SilentMode};
};

}  // namespace templatelib
