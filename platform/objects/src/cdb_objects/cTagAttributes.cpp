// QorvCDBObjects.cTagAttributes over the tag attributes of tag_attributes.h.
#include "cTagAttributes.h"

#include "cdb_classes.h"
#include "com/basic.h"
#include "com/by_value.h"
#include "objects/string_processing.h"
#include "objects/tag_attributes.h"

namespace objects {
namespace {

// Wraps one TagAttributes value whose parts can be set one at a time or all together from an
// attribute text. The text form is the common route: put_AttributeText, load_state and
// new_tag_attributes parse it, and get_AttributeText and save_state write it. A part that the text
// does not carry would therefore be lost in a by-value copy.
constexpr com::Guid tag_attributes_clsid = com::Guid::of("{702EE449-D357-4B2A-B247-9AC4D7BCA707}");

class cTagAttributes final : public com::Object<cTagAttributes, qv::ITagAttributes, com::IMarshalByValue> {
 public:
  // Assigning a fresh value resets every part at once, including any added to TagAttributes later.
  void Clear() override { attributes_ = TagAttributes{}; }
  std::string get_TagName() override { return attributes_.name; }
  void put_TagName(const std::string &name) override { attributes_.name = name; }
  std::string get_TypeName() override { return attributes_.type; }
  // Stored in upper case, so int is kept as INT, and get_TypeNumber looks up that form.
  void put_TypeName(const std::string &name) override { attributes_.type = upper(name); }
  // Worked out from the type name at each call; no number is stored that could disagree with the
  // name.
  int32_t get_TypeNumber() override { return tag_type_number(attributes_.type); }
  // Depends on the given number alone, not on the type this object holds.
  std::string TypeNameOf(int32_t number) override { return tag_type_name(number); }
  std::string get_AttributeText() override { return attributes_.text(); }
  // Replaces the whole value, so parts set earlier through the other properties do not survive.
  // Set the text first and single parts afterwards.
  void put_AttributeText(const std::string &text) override { attributes_ = TagAttributes::from_text(text); }
  std::string get_Domain() override { return attributes_.domain; }
  void put_Domain(const std::string &domain) override { attributes_.domain = domain; }
  std::string get_Dimension() override { return attributes_.dimension; }
  void put_Dimension(const std::string &dimension) override { attributes_.dimension = dimension; }
  std::string get_Description() override { return attributes_.description; }
  void put_Description(const std::string &description) override { attributes_.description = description; }
  std::string get_DefaultValue() override { return attributes_.default_value; }
  void put_DefaultValue(const std::string &value) override { attributes_.default_value = value; }
  std::string get_MessageLength() override { return attributes_.message_length; }
  void put_MessageLength(const std::string &length) override { attributes_.message_length = length; }
  std::string get_Persistence() override { return attributes_.persist_when; }
  void put_Persistence(const std::string &persistence) override { attributes_.persist_when = persistence; }
  bool get_ChangeBits() override { return attributes_.change_bits; }
  void put_ChangeBits(bool on) override { attributes_.change_bits = on; }
  // The existing text is parsed into a temporary, so the comparison is between attributes and not
  // between raw texts, and this object keeps its own. Direction matters: these attributes are the
  // receiver and the existing ones the argument.
  std::string DifferenceText(const std::string &existing) override {
    return attributes_.difference(TagAttributes::from_text(existing));
  }

  // A copy in another process takes the attribute text, which names the type.
  com::Guid class_id() override { return tag_attributes_clsid; }
  com::Variant save_state() override { return com::Variant(attributes_.text()); }
  void load_state(const com::Variant &state) override { attributes_ = TagAttributes::from_text(com::CStr(state)); }

 private:
  TagAttributes attributes_;
};

}  // namespace

// Goes through the property setter, so an object made here reads its text exactly as one a caller
// fills. The caller gets a new object each time, shared with no other holder.
com::Ptr<qv::ITagAttributes> new_tag_attributes(const std::string &text) {
  com::Ptr<qv::ITagAttributes> attributes(new cTagAttributes);
  attributes->put_AttributeText(text);
  return attributes;
}

const com::ClassInfo tag_attributes_class{
    {.clsid = tag_attributes_clsid,
     .description = "cTagAttributes Class",
     .progid = "QorvCDBObjects.cTagAttributes",
     .typelib = cdb_objects_typelib},
    &com::create_object<cTagAttributes>};

}  // namespace objects
