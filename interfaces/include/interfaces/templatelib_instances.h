// The default interfaces of the template library's instance classes (TemplateLib.<class>),
// late-bound by name and dispatch id; I_IObject stands for the class's default interface
// _IObject. Their shared counterparts are in qorv7defns.h. The library's own setters are members
// of the classes, in no table, so that clients cannot reach them.
#pragma once

#include <cstdint>
#include <string>

#include "com/enumerator.h"
#include "com/member_table.h"
#include "interfaces/qorv7defns.h"
#include "interfaces/templatelib.h"

namespace qv {

// The only kind of OPC item.
enum OPCItemType : int32_t { QorvTag = 0 };
// Who owns a generated file.
enum AOFileOwner : int32_t { AOFileOwnedByAO = 0, AOFileOwnedByOther = 1 };
// Whether the instances of a file template share one file or write one each (FileObjectCreation),
// and whether a file of its own that exists already is kept or replaced (FileExistsAction).
enum AOFileObjCreation : int32_t { AOFOCSameFile = 0, AOFOCSeparateFiles = 1 };
enum AOFileExistsAction : int32_t { AOFileLeave = 0, AOFileReplace = 1 };
// The form of one level of an instance's qualified name.
enum AOINameSyntax : int32_t { AOINInstanceName = 0, AOINInstanceID = 1, AOINInstanceArray = 2 };
// What a remembered answer of an instance is: a data file, or the parent record of a table.
enum AOUserResponseType : int32_t { AOUserResponseFile = 0, AOUserRespParentTable = 1 };

// A template variable's value for one instance. NewValue holds the value a client wants it to
// take; the one-character text of code 0 means none.
class I_AOTVarInstance : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{22CE9688-26F4-4105-8FAC-953A6F30267F}")
  virtual void put_Value(const std::string &value) = 0;
  virtual std::string get_Value() = 0;
  virtual void put_Name(const std::string &name) = 0;
  virtual std::string get_Name() = 0;
  virtual void put_BaseID(const std::string &id) = 0;
  virtual std::string get_BaseID() = 0;
  virtual void put_NewValue(const std::string &value) = 0;
  virtual std::string get_NewValue() = 0;
};

// One instance's variable values in order of addition, keyed by BaseID in any case.
class I_AOTVarInstances : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{A0B709E9-D2B2-4B79-90FC-59D7E604A3DF}")
  // The entry of base_id with name and value (its NewValue kept), or a new one whose NewValue
  // is the no-value marker.
  virtual com::Ptr<I_AOTVarInstance> Add(const std::string &name, const std::string &value,
                                         const std::string &base_id) = 0;
  // By BaseID or 1-based position; Nothing when nothing matches.
  virtual com::Ptr<I_AOTVarInstance> get_Item(const com::Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  // 5 or 9 when nothing matches.
  virtual void Remove(const com::Variant &index) = 0;
  virtual com::Ptr<com::IEnumVariant> get_NewEnum() = 0;
  // The Value under base_id; the no-value marker when there is none.
  virtual std::string ReturnValue(const std::string &base_id) = 0;
};

// One configuration record (InstanceID, InstanceNumber, CFGObjTablePath, CFGObjRowid, Table) or
// text file (FilePath, RecordPath, OwnedByAO) that an instance generated; Qvapp is kept as the
// library keeps directories (templatelib/ao_constants.h).
class I_AOIObjectData : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{BB95BAAA-D4DB-4BD5-8FE6-C0DE612602F9}")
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

// One tag that an instance's generated record names: the tag (ItemName), the field that holds
// it (ItemPropertyName, ItemPropertyDescription) and the template's text of that field
// (ItemDefinition). ItemType is always QorvTag.
class I_AOOPCItem : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{6E2B2276-F3D0-4683-BFFF-ECF675D806AD}")
  virtual std::string get_ItemPropertyDescription() = 0;
  virtual std::string get_ItemPropertyName() = 0;
  virtual std::string get_ItemName() = 0;
  virtual int32_t get_ItemType() = 0;
  virtual com::Ptr<I_AOProperties> get_MiscProperties() = 0;
  virtual std::string get_ItemDefinition() = 0;
};

// An instance's OPC items in order of addition, keyed by ItemPropertyName in any case, with
// named values of the whole list in MiscProperties.
class I_AOOPCItems : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{73B16731-7B19-4CA5-9D81-3EE185910930}")
  // A new item (item_type is taken and not kept), added unless its ItemPropertyName is a key
  // already; the item either way.
  virtual com::Ptr<I_AOOPCItem> Add(const std::string &item_name, const std::string &property_name,
                                    const std::string &property_description, const std::string &definition,
                                    int32_t item_type) = 0;
  // By key or 1-based position; 5 or 9 when nothing matches, as for Remove.
  virtual com::Ptr<I_AOOPCItem> get_Item(const com::Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  virtual void Remove(const com::Variant &index) = 0;
  virtual com::Ptr<com::IEnumVariant> get_NewEnum() = 0;
  virtual com::Ptr<I_AOProperties> get_MiscProperties() = 0;
};

// One numbered instance of an instantiated object. NewInstanceDescription is carried for
// clients; the no-value marker means none.
class I_Instance : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{8508A820-45F4-472D-9395-2FCFBDC907EF}")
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
  // The key, and " (" description ")" behind it when use_description is True and there is one.
  virtual std::string DisplayName(bool &use_description) = 0;
  virtual com::Ptr<I_AOTVarInstances> get_TemplateVariableInstances() = 0;
  virtual void putref_TemplateVariableInstances(const com::Ptr<I_AOTVarInstances> &values) = 0;
  virtual std::string get_NewInstanceDescription() = 0;
  virtual void put_NewInstanceDescription(const std::string &description) = 0;
  virtual com::Ptr<I_AOOPCItems> get_OPCItems() = 0;
  virtual void putref_OPCItems(const com::Ptr<I_AOOPCItems> &items) = 0;
};

// An object's instances in ascending InstanceNumber, keyed by InstanceKey in any case, and found
// by number too. The lookups answer Nothing when nothing matches.
class I_Instances : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{1FC512F5-7BAA-4FEE-A1D7-018B680BF244}")
  // A new instance placed before the first of a higher number. A key already there gets "_" and
  // the count behind it (and on, count + 1 ..., until the key is free); 457, and no change, for
  // a number already there.
  virtual com::Ptr<I_Instance> Add(const std::string &key, int32_t number, const std::string &base_name,
                                   const std::string &description, int32_t disabled) = 0;
  // By key or 1-based position.
  virtual com::Ptr<I_Instance> get_Item(const com::Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  // By key or position; nothing happens when nothing matches.
  virtual void Remove(const com::Variant &index) = 0;
  virtual com::Ptr<com::IEnumVariant> get_NewEnum() = 0;
  // The highest number; 0 when there is none.
  virtual int32_t LastInstanceNumber() = 0;
  // The instance of that InstanceNumber.
  virtual com::Ptr<I_Instance> get_ItemByIndex(const com::Variant &number) = 0;
};

// One instantiated template object below a parent instance. Qvapp is kept as the library keeps
// directories; the two data flags read False while InstanceDataAvailable is False.
class I_IObject : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{C4AD0B97-600C-4AB7-9CA7-1B9925AF400A}")
  virtual std::string get_InstanceID() = 0;
  virtual void put_InstanceID(const std::string &id) = 0;
  virtual std::string get_ParentInstanceID() = 0;
  virtual void put_ParentInstanceID(const std::string &id) = 0;
  virtual com::Ptr<I_AOObject> get_AppObject() = 0;
  virtual void putref_AppObject(const com::Ptr<I_AOObject> &app_object) = 0;
  virtual std::string get_Qvapp() = 0;
  virtual void put_Qvapp(const std::string &qvapp) = 0;
  virtual int32_t get_ParentInstanceNumber() = 0;
  virtual void put_ParentInstanceNumber(int32_t number) = 0;
  virtual std::string get_InstanceBaseName() = 0;
  virtual void put_InstanceBaseName(const std::string &name) = 0;
  virtual com::Ptr<I_Instances> get_Instances() = 0;
  virtual bool get_InstanceDataAvailable() = 0;
  virtual void put_InstanceDataAvailable(bool available) = 0;
  // The tree's node class of an instance of the kind given (else of AppObject's); "" for
  // another kind.
  virtual std::string ReturnInstantiatedNodeClass(com::Variant &object_type) = 0;
  virtual std::string get_GroupDescription() = 0;
  virtual void put_GroupDescription(const std::string &description) = 0;
  virtual bool get_InstanceTVarDataAvailable() = 0;
  virtual void put_InstanceTVarDataAvailable(bool available) = 0;
  virtual bool get_OPCItemDataAvailable() = 0;
  virtual void put_OPCItemDataAvailable(bool available) = 0;
};

// Instantiated objects in order of addition, keyed by InstanceID in any case.
class I_IObjects : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{33A87E33-295C-4D1F-A37E-69198C0FA551}")
  // A new object of those values; 457, and nothing added, for an InstanceID already there.
  virtual com::Ptr<I_IObject> Add(const std::string &instance_id, const std::string &base_name,
                                  const std::string &qvapp, const com::Ptr<I_AOObject> &app_object,
                                  const std::string &parent_id, int32_t parent_number, bool data_available) = 0;
  // By InstanceID or 1-based position; 5 or 9 when nothing matches, as for Remove.
  virtual com::Ptr<I_IObject> get_Item(const com::Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  virtual void Remove(const com::Variant &index) = 0;
  virtual com::Ptr<com::IEnumVariant> get_NewEnum() = 0;
};

}  // namespace qv
