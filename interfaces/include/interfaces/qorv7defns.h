// The shared interfaces of the template library's objects (the outside type library Qorv7Defns),
// which the tree and the other clients built against it call. Each object carries its shared
// interface beside its own default one (templatelib.h) and answers it when queried; objects are
// handed out through the shared interfaces.
#pragma once

#include <cstdint>
#include <string>

#include "com/member_table.h"
#include "interfaces/template_data.h"

namespace qv {

// The template server's shared interface; its members come with the server.
class IAOServer : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{C8D64313-4090-11D3-B3D5-00600888A5C6}")
};

class IAOProperty : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{C8D64318-4090-11D3-B3D5-00600888A5C6}")
  virtual void put_Value(const std::string &value) = 0;
  virtual std::string get_Value() = 0;
  virtual void put_Name(const std::string &name) = 0;
  virtual std::string get_Name() = 0;
};

// Name/value pairs keyed by name in any case, by 1-based position too. 457 for a name already
// there, 5 for a key and 9 for a position that is not.
class IAOProperties : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{C8D64319-4090-11D3-B3D5-00600888A5C6}")
  virtual com::Ptr<IAOProperty> Add(const std::string &name, const std::string &value) = 0;
  virtual com::Ptr<IAOProperty> get_Item(const com::Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  virtual void Remove(const com::Variant &index) = 0;
};


// A template variable (see I_AOTVariable); the server is handed over through its shared
// interface.
class IAOTVariable : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{C8D64316-4090-11D3-B3D5-00600888A5C6}")
  virtual std::string get_Name() = 0;
  virtual void put_Name(const std::string &name) = 0;
  virtual std::string get_ID() = 0;
  virtual void put_ID(const std::string &id) = 0;
  virtual std::string get_Value() = 0;
  virtual void put_Value(const std::string &value) = 0;
  virtual com::Ptr<ITemplatePresentation> get_Presentation() = 0;
  virtual void put_Presentation(const com::Ptr<ITemplatePresentation> &presentation) = 0;
  virtual com::Ptr<ITemplateReplication> get_DataSource() = 0;
  virtual void put_DataSource(const com::Ptr<ITemplateReplication> &data_source) = 0;
  virtual std::string get_Description() = 0;
  virtual void put_Description(const std::string &description) = 0;
  virtual bool ValidName(const std::string &name, std::string &error_message) = 0;
  virtual int32_t get_VariableDataSource() = 0;
  virtual void put_VariableDataSource(int32_t kind) = 0;
  virtual com::Ptr<IAOProperties> get_Properties() = 0;
  virtual int32_t get_VariablePromptPresentation() = 0;
  virtual void put_VariablePromptPresentation(int32_t kind) = 0;
  virtual void Update(com::Ptr<IAOServer> &server) = 0;
  virtual std::string get_Qvapp() = 0;
  virtual void put_Qvapp(const std::string &qvapp) = 0;
  virtual void Delete(com::Ptr<IAOServer> &server) = 0;
};

// Template variables in order, keyed by ID in any case. Item raises 5 or 9 when nothing
// matches; the method between Remove and TVarByName answers 445.
class IAOTVariables : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{C8D64317-4090-11D3-B3D5-00600888A5C6}")
  virtual com::Ptr<IAOTVariable> Add(const std::string &name, const com::Variant &id, const com::Variant &value,
                                     const com::Ptr<ITemplateReplication> &data_source,
                                     const com::Ptr<ITemplatePresentation> &presentation,
                                     const std::string &description) = 0;
  virtual com::Ptr<IAOTVariable> get_Item(const com::Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  virtual void Remove(const com::Variant &index) = 0;
  virtual void Unused() = 0;
  virtual com::Ptr<IAOTVariable> TVarByName(const std::string &name) = 0;
};

// A template (see I_AOObject). ID let stores the whole text.
class IAOObject : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{C8D64314-4090-11D3-B3D5-00600888A5C6}")
  virtual std::string get_ID() = 0;
  virtual void put_ID(const std::string &id) = 0;
  virtual std::string get_ClassName() = 0;
  virtual void put_ClassName(const std::string &name) = 0;
  virtual std::string get_Description() = 0;
  virtual void put_Description(const std::string &description) = 0;
  virtual com::Ptr<IAOTVariables> get_Variables() = 0;
  virtual int32_t get_ObjectType() = 0;
  virtual void put_ObjectType(int32_t type) = 0;
  virtual std::string get_DefaultInstances() = 0;
  virtual void put_DefaultInstances(const std::string &count) = 0;
  virtual com::Ptr<IAOProperties> get_Properties() = 0;
  virtual com::Ptr<IAOTVariable> FindVariable(const std::string &name) = 0;
  virtual com::Variant TvarsUsedInConfig() = 0;
  virtual bool IsContainer() = 0;
  virtual std::string DisplayName(bool &use_description, bool &use_bullet) = 0;
  virtual std::string ReturnAOClass(com::Variant &object_type) = 0;
  virtual bool ValidName(const std::string &name, std::string &error_message) = 0;
  virtual std::string get_InstanceBaseName() = 0;
  virtual void put_InstanceBaseName(const std::string &text) = 0;
  virtual std::string get_InstanceDescription() = 0;
  virtual void put_InstanceDescription(const std::string &text) = 0;
  virtual std::string get_InstanceKey() = 0;
  virtual void put_InstanceKey(const std::string &text) = 0;
  virtual std::string get_InstanceDisableFlagField() = 0;
  virtual void put_InstanceDisableFlagField(const std::string &text) = 0;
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
  virtual int32_t get_IAddressMultiplier() = 0;
  virtual void put_IAddressMultiplier(int32_t multiplier) = 0;
  virtual std::string get_Member() = 0;
  virtual void put_Member(const std::string &member) = 0;
  virtual std::string get_Qvapp() = 0;
  virtual void put_Qvapp(const std::string &qvapp) = 0;
};

// Templates in order, keyed by ID and member name joined.
class IAOObjects : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{C8D64315-4090-11D3-B3D5-00600888A5C6}")
  virtual com::Ptr<IAOObject> Add(const com::Ptr<IAOObject> &object) = 0;
  virtual com::Ptr<IAOObject> get_Item(const com::Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  virtual void Remove(const com::Variant &index) = 0;
};

// ---- Instantiated objects ----
// The shared interfaces of the instance classes (their default ones are in
// templatelib_instances.h). The collections' enumeration member (Unused) answers 445: clients
// enumerate through the default interfaces.

// One template variable's value for one instance, with the value a client wants it to take.
class IAOTVarInstance : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{C8D6431A-4090-11D3-B3D5-00600888A5C6}")
  virtual void put_Value(const std::string &value) = 0;
  virtual std::string get_Value() = 0;
  virtual void put_Name(const std::string &name) = 0;
  virtual std::string get_Name() = 0;
  virtual void put_BaseID(const std::string &id) = 0;
  virtual std::string get_BaseID() = 0;
  virtual void put_NewValue(const std::string &value) = 0;
  virtual std::string get_NewValue() = 0;
};

// An instance's variable values keyed by BaseID; Item and Remove raise 5 or 9 when nothing
// matches.
class IAOTVarInstances : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{C8D6431B-4090-11D3-B3D5-00600888A5C6}")
  virtual com::Ptr<IAOTVarInstance> Add(const std::string &name, const std::string &value,
                                        const std::string &base_id) = 0;
  virtual com::Ptr<IAOTVarInstance> get_Item(const com::Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  virtual void Remove(const com::Variant &index) = 0;
  virtual void Unused() = 0;
  virtual std::string ReturnValue(const std::string &base_id) = 0;
};

// One configuration record or text file that an instance generated.
class IAOIObjectData : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{C8D6432C-4090-11D3-B3D5-00600888A5C6}")
  virtual std::string get_InstanceID() = 0;
  virtual int32_t get_InstanceNumber() = 0;
  virtual int32_t get_AOObjectType() = 0;
  virtual std::string get_CFGObjTablePath() = 0;
  virtual std::string get_CFGObjRowid() = 0;
  virtual std::string get_Qvapp() = 0;
  virtual std::string get_FilePath() = 0;
  virtual std::string get_RecordPath() = 0;
  virtual int32_t get_OwnedByAO() = 0;
  virtual std::string get_Table() = 0;
};

// One tag that an instance's generated record names.
class IAOOPCItem : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{C8D6431E-4090-11D3-B3D5-00600888A5C6}")
  virtual std::string get_ItemPropertyDescription() = 0;
  virtual std::string get_ItemPropertyName() = 0;
  virtual std::string get_ItemName() = 0;
  virtual int32_t get_ItemType() = 0;
  virtual com::Ptr<IAOProperties> get_MiscProperties() = 0;
  virtual std::string get_ItemDefinition() = 0;
};

// An instance's OPC items keyed by ItemPropertyName; Item and Remove raise 5 or 9.
class IAOOPCItems : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{C8D6431F-4090-11D3-B3D5-00600888A5C6}")
  virtual com::Ptr<IAOOPCItem> Add(const std::string &item_name, const std::string &property_name,
                                   const std::string &property_description, const std::string &definition,
                                   int32_t item_type) = 0;
  virtual com::Ptr<IAOOPCItem> get_Item(const com::Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  virtual void Remove(const com::Variant &index) = 0;
  virtual void Unused() = 0;
  virtual com::Ptr<IAOProperties> get_MiscProperties() = 0;
};

// One numbered instance of an instantiated object.
class IAOInstance : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{C8D6431C-4090-11D3-B3D5-00600888A5C6}")
  virtual int32_t get_InstanceNumber() = 0;
  virtual void put_InstanceNumber(int32_t number) = 0;
  virtual std::string get_InstanceBaseName() = 0;
  virtual void put_InstanceBaseName(const std::string &name) = 0;
  virtual std::string get_InstanceDescription() = 0;
  virtual void put_InstanceDescription(const std::string &description) = 0;
  virtual std::string get_InstanceKey() = 0;
  virtual void put_InstanceKey(const std::string &key) = 0;
  virtual int32_t get_InstanceDisabled() = 0;
  virtual void put_InstanceDisabled(int32_t disabled) = 0;
  virtual std::string DisplayName(bool &use_description) = 0;
  virtual com::Ptr<IAOTVarInstances> get_TemplateVariableInstances() = 0;
  virtual void putref_TemplateVariableInstances(const com::Ptr<IAOTVarInstances> &values) = 0;
  virtual std::string get_NewInstanceDescription() = 0;
  virtual void put_NewInstanceDescription(const std::string &description) = 0;
  virtual com::Ptr<IAOOPCItems> get_OPCItems() = 0;
  virtual void putref_OPCItems(const com::Ptr<IAOOPCItems> &items) = 0;
};

// An object's instances in number order; every lookup raises 5 or 9 when nothing matches.
class IAOInstances : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{C8D6431D-4090-11D3-B3D5-00600888A5C6}")
  virtual com::Ptr<IAOInstance> Add(const std::string &key, int32_t number, const std::string &base_name,
                                    const std::string &description, int32_t disabled) = 0;
  virtual com::Ptr<IAOInstance> get_Item(const com::Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  virtual void Remove(const com::Variant &index) = 0;
  virtual void Unused() = 0;
  virtual int32_t LastInstanceNumber() = 0;
  virtual com::Ptr<IAOInstance> get_ItemByIndex(const com::Variant &number) = 0;
};

// One instantiated template object below a parent instance.
class IAOIObject : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{C8D64320-4090-11D3-B3D5-00600888A5C6}")
  virtual std::string get_InstanceID() = 0;
  virtual void put_InstanceID(const std::string &id) = 0;
  virtual std::string get_ParentInstanceID() = 0;
  virtual void put_ParentInstanceID(const std::string &id) = 0;
  virtual com::Ptr<IAOObject> get_AppObject() = 0;
  virtual void putref_AppObject(const com::Ptr<IAOObject> &app_object) = 0;
  virtual std::string get_Qvapp() = 0;
  virtual void put_Qvapp(const std::string &qvapp) = 0;
  virtual int32_t get_ParentInstanceNumber() = 0;
  virtual void put_ParentInstanceNumber(int32_t number) = 0;
  virtual std::string get_InstanceBaseName() = 0;
  virtual void put_InstanceBaseName(const std::string &name) = 0;
  virtual com::Ptr<IAOInstances> get_Instances() = 0;
  virtual bool get_InstanceDataAvailable() = 0;
  virtual void put_InstanceDataAvailable(bool available) = 0;
  virtual std::string ReturnInstantiatedNodeClass(com::Variant &object_type) = 0;
  virtual std::string get_GroupDescription() = 0;
  virtual void put_GroupDescription(const std::string &description) = 0;
  virtual bool get_InstanceTVarDataAvailable() = 0;
  virtual void put_InstanceTVarDataAvailable(bool available) = 0;
  virtual bool get_OPCItemDataAvailable() = 0;
  virtual void put_OPCItemDataAvailable(bool available) = 0;
};

// Instantiated objects in order, keyed by InstanceID; Item and Remove raise 5 or 9. Add hands
// the template back through app_object.
class IAOIObjects : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{C8D64321-4090-11D3-B3D5-00600888A5C6}")
  virtual com::Ptr<IAOIObject> Add(const std::string &instance_id, const std::string &base_name,
                                   const std::string &qvapp, com::Ptr<IAOObject> &app_object,
                                   const std::string &parent_id, int32_t parent_number, bool data_available) = 0;
  virtual com::Ptr<IAOIObject> get_Item(const com::Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  virtual void Remove(const com::Variant &index) = 0;
};

}  // namespace qv
