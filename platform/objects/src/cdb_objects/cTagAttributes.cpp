// QorvCDBObjects.cTagAttributes over the tag attributes of tag_attributes.h.
#include "cdb_classes.h"
#include "com/basic.h"
#include "com/by_value.h"
#include "interfaces/fields.h"
#include "objects/string_processing.h"
#include "objects/tag_attributes.h"

namespace objects {
namespace {

constexpr com::Guid tag_attributes_clsid = com::Guid::of("{702EE449-D357-4B2A-B247-9AC4D7BCA707}");

class cTagAttributes final : public com::Object<cTagAttributes, qv::ITagAttributes, com::IMarshalByValue> {
 public:
  void Clear() override { attributes_ = TagAttributes{}; }
  std::string get_TagName() override { return attributes_.name; }
  void put_TagName(const std::string &name) override { attributes_.name = name; }
  std::string get_TypeName() override { return attributes_.type; }
  void put_TypeName(const std::string &name) override { attributes_.type = upper(name); }
  int32_t get_TypeNumber() override { return tag_type_number(attributes_.type); }
  std::string TypeNameOf(int32_t number) override { return tag_type_name(number); }
  std::string get_AttributeText() override { return attributes_.text(); }
  void put_AttributeText(const std::string &text) override { attributes_ = TagAttributes::from_text(text); }

  // A copy in another process takes the attribute text, which names the type.
  com::Guid class_id() override { return tag_attributes_clsid; }
  com::Variant save_state() override { return com::Variant(attributes_.text()); }
  void load_state(const com::Variant &state) override { attributes_ = TagAttributes::from_text(com::CStr(state)); }

 private:
  TagAttributes attributes_;
};

}  // namespace

const com::ClassInfo tag_attributes_class{
    {.clsid = tag_attributes_clsid,
     .description = "cTagAttributes Class",
     .progid = "QorvCDBObjects.cTagAttributes",
     .typelib = cdb_objects_typelib},
    &com::create_object<cTagAttributes>};

}  // namespace objects
