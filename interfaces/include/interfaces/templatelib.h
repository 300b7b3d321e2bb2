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

}  // namespace qv
