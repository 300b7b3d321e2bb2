// The default interfaces of the template library's classes (TemplateLib.<class>), late-bound by
// name and dispatch id; I_AOObject stands for the class's default interface _AOObject. Their
// shared counterparts are in qorv7defns.h.
#pragma once

#include <cstdint>
#include <string>

#include "com/enumerator.h"
#include "com/member_table.h"
#include "interfaces/qorv7defns.h"

namespace qv {

class I_AOProperty : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{EEE5E20C-7F0B-4D1D-9224-9C85F7ED88B5}")
  virtual void put_Value(const std::string &value) = 0;
  virtual std::string get_Value() = 0;
  virtual void put_Name(const std::string &name) = 0;
  virtual std::string get_Name() = 0;
};

// The default member is Item.
class I_AOProperties : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{582D0860-ADAD-456C-AEAD-79E6004392FD}")
  virtual com::Ptr<I_AOProperty> Add(const std::string &name, const std::string &value) = 0;
  virtual com::Ptr<I_AOProperty> get_Item(const com::Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  virtual void Remove(const com::Variant &index) = 0;
  virtual com::Ptr<com::IEnumVariant> get_NewEnum() = 0;
};

// A template variable: name, ID, value, description, application directory and the two settings
// objects of where its value comes from and how it is asked for, also offered as name/value
// pairs in Properties (the keys of the current kinds). Update and Delete store and remove it
// through a template server, called by member name; without one they make TemplateLib.AOObjectServer.
class I_AOTVariable : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{EAD797E6-011A-4291-8B5E-D39B39B96FFA}")
  virtual std::string get_Name() = 0;
  virtual void put_Name(const std::string &name) = 0;
  virtual std::string get_ID() = 0;
  virtual void put_ID(const std::string &id) = 0;
  // The data source's constant value for a constant, else the stored value; the let stores the
  // value and sets a constant's value too.
  virtual std::string get_Value() = 0;
  virtual void put_Value(const std::string &value) = 0;
  // The settings objects; setting one (shared with the caller, not copied) rebuilds Properties.
  virtual com::Ptr<ITemplatePresentation> get_Presentation() = 0;
  virtual void put_Presentation(const com::Ptr<ITemplatePresentation> &presentation) = 0;
  virtual void putref_Presentation(const com::Ptr<ITemplatePresentation> &presentation) = 0;
  virtual com::Ptr<ITemplateReplication> get_DataSource() = 0;
  virtual void put_DataSource(const com::Ptr<ITemplateReplication> &data_source) = 0;
  virtual void putref_DataSource(const com::Ptr<ITemplateReplication> &data_source) = 0;
  virtual std::string get_Description() = 0;
  virtual void put_Description(const std::string &description) = 0;
  // Whether name may name a variable (no invalid character, not blank, at most 30 characters);
  // error_message is set to why not.
  virtual bool ValidName(const std::string &name, std::string &error_message) = 0;
  // The kinds of the two settings objects; setting one rebuilds Properties.
  virtual int32_t get_VariableDataSource() = 0;
  virtual void put_VariableDataSource(int32_t kind) = 0;
  virtual com::Ptr<I_AOProperties> get_Properties() = 0;
  virtual int32_t get_VariablePromptPresentation() = 0;
  virtual void put_VariablePromptPresentation(int32_t kind) = 0;
  virtual void Update(com::Ptr<com::IDispatch> &server) = 0;
  virtual std::string get_Qvapp() = 0;
  virtual void put_Qvapp(const std::string &qvapp) = 0;
  // Removes the variable from the instance database; 999 when the server refuses (the ID is
  // then emptied).
  virtual void Delete(com::Ptr<com::IDispatch> &server) = 0;
};

// Template variables in order, keyed by ID in any case. Item answers Nothing when nothing
// matches.
class I_AOTVariables : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{C31B421F-20F2-4E26-8F60-8B331437D5FA}")
  // A new variable; Nothing when one of that name (exactly) is there, 457 for an ID already a key.
  virtual com::Ptr<I_AOTVariable> Add(const std::string &name, const com::Variant &id, const com::Variant &value,
                                      const com::Ptr<ITemplateReplication> &data_source,
                                      const com::Ptr<ITemplatePresentation> &presentation,
                                      const std::string &description) = 0;
  virtual com::Ptr<I_AOTVariable> get_Item(const com::Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  virtual void Remove(const com::Variant &index) = 0;
  virtual com::Ptr<com::IEnumVariant> get_NewEnum() = 0;
  // The first variable of that name, case counting; Nothing when none.
  virtual com::Ptr<I_AOTVariable> TVarByName(const std::string &name) = 0;
  // Adds variable itself under its ID; Nothing (and no change) when the ID is a key already.
  virtual com::Ptr<I_AOTVariable> AddVariable(const com::Ptr<I_AOTVariable> &variable) = 0;
};

// Template kinds; 2 and 3 are containers.
enum AOAppObjectType : int32_t { AOQorvRecord = 0, AOQorvFile = 1, AOApplicationObject = 2, AOGroup = 3, AOQorvMacro = 4 };

// What a record template's instance does when a record with its values in the template's
// duplicate fields exists already (its DuplicateRecordAction); another number acts as AOLeaveAsIs.
enum AODuplicateRecordAction : int32_t { AOAllowDuplicates = 0, AOLeaveAsIs = 1, AOUpdate = 2 };

// One template in memory: its identity, kind, instance texts, icons, variables and kind-specific
// properties. The ID let splits a member name written behind the first "}" off into Member.
class I_AOObject : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{27A6AD17-8AA5-4409-A314-374687B6368C}")
  virtual std::string get_ID() = 0;
  virtual void put_ID(const std::string &id) = 0;
  virtual std::string get_ClassName() = 0;
  virtual void put_ClassName(const std::string &name) = 0;
  virtual std::string get_Description() = 0;
  virtual void put_Description(const std::string &description) = 0;
  virtual com::Ptr<I_AOTVariables> get_Variables() = 0;
  virtual int32_t get_ObjectType() = 0;
  virtual void put_ObjectType(int32_t type) = 0;
  virtual std::string get_DefaultInstances() = 0;
  virtual void put_DefaultInstances(const std::string &count) = 0;
  virtual com::Ptr<I_AOProperties> get_Properties() = 0;
  // The first variable whose name matches in any case; Nothing when none.
  virtual com::Ptr<I_AOTVariable> FindVariable(const std::string &name) = 0;
  // The names of the variables the template's texts refer to, a list from 1.
  virtual com::Variant TvarsUsedInConfig() = 0;
  virtual bool IsContainer() = 0;
  // The name the tree shows: ClassName, "(" Member ") ", a record template's table, and the
  // description behind " - " or the bullet when asked for.
  virtual std::string DisplayName(bool &use_description, bool &use_bullet) = 0;
  // The tree's node class of the kind given (else of the template's own); "" for another kind.
  virtual std::string ReturnAOClass(com::Variant &object_type) = 0;
  // Whether name may name a template (not blank, no invalid character).
  virtual bool ValidName(const std::string &name, std::string &error_message) = 0;
  virtual std::string get_InstanceBaseName() = 0;
  virtual void put_InstanceBaseName(const std::string &text) = 0;
  virtual std::string get_InstanceDescription() = 0;
  virtual void put_InstanceDescription(const std::string &text) = 0;
  virtual std::string get_InstanceKey() = 0;
  virtual void put_InstanceKey(const std::string &text) = 0;
  virtual std::string get_InstanceDisableFlagField() = 0;
  virtual void put_InstanceDisableFlagField(const std::string &text) = 0;
  // The variables' names as an array (0 To Count), element 0 Empty.
  virtual com::Variant VariablesAsList() = 0;
  virtual std::string get_GroupDescription() = 0;
  virtual void put_GroupDescription(const std::string &text) = 0;
  virtual std::string get_ClassClosedIcon() = 0;
  virtual void put_ClassClosedIcon(const std::string &icon) = 0;
  virtual std::string get_ClassOpenedIcon() = 0;
  virtual void put_ClassOpenedIcon(const std::string &icon) = 0;
  virtual std::string get_InstanceClosedIcon() = 0;
  virtual void put_InstanceClosedIcon(const std::string &icon) = 0;
  virtual std::string get_InstanceOpenedIcon() = 0;
  virtual void put_InstanceOpenedIcon(const std::string &icon) = 0;
  virtual std::string get_ParameterString() = 0;
  virtual void put_ParameterString(const std::string &text) = 0;
  virtual std::string get_HTMLPropertyPage() = 0;
  virtual std::string get_DisableVariable() = 0;
  virtual void put_DisableVariable(const std::string &name) = 0;
  virtual std::string get_DisableValue() = 0;
  virtual void put_DisableValue(const std::string &value) = 0;
  virtual int32_t get_IAddressOffset() = 0;
  virtual void put_IAddressOffset(int32_t offset) = 0;
  // Reads 1 for a stored value below 1; a negative let is ignored.
  virtual int32_t get_IAddressMultiplier() = 0;
  virtual void put_IAddressMultiplier(int32_t multiplier) = 0;
  virtual std::string get_Member() = 0;
  virtual void put_Member(const std::string &member) = 0;
  virtual std::string get_Qvapp() = 0;
  virtual void put_Qvapp(const std::string &qvapp) = 0;
  virtual std::string get_IAOObject_Qvapp() = 0;
  virtual void put_IAOObject_Qvapp(const std::string &qvapp) = 0;
  virtual int32_t get_mStartingInstance() = 0;
  virtual void put_mStartingInstance(int32_t instance) = 0;
};

// Templates in order, keyed by ID and member name joined; adding a key already there moves it to
// the end.
class I_AOObjects : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{70871B81-F0C2-48DE-B9D0-E2D7AEB3AE44}")
  virtual com::Ptr<I_AOObject> Add(const com::Ptr<I_AOObject> &object) = 0;
  virtual com::Ptr<I_AOObject> get_Item(const com::Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  virtual void Remove(const com::Variant &index) = 0;
  virtual com::Ptr<com::IEnumVariant> get_NewEnum() = 0;
};

// The template server TemplateLib.AOObjectServer. Its default interface _AOObjectServer is
// late-bound only: the class lists its members in its own table, beside it; here are the
// interface's identifier and the dispatch ids of its members, in the order of their slots.
class I_AOObjectServer : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{5EA71643-A1F6-42C9-95E1-4B836925AFAC}")
};

namespace ao_server_dispid {
inline constexpr com::DispId Create = 0x60030008;
inline constexpr com::DispId GetAOObject = 0x60030009;
inline constexpr com::DispId UpdateObject = 0x6003000C;
inline constexpr com::DispId DeleteObject = 0x60030011;
inline constexpr com::DispId ReturnTVariables = 0x60030013;
inline constexpr com::DispId AddTVariableToDatabase = 0x60030014;
inline constexpr com::DispId FindTVariable = 0x60030016;
inline constexpr com::DispId ReturnChildren = 0x60030017;
inline constexpr com::DispId AddChildObject = 0x6003001C;
inline constexpr com::DispId SetChildObjects = 0x6003001D;
inline constexpr com::DispId ReturnDescendentIDs = 0x6003001E;
inline constexpr com::DispId TVarUsed = 0x6003001F;
inline constexpr com::DispId DeleteTVar = 0x60030020;
inline constexpr com::DispId AOObjectUsed = 0x60030021;
inline constexpr com::DispId RegisterForEvents = 0x60030024;
inline constexpr com::DispId ReturnIChildren = 0x6003002A;
inline constexpr com::DispId ModifyIObject = 0x60030030;
inline constexpr com::DispId ReturnIObjectData = 0x60030032;
inline constexpr com::DispId CopyTemplateVariable = 0x60030038;
inline constexpr com::DispId CopyApplicationObject = 0x6003003A;
inline constexpr com::DispId RenameTemplateVariable = 0x6003003D;
inline constexpr com::DispId ReturnApplicationConstants = 0x6003003F;
inline constexpr com::DispId SetApplicationConstantValue = 0x60030040;
inline constexpr com::DispId GetApplicationConstantValue = 0x60030041;
inline constexpr com::DispId GetIObject = 0x60030043;
inline constexpr com::DispId CreateIObject = 0x60030046;
inline constexpr com::DispId SilentMode = 0x68030007;  // get and let
inline constexpr com::DispId AddObjectInstances = 0x60030050;
inline constexpr com::DispId InstanceIDFromQualifiedObjectName = 0x60030051;
inline constexpr com::DispId CreateIObjectInstance = 0x60030054;
inline constexpr com::DispId DeleteIObject = 0x60030057;
inline constexpr com::DispId DeleteIObjectInstance = 0x60030059;
inline constexpr com::DispId RemoveObjectInstances = 0x6003005A;
inline constexpr com::DispId RefreshIObject = 0x6003005B;
inline constexpr com::DispId RefreshIObjectInstance = 0x6003005E;
inline constexpr com::DispId QualifiedObjectNameFromInstanceID = 0x60030060;
inline constexpr com::DispId ReturnInstantiatedRootObjects = 0x60030063;
inline constexpr com::DispId ExportApplicationObject = 0x60030064;
inline constexpr com::DispId ReturnBlankInstanceFile = 0x60030066;
inline constexpr com::DispId ImportTemplateLib = 0x6003006A;
inline constexpr com::DispId ModifyIObjectInstance = 0x60030075;
inline constexpr com::DispId TagEdit = 0x68030002;            // get and let
inline constexpr com::DispId AttributeModFlags = 0x68030001;  // get and let
inline constexpr com::DispId DeleteAllAppObjects = 0x600300A8;
inline constexpr com::DispId ParentHWnd = 0x68030000;  // get and let
}  // namespace ao_server_dispid

// The server's events (the interface __AOObjectServer; a C++ name may not hold "__"), with the
// dispatch ids its sinks rely on. The instance operations raise the first three; ProvideDetails
// is never raised.
class AOObjectServerEvents : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{57C6BB18-1291-4886-B192-C4E5AFCF1851}")
  // Progress of an operation; a sink that sets cancel stops it.
  virtual void ProvideFeedback(const std::string &description, const std::string &description2, bool &cancel) = 0;  // 1
  virtual void EndFeedBack() = 0;                                                                                    // 2
  virtual void BeginFeedBack(int32_t &server_action) = 0;                                                            // 3
  virtual void ProvideDetails(const std::string &description) = 0;                                                   // 4
};

}  // namespace qv
