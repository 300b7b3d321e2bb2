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

// The template server's shared interface, declared in full at the end of this header.
class IAOServer;

// One named text value, the element that IAOProperties hands out. Template variables, templates,
// OPC items and the OPC item collection carry such pairs, so a change here reaches them together.
class IAOProperty : public com::IDispatch {
 public:
  // The identifiers in this header differ just in the last digits of their first group (C8D64318
  // here, C8D64319 for the collection). A new interface needs a value of its own, since an object
  // queried for an identifier held twice could not tell which interface is meant.
  QV_COM_INTERFACE("{C8D64318-4090-11D3-B3D5-00600888A5C6}")
  virtual void put_Value(const std::string &value) = 0;
  // The let stands before the get here, the reverse of IAOTVariable. Declaration order fixes the
  // order of the virtual functions, so tidying the pair would make callers built against the old
  // order reach the wrong function.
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
  // The Variant lets one member serve both lookups, a name or a position. With two pairs held,
  // positions 1 and 2 answer, position 3 raises 9 and an unknown name raises 5; a miss does not
  // come back as Nothing.
  virtual com::Ptr<IAOProperty> get_Item(const com::Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  // Count falls with a removal, so a loop by position has to run from Count down to 1. Going
  // upward over three pairs, Remove(1) and Remove(2) leave one pair and Remove(3) raises 9.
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
  // Presentation and DataSource are objects but are declared as lets (put_), while the instance
  // interfaces below use the reference form (putref_) for their objects. An implementer has to
  // keep the form that clients call.
  virtual void put_Presentation(const com::Ptr<ITemplatePresentation> &presentation) = 0;
  virtual com::Ptr<ITemplateReplication> get_DataSource() = 0;
  virtual void put_DataSource(const com::Ptr<ITemplateReplication> &data_source) = 0;
  virtual std::string get_Description() = 0;
  virtual void put_Description(const std::string &description) = 0;
  // Gives two results: the Boolean answer and a text in error_message. The text goes through a
  // non-const reference, so the caller needs a string variable for it even when just the answer
  // matters.
  virtual bool ValidName(const std::string &name, std::string &error_message) = 0;
  virtual int32_t get_VariableDataSource() = 0;
  virtual void put_VariableDataSource(int32_t kind) = 0;
  virtual com::Ptr<IAOProperties> get_Properties() = 0;
  virtual int32_t get_VariablePromptPresentation() = 0;
  virtual void put_VariablePromptPresentation(int32_t kind) = 0;
  // IAOServer is declared in full at the end of this header, so this parameter relies on the
  // forward declaration near the top. The reference is not const: a caller must hold the server in
  // a com::Ptr<IAOServer> variable and cannot pass a temporary.
  virtual void Update(com::Ptr<IAOServer> &server) = 0;
  virtual std::string get_Qvapp() = 0;
  virtual void put_Qvapp(const std::string &qvapp) = 0;
  virtual void Delete(com::Ptr<IAOServer> &server) = 0;
};

// Template variables in order, keyed by ID in any case. Item raises 5 or 9 when nothing
// matches; the method between Remove and TVarByName answers 445.
class IAOTVariables : public com::IDispatch {
 public:
  // The collection is keyed by ID, which is the second argument of Add and not the first. Both id
  // and value arrive as Variants but are Strings on IAOTVariable, so a number given here reads
  // back as text.
  QV_COM_INTERFACE("{C8D64317-4090-11D3-B3D5-00600888A5C6}")
  virtual com::Ptr<IAOTVariable> Add(const std::string &name, const com::Variant &id, const com::Variant &value,
                                     const com::Ptr<ITemplateReplication> &data_source,
                                     const com::Ptr<ITemplatePresentation> &presentation,
                                     const std::string &description) = 0;
  // Takes the ID or the position. A client that knows just the name has to go through TVarByName,
  // because a name given here is compared with the IDs.
  virtual com::Ptr<IAOTVariable> get_Item(const com::Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  virtual void Remove(const com::Variant &index) = 0;
  // Keeps its place between Remove and TVarByName: dropping it would move TVarByName up by one in
  // the order of virtual functions. To go through the variables on this interface, count from 1 to
  // get_Count and call get_Item.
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
  // There is no let for Variables or for Properties, so a client cannot put another collection in
  // the place of the template's own.
  virtual com::Ptr<IAOTVariables> get_Variables() = 0;
  virtual int32_t get_ObjectType() = 0;
  virtual void put_ObjectType(int32_t type) = 0;
  // The count is text here, whereas IAOServer::Create takes it as a Variant,
  // DefaultNumberInstances. Code that calculates with it has to convert it first and be ready for
  // text that is no number.
  virtual std::string get_DefaultInstances() = 0;
  virtual void put_DefaultInstances(const std::string &count) = 0;
  virtual com::Ptr<IAOProperties> get_Properties() = 0;
  virtual com::Ptr<IAOTVariable> FindVariable(const std::string &name) = 0;
  virtual com::Variant TvarsUsedInConfig() = 0;
  virtual bool IsContainer() = 0;
  // Both switches are non-const references, so literal true or false does not compile; the caller
  // passes two bool variables. IAOInstance::DisplayName has just the first of them.
  virtual std::string DisplayName(bool &use_description, bool &use_bullet) = 0;
  // Takes the type as an argument although the template has an ObjectType of its own. The int32_t
  // from get_ObjectType must first be put into a Variant variable, since a temporary does not bind
  // to this reference.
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
  // Read-only through this interface, unlike the text properties around it, which have a let as
  // well.
  virtual std::string get_HTMLPropertyPage() = 0;
  virtual std::string get_DisableVariable() = 0;
  virtual void put_DisableVariable(const std::string &name) = 0;
  virtual std::string get_DisableValue() = 0;
  virtual void put_DisableValue(const std::string &value) = 0;
  virtual int32_t get_IAddressOffset() = 0;
  virtual void put_IAddressOffset(int32_t offset) = 0;
  virtual int32_t get_IAddressMultiplier() = 0;
  virtual void put_IAddressMultiplier(int32_t multiplier) = 0;
  // Part of the key in IAOObjects, where ID and member name are joined. The same ID can therefore
  // stand in one collection under two members, as two entries.
  virtual std::string get_Member() = 0;
  virtual void put_Member(const std::string &member) = 0;
  virtual std::string get_Qvapp() = 0;
  virtual void put_Qvapp(const std::string &qvapp) = 0;
};

// Templates in order, keyed by ID and member name joined.
class IAOObjects : public com::IDispatch {
 public:
  // Add takes a finished template, where the other collections in this header build their element
  // from single values. The key comes from the template's ID and member name, so a lookup by the
  // bare ID misses an entry that has a member name.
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
  // BaseID is the key of the value within IAOTVarInstances; Name is not. Code that looks a value
  // up has to carry the BaseID along.
  virtual void put_BaseID(const std::string &id) = 0;
  virtual std::string get_BaseID() = 0;
  // The wanted value is kept beside the present one and does not replace it. With Value 10 and
  // NewValue 12, a reader still sees both and can tell that a change is asked for.
  virtual void put_NewValue(const std::string &value) = 0;
  virtual std::string get_NewValue() = 0;
};

// An instance's variable values keyed by BaseID; Item and Remove raise 5 or 9 when nothing
// matches.
class IAOTVarInstances : public com::IDispatch {
 public:
  // The key is base_id, the third argument of Add. Since the three arguments are Strings, swapping
  // name and base_id compiles and files the value under the wrong key.
  QV_COM_INTERFACE("{C8D6431B-4090-11D3-B3D5-00600888A5C6}")
  virtual com::Ptr<IAOTVarInstance> Add(const std::string &name, const std::string &value,
                                        const std::string &base_id) = 0;
  virtual com::Ptr<IAOTVarInstance> get_Item(const com::Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  virtual void Remove(const com::Variant &index) = 0;
  virtual void Unused() = 0;
  // A shortcut to the value's text by BaseID, without going through the element. It takes no
  // position, unlike get_Item.
  virtual std::string ReturnValue(const std::string &base_id) = 0;
};

// One configuration record or text file that an instance generated.
class IAOIObjectData : public com::IDispatch {
 public:
  // A report on what was generated: the interface has gets and no let, so a client can read where
  // the record or file is but cannot redirect it from here.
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
  // Without lets, an item gets its name, description, definition and type through
  // IAOOPCItems::Add. MiscProperties is not among the arguments of Add; further pairs go in
  // through that collection's own Add.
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
  // The key is property_name, the second argument of Add, and not item_name. Two properties can
  // thus name the same tag and still be separate entries, while a lookup by the tag's name does
  // not find them.
  QV_COM_INTERFACE("{C8D6431F-4090-11D3-B3D5-00600888A5C6}")
  virtual com::Ptr<IAOOPCItem> Add(const std::string &item_name, const std::string &property_name,
                                   const std::string &property_description, const std::string &definition,
                                   int32_t item_type) = 0;
  virtual com::Ptr<IAOOPCItem> get_Item(const com::Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  virtual void Remove(const com::Variant &index) = 0;
  virtual void Unused() = 0;
  // Belongs to the collection as a whole and is separate from the MiscProperties of a single item.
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
  // The reference form of assignment, for an object. Unlike the collections of a template, an
  // instance's variable values and its OPC items can be replaced as a whole, so a collection
  // fetched earlier may no longer be the one the instance holds.
  virtual void putref_TemplateVariableInstances(const com::Ptr<IAOTVarInstances> &values) = 0;
  virtual std::string get_NewInstanceDescription() = 0;
  // Pairs with InstanceDescription as NewValue pairs with Value on IAOTVarInstance: the wanted
  // text has a field of its own, so setting it is not the same as setting InstanceDescription.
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
  // A position is not an instance number. The order goes by number, so with instances 2 and 5
  // held, position 1 is instance 2 and position 2 is instance 5.
  virtual com::Ptr<IAOInstance> get_Item(const com::Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  virtual void Remove(const com::Variant &index) = 0;
  virtual void Unused() = 0;
  // Differs from Count as soon as the numbers have gaps: instances 1, 2 and 5 give a Count of 3.
  // Code that needs a free number must not derive it from Count, as 3 + 1 could already be taken
  // in another such row.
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
  // The parent's ID alone does not place an object, because it lies below one numbered instance of
  // that parent. Objects below instance 1 and instance 2 share the ParentInstanceID and differ in
  // this number.
  virtual int32_t get_ParentInstanceNumber() = 0;
  virtual void put_ParentInstanceNumber(int32_t number) = 0;
  virtual std::string get_InstanceBaseName() = 0;
  virtual void put_InstanceBaseName(const std::string &name) = 0;
  virtual com::Ptr<IAOInstances> get_Instances() = 0;
  virtual bool get_InstanceDataAvailable() = 0;
  // One of three separate flags, for the instances, their variable values and their OPC items.
  // IAOIObjects::Add takes a single data_available, so code that fills an object has to set the
  // remaining flags through their lets.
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
  // Add changes the caller's app_object variable. Pass a variable kept for this purpose, not one
  // whose template is still needed afterwards.
  QV_COM_INTERFACE("{C8D64321-4090-11D3-B3D5-00600888A5C6}")
  virtual com::Ptr<IAOIObject> Add(const std::string &instance_id, const std::string &base_name,
                                   const std::string &qvapp, com::Ptr<IAOObject> &app_object,
                                   const std::string &parent_id, int32_t parent_number, bool data_available) = 0;
  virtual com::Ptr<IAOIObject> get_Item(const com::Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  virtual void Remove(const com::Variant &index) = 0;
};

// ---- The template server ----

// What a long operation of the server is doing, as BeginFeedBack tells it.
enum AOServerAction : int32_t { AOSA_Create = 0, AOSA_Update = 1, AOSA_Delete = 2, AOSA_Test = 3 };
// How a generated record treats a tag that exists with another definition: fail with the
// tag-difference error, keep the existing tag, or change it.
enum AOTagEditMode : int32_t { QV6AbortIfDiff = 0, QV6KeepExisting = 1, QV6ModifyExisting = 2 };

// The template server as menu actions, plug-ins and the tree call it (handed to them as
// AOSERVERHANDLE). Each member does what the member of that name of the server's default
// interface does, with these differences: CreateIObject and AddObjectInstances pass an empty
// installation directory; ReturnChildren's Member is the caller's copy; ReturnIObjectData's
// ObjectType and QualifiedObjectNameFromInstanceID's NameSyntax are taken by reference but only
// their values go on. Errors of the server reach the caller unchanged; an object of another
// class than the library's fails with 13 before the server is called. ObjectType is an
// AOAppObjectType, NameSyntax an AOINameSyntax, TagEdit an AOTagEditMode.
class IAOServer : public com::IDispatch {
 public:
  // The numbers at the line ends count the members in order, with a get and a let taking one each:
  // get_SilentMode is 26, put_SilentMode 27 and the last let 49. A member inserted in the middle
  // would shift those after it, so an addition belongs at the end.
  QV_COM_INTERFACE("{C8D64313-4090-11D3-B3D5-00600888A5C6}")
  virtual com::Ptr<IAOObject> Create(const std::string &Qvapp, const std::string &Name, const std::string &Description,
                                     int32_t ObjectType, const com::Variant &DefaultNumberInstances,
                                     const std::string &InstanceBaseName, std::string &InstanceDescription,
                                     const std::string &InstanceKey, const std::string &InstanceDisableFlagField,
                                     const std::string &GroupDescription, const std::string &DisableVariable,
                                     const std::string &DisableValue, int32_t IAddressOffset,
                                     int32_t IAddressMultiplier) = 0;                                    // 1
  // Name is a non-const reference, as is InstanceDescription in Create, while the other texts of
  // both calls are const. The caller must pass a variable and should not count on its text being
  // unchanged afterwards.
  virtual com::Ptr<IAOObject> GetAOObject(const std::string &Qvapp, const std::string &ID, std::string &Name) = 0;
  virtual com::Ptr<IAOObject> UpdateObject(com::Ptr<IAOObject> &AO) = 0;
  virtual bool DeleteObject(const std::string &Qvapp, const std::string &ID, const std::string &Name) = 0;
  virtual com::Ptr<IAOTVariables> ReturnTVariables(const std::string &QvappDir, com::Variant &ParentID) = 0;  // 5
  virtual com::Ptr<IAOTVariable> AddTVariableToDatabase(const std::string &Qvapp, const std::string &ID,
                                                        const std::string &Name, const std::string &Value,
                                                        const std::string &DataSourceString,
                                                        const std::string &PresentationString,
                                                        const std::string &Description) = 0;
  virtual com::Ptr<IAOTVariable> FindTVariable(const std::string &QvappDir, const std::string &TVariableID,
                                               const std::string &TVariableName) = 0;
  virtual com::Ptr<IAOObjects> ReturnChildren(const std::string &Qvapp, const std::string &Container,
                                              const std::string &ID, const std::string &Member) = 0;
  virtual void SetChildObjects(com::Ptr<IAOObject> &AO, com::Variant &ParentChildIDList) = 0;
  virtual com::Variant ReturnDescendentIDs(com::Ptr<IAOObject> &AO, bool &ContainersOnly, com::Variant &IDs) = 0;  // 10
  // Takes the same three arguments as DeleteTVar, so a caller can ask about a variable before
  // deleting it. AOObjectUsed and DeleteObject match in the same way.
  virtual bool TVarUsed(const std::string &Qvapp, const std::string &VariableID, const std::string &VariableName) = 0;
  virtual bool DeleteTVar(const std::string &Qvapp, const std::string &VariableID, const std::string &VariableName) = 0;
  virtual bool AOObjectUsed(const std::string &Qvapp, const std::string &ObjectID, const std::string &ObjectName) = 0;
  // The hub's event object itself.
  virtual com::Ptr<com::IDispatch> RegisterForEvents() = 0;
  // Answers for one numbered instance of the parent. To show what lies below an object with
  // instances 1 to 3, a client calls this three times, with 1, 2 and 3.
  virtual com::Ptr<IAOIObjects> ReturnIChildren(const std::string &Qvapp, const std::string &ID,
                                                int32_t InstanceNumber) = 0;  // 15
  virtual std::string ModifyIObject(com::Ptr<IAOIObject> &AOIObj, bool &ProvideFeedback) = 0;
  virtual com::Ptr<IAOIObjectData> ReturnIObjectData(int32_t InstanceNumber, com::Ptr<IAOIObject> &AOIObj,
                                                     const std::string &Qvapp, const std::string &InstanceID,
                                                     int32_t &ObjectType) = 0;
  // The arguments are not symmetrical: the source's Qvapp comes before its ID and name, but the
  // destination's name comes before its Qvapp. They are all Strings, so a swapped pair compiles.
  // CopyApplicationObject has the same order.
  virtual com::Ptr<IAOTVariable> CopyTemplateVariable(const std::string &SourceQvapp, const std::string &TVariableID,
                                                      const std::string &TVariableName,
                                                      const std::string &DestinationName,
                                                      const std::string &DestinationQvapp) = 0;
  virtual com::Ptr<IAOObject> CopyApplicationObject(const std::string &SourceQvapp, const std::string &AOID,
                                                    const std::string &AOName, const std::string &DestinationName,
                                                    const std::string &DestinationQvapp) = 0;
  virtual bool RenameTemplateVariable(const std::string &Qvapp, const std::string &TVariableID,
                                      const std::string &NewName) = 0;  // 20
  virtual com::Ptr<IAOTVariables> ReturnApplicationConstants(const std::string &Qvapp) = 0;
  // The variable comes first and Qvapp second, the reverse of the calls around it. The variable
  // passed in is const here; the result is a separate return value.
  virtual com::Ptr<IAOTVariable> SetApplicationConstantValue(const com::Ptr<IAOTVariable> &TV,
                                                             const std::string &Qvapp) = 0;
  virtual std::string GetApplicationConstantValue(const com::Ptr<IAOTVariable> &TV, const std::string &Qvapp) = 0;
  // The three Include switches are taken by reference and need bool variables. They correspond to
  // the three availability flags of IAOIObject, which a client reads to tell data that was not
  // fetched from data that is empty.
  virtual com::Ptr<IAOIObject> GetIObject(const std::string &Qvapp, const std::string &InstanceID,
                                          const std::string &ObjectName, const std::string &ParentID,
                                          int32_t ParentNumber, bool &IncludeInstanceData, bool &IncludeTVarData,
                                          bool &IncludeOPCItemData) = 0;
  // ClassName comes before ClassID, while GetAOObject, DeleteObject and CopyApplicationObject take
  // the ID before the name. Both are Strings, so the compiler does not notice a mix-up.
  virtual std::string CreateIObject(const std::string &Qvapp, const std::string &ClassName, const std::string &ClassID,
                                    const com::Variant &NumberOfInstances, std::string &ParentPath,
                                    bool &ProvideFeedback) = 0;  // 25
  // A property of the server object and not an argument of a call, as are TagEdit,
  // AttributeModFlags and ParentHWnd. Code that changes one for a single operation should read the
  // old value first and put it back, also when the operation fails.
  virtual bool get_SilentMode() = 0;
  virtual void put_SilentMode(bool value) = 0;
  // NumberInstances is how many to add, not which: 3 asks for three instances, whereas
  // InstanceNumber 3 in CreateIObjectInstance means the instance with that number.
  virtual std::string AddObjectInstances(const std::string &Qvapp, int32_t NumberInstances,
                                         const com::Ptr<IAOIObject> &InstantiatedObj, const std::string &InstanceID,
                                         const std::string &ObjectName, bool &ProvideFeedback) = 0;
  virtual std::string InstanceIDFromQualifiedObjectName(const std::string &Qvapp, const std::string &ObjectName) = 0;
  // The calls for a single instance (create, delete, refresh) take ObjectName before InstanceID;
  // those for a whole object take InstanceID before ObjectName. Both are Strings, so check the
  // order when changing a call from one kind to the other.
  virtual std::string CreateIObjectInstance(const std::string &Qvapp, const std::string &ObjectName,
                                            const std::string &InstanceID, int32_t InstanceNumber,
                                            bool &ProvideFeedback) = 0;  // 30
  // Concerns the object as a whole. DeleteIObjectInstance takes out one instance by its number,
  // and RemoveObjectInstances takes a count of instances.
  virtual void DeleteIObject(const std::string &Qvapp, const com::Ptr<IAOIObject> &InstantiatedObj,
                             const std::string &InstanceID, const std::string &ObjectName, bool &ProvideFeedback) = 0;
  virtual void DeleteIObjectInstance(const std::string &Qvapp, const std::string &ObjectName,
                                     const std::string &InstanceID, int32_t InstanceNumber, bool &ProvideFeedback) = 0;
  virtual void RemoveObjectInstances(const std::string &Qvapp, int32_t NumberInstances,
                                     const com::Ptr<IAOIObject> &InstantiatedObj, const std::string &InstanceID,
                                     const std::string &ObjectName, bool &ProvideFeedback) = 0;
  virtual void RefreshIObject(const std::string &Qvapp, const com::Ptr<IAOIObject> &InstantiatedObj,
                              const std::string &InstanceID, const std::string &ObjectName, bool &ProvideFeedback) = 0;
  virtual void RefreshIObjectInstance(const std::string &Qvapp, const std::string &ObjectName,
                                      const std::string &InstanceID, int32_t InstanceNumber,
                                      bool &ProvideFeedback) = 0;  // 35
  // The way back from InstanceIDFromQualifiedObjectName, but with more input: that call needs the
  // name alone, while this one also takes the syntax of the name and an instance number.
  virtual std::string QualifiedObjectNameFromInstanceID(const std::string &Qvapp, const std::string &InstanceID,
                                                        int32_t &NameSyntax, com::Variant &InstanceNumber) = 0;
  // The starting point for walking the instantiated objects: take the roots, go through the
  // Instances of each, and call ReturnIChildren with the object's ID and the instance's number to
  // reach the next level.
  virtual com::Ptr<IAOIObjects> ReturnInstantiatedRootObjects(const std::string &Qvapp) = 0;
  virtual void ExportApplicationObject(const std::string &Qvapp, const std::string &ClassName,
                                       const std::string &ClassID, const std::string &AccessDatabaseFilePath) = 0;
  virtual std::string ReturnBlankInstanceFile() = 0;
  // Takes a whole file, with no argument to pick a class out of it, whereas
  // ExportApplicationObject names the one class to write.
  virtual void ImportTemplateLib(const std::string &Qvapp, const std::string &DatabaseFilePath) = 0;  // 40
  virtual std::string ModifyIObjectInstance(com::Ptr<IAOIObject> &AOIObj, com::Ptr<IAOInstance> &Ins,
                                            int32_t &InstanceNumber, std::string &InstanceKey,
                                            bool &ProvideFeedback) = 0;
  // Holds an AOTagEditMode as a plain int32_t. An enumerator such as QV6KeepExisting converts to
  // it by itself, but turning the value read here back into the enumeration needs a cast.
  virtual int32_t get_TagEdit() = 0;
  virtual void put_TagEdit(int32_t value) = 0;
  virtual int32_t get_AttributeModFlags() = 0;
  virtual void put_AttributeModFlags(int32_t value) = 0;  // 45
  virtual void DeleteAllAppObjects(const std::string &Qvapp) = 0;
  // Five texts follow Qvapp: the container, then the parent and its member, then the child and its
  // member. The members matter because templates are keyed by ID and member name together.
  // SetChildObjects takes a list for one template instead of a single link.
  virtual void AddChildObject(const std::string &Qvapp, const std::string &ContainerID, const std::string &ParentID,
                              const std::string &ParentMember, const std::string &ChildID,
                              const std::string &ChildMember) = 0;
  // The same type that ICWFrame::get_MainWindowHandle and ICWPlugIn::get_hWnd answer, so a window
  // id from either goes in without conversion.
  virtual int32_t get_ParentHWnd() = 0;
  virtual void put_ParentHWnd(int32_t value) = 0;  // 49
};

}  // namespace qv
