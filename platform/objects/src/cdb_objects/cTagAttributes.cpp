// QorvCDBObjects.cTagAttributes over the tag attributes of tag_attributes.h.
#include "cdb_classes.h"
#include "interfaces/fields.h"
#include "objects/string_processing.h"
#include "objects/tag_attributes.h"

namespace objects {
namespace {

class cTagAttributes final : public com::Object<cTagAttributes, qv::ITagAttributes> {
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

 private:
  TagAttributes attributes_;
};

}  // namespace

const com::ClassInfo tag_attributes_class{
    {.clsid = com::Guid::of("{702EE449-D357-4B2A-B247-9AC4D7BCA707}"),
     .description = "cTagAttributes Class",
     .progid = "QorvCDBObjects.cTagAttributes",
     .typelib = cdb_objects_typelib},
    &com::create_object<cTagAttributes>};

}  // namespace objects
