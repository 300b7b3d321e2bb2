// TemplateLib.AOObject: one template in memory (see I_AOObject), with the shared interface
// IAOObject, whose ID let stores the whole text, and the library-internal setter of the
// property page's path.
#pragma once

#include <string>

#include "com/facet.h"
#include "com/object.h"
#include "interfaces/string_processing.h"
#include "interfaces/templatelib.h"
#include "model/AOProperties.h"
#include "model/AOTVariables.h"

// A text property of the template kept in a field, as it is given.
#define QV_TEMPLATE_TEXT(Name, field)                                 \
  std::string get_##Name() override { return field; }                 \
  void put_##Name(const std::string &value) override { field = value; }

// A text property of the shared interface, passed to the template's own.
#define QV_SHARED_TEXT(Name)                                         \
  std::string get_##Name() override { return o_.get_##Name(); }      \
  void put_##Name(const std::string &value) override { o_.put_##Name(value); }

namespace templatelib {

// Keeps one template's data in plain fields and serves it through two interfaces: I_AOObject on
// the object itself and IAOObject through the member shared_. Both work on the same fields, so
// what is put through one is read through the other. Most properties are stored as given; the
// exceptions are the ID, whose two setters differ, and the address multiplier, which filters what
// it takes and answers. Nothing here writes to a database: a change lives in memory until a server
// stores the template.
class AOObject final : public com::Object<AOObject, qv::I_AOObject> {
 public:
  // Makes the string-processing object (429 when it cannot be made).
  AOObject();

  std::string get_ID() override { return id_; }
  // IAOObject's setter does not pass through here but writes id_ itself, so a rule applied in this
  // method does not hold for an ID set through the shared interface.
  void put_ID(const std::string &id) override;
  QV_TEMPLATE_TEXT(ClassName, class_name_)
  QV_TEMPLATE_TEXT(Description, description_)
  com::Ptr<qv::I_AOTVariables> get_Variables() override { return variables_; }
  int32_t get_ObjectType() override { return object_type_; }
  // Any number is taken without a check; IsContainer simply answers False for one it does not
  // know.
  void put_ObjectType(int32_t type) override { object_type_ = type; }
  QV_TEMPLATE_TEXT(DefaultInstances, default_instances_)
  com::Ptr<qv::I_AOProperties> get_Properties() override { return properties_; }
  com::Ptr<qv::I_AOTVariable> FindVariable(const std::string &name) override;
  com::Variant TvarsUsedInConfig() override;
  // Worked out from the type at each call, so it follows put_ObjectType at once. A new template,
  // being a record, is no container.
  bool IsContainer() override { return object_type_ == qv::AOApplicationObject || object_type_ == qv::AOGroup; }
  std::string DisplayName(bool &use_description, bool &use_bullet) override;
  std::string ReturnAOClass(com::Variant &object_type) override;
  bool ValidName(const std::string &name, std::string &error_message) override;
  QV_TEMPLATE_TEXT(InstanceBaseName, instance_base_name_)
  QV_TEMPLATE_TEXT(InstanceDescription, instance_description_)
  QV_TEMPLATE_TEXT(InstanceKey, instance_key_)
  QV_TEMPLATE_TEXT(InstanceDisableFlagField, instance_disable_flag_field_)
  com::Variant VariablesAsList() override;
  QV_TEMPLATE_TEXT(GroupDescription, group_description_)
  QV_TEMPLATE_TEXT(ClassClosedIcon, class_closed_icon_)
  QV_TEMPLATE_TEXT(ClassOpenedIcon, class_opened_icon_)
  QV_TEMPLATE_TEXT(InstanceClosedIcon, instance_closed_icon_)
  QV_TEMPLATE_TEXT(InstanceOpenedIcon, instance_opened_icon_)
  QV_TEMPLATE_TEXT(ParameterString, parameter_string_)
  std::string get_HTMLPropertyPage() override { return html_property_page_; }
  QV_TEMPLATE_TEXT(DisableVariable, disable_variable_)
  QV_TEMPLATE_TEXT(DisableValue, disable_value_)
  int32_t get_IAddressOffset() override { return address_offset_; }
  void put_IAddressOffset(int32_t offset) override { address_offset_ = offset; }
  // Never answers less than 1, so a stored 0 reads as 1 and a caller can multiply by the result
  // without losing the address.
  int32_t get_IAddressMultiplier() override { return address_multiplier_ > 0 ? address_multiplier_ : 1; }
  void put_IAddressMultiplier(int32_t multiplier) override {
    // A negative value is ignored and the old one stays: after 4, putting -3 still reads 4, while
    // putting 0 is stored and reads 1.
    if (multiplier >= 0) address_multiplier_ = multiplier;
  }
  QV_TEMPLATE_TEXT(Member, member_)
  QV_TEMPLATE_TEXT(Qvapp, qvapp_)
  QV_TEMPLATE_TEXT(IAOObject_Qvapp, qvapp_)
  int32_t get_mStartingInstance() override { return starting_instance_; }
  void put_mStartingInstance(int32_t instance) override { starting_instance_ = instance; }

  // Library-internal: the path of the template's property page, "" when it has none.
  void SetHTMLPropertyPage(const std::string &path) { html_property_page_ = path; }

  // Hands out a pointer to a member of this object for IAOObject and null for any other interface.
  com::IUnknown *find_interface(const com::Guid &wanted) {
    return wanted == qv::IAOObject::iid ? &shared_ : nullptr;
  }

 private:
  // The shared interface as a part of the template: it is built on the template's own IUnknown, so
  // a query from either interface leads to one identity. It has no data of its own and reaches the
  // template through the reference o_, which is valid because the facet is a member of the object
  // it refers to.
  struct Shared final : com::Facet<qv::IAOObject> {
    explicit Shared(AOObject &object) : Facet(*object.unknown()), o_(object) {}
    std::string get_ID() override { return o_.id_; }
    // Writes the field directly, past AOObject::put_ID, so the text is kept whole. Forwarding to
    // that setter as the other properties do would change what IAOObject clients read back.
    void put_ID(const std::string &id) override { o_.id_ = id; }
    QV_SHARED_TEXT(ClassName)
    QV_SHARED_TEXT(Description)
    com::Ptr<qv::IAOTVariables> get_Variables() override;
    int32_t get_ObjectType() override { return o_.get_ObjectType(); }
    void put_ObjectType(int32_t type) override { o_.put_ObjectType(type); }
    QV_SHARED_TEXT(DefaultInstances)
    com::Ptr<qv::IAOProperties> get_Properties() override;
    // Not a plain forward like its neighbours, since it has to answer the shared interface of the
    // variable where AOObject's method answers I_AOTVariable. The same holds for Variables and
    // Properties.
    com::Ptr<qv::IAOTVariable> FindVariable(const std::string &name) override;
    com::Variant TvarsUsedInConfig() override { return o_.TvarsUsedInConfig(); }
    bool IsContainer() override { return o_.IsContainer(); }
    // The flags go on by reference, so whatever the template's method writes into them reaches the
    // caller.
    std::string DisplayName(bool &use_description, bool &use_bullet) override {
      return o_.DisplayName(use_description, use_bullet);
    }
    std::string ReturnAOClass(com::Variant &object_type) override { return o_.ReturnAOClass(object_type); }
    bool ValidName(const std::string &name, std::string &error_message) override {
      return o_.ValidName(name, error_message);
    }
    QV_SHARED_TEXT(InstanceBaseName)
    QV_SHARED_TEXT(InstanceDescription)
    QV_SHARED_TEXT(InstanceKey)
    QV_SHARED_TEXT(InstanceDisableFlagField)
    com::Variant VariablesAsList() override { return o_.VariablesAsList(); }
    QV_SHARED_TEXT(GroupDescription)
    QV_SHARED_TEXT(ClassClosedIcon)
    QV_SHARED_TEXT(ClassOpenedIcon)
    QV_SHARED_TEXT(InstanceClosedIcon)
    QV_SHARED_TEXT(InstanceOpenedIcon)
    QV_SHARED_TEXT(ParameterString)
    std::string get_HTMLPropertyPage() override { return o_.get_HTMLPropertyPage(); }
    QV_SHARED_TEXT(DisableVariable)
    QV_SHARED_TEXT(DisableValue)
    int32_t get_IAddressOffset() override { return o_.get_IAddressOffset(); }
    void put_IAddressOffset(int32_t offset) override { o_.put_IAddressOffset(offset); }
    // Goes through the getter and not the field, so the lower limit of 1 holds here too.
    int32_t get_IAddressMultiplier() override { return o_.get_IAddressMultiplier(); }
    void put_IAddressMultiplier(int32_t multiplier) override { o_.put_IAddressMultiplier(multiplier); }
    QV_SHARED_TEXT(Member)
    QV_SHARED_TEXT(Qvapp)
    AOObject &o_;
  };

  // The value of a property the template must have (5 when it has not).
  std::string property(const char *name);

  // Starts at -1, which tells a starting instance that was never set from a number of 0.
  int32_t starting_instance_ = -1;
  std::string id_, member_, class_name_, description_;
  // A text, not a number, so it can hold more than digits; a new template has "1".
  std::string default_instances_ = "1";
  std::string group_description_;
  // Made with the template and never null at the start. There is no setter: get_Variables hands
  // out this very collection, and a caller changes the template by changing its contents.
  // properties_ works the same way.
  com::Ptr<AOTVariables> variables_ = com::make<AOTVariables>();
  com::Ptr<AOProperties> properties_ = com::make<AOProperties>();
  int32_t object_type_ = qv::AOQorvRecord;
  com::Ptr<qv::IStringProcessing> strings_;
  std::string instance_base_name_, instance_description_, instance_key_, instance_disable_flag_field_;
  std::string class_closed_icon_, class_opened_icon_, instance_closed_icon_, instance_opened_icon_;
  std::string parameter_string_, html_property_page_, disable_variable_, disable_value_;
  int32_t address_offset_ = 0;
  int32_t address_multiplier_ = 1;
  // One field behind Qvapp and IAOObject_Qvapp, so setting either changes both.
  std::string qvapp_;
  // Declared last, so the fields it reaches through o_ are made before it and destroyed after it.
  Shared shared_{*this};
};

}  // namespace templatelib

#undef QV_TEMPLATE_TEXT
#undef QV_SHARED_TEXT
