// Field descriptions (QorvCDBObjects.cFields holding one cField per field, in table order) and
// the tag attributes of one tag (QorvCDBObjects.cTagAttributes). All three travel between
// processes by value, with their whole state.
#pragma once

#include <string>

#include "com/enumerator.h"
#include "com/member_table.h"

namespace qv {

class IField : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{BDCF3C6F-3A1B-48E5-844E-448E7387EF8B}")
  // The default member.
  virtual std::string get_Name() = 0;
  virtual std::string get_Value() = 0;
  virtual void put_Value(const std::string &value) = 0;
  virtual std::string get_TypeName() = 0;
  virtual std::string get_Size() = 0;
  virtual std::string get_Precision() = 0;
  virtual std::string get_KeyFile() = 0;
  virtual std::string get_DefaultValue() = 0;
  virtual std::string get_LowLimit() = 0;
  virtual std::string get_HighLimit() = 0;
  // Letters in the order b x o v r u.
  virtual std::string get_Flags() = 0;
  // Key tokens and valid tag types, each joined by ",".
  virtual std::string get_KeyValues() = 0;
  virtual std::string get_TagTypes() = 0;
  virtual std::string get_DefaultTagType() = 0;
  // Heading lines separated by "|".
  virtual std::string get_Title() = 0;
  virtual int32_t get_TitleWidth() = 0;
  virtual std::string get_KeyLabels() = 0;
  virtual void put_KeyLabels(const std::string &labels) = 0;
  virtual bool get_UpperCase() = 0;
  // The kind of a value for this field (the first argument is left out): KEY, NUMBER,
  // CHARACTER, TAG or the type name; see field_kinds.h.
  virtual std::string ValueKind(const com::Variant &unused, const com::Variant &value) = 0;
  // The key token of a key label (labels compared in any case); a text that is no label comes
  // back as it is.
  virtual std::string KeyToken(const std::string &label) = 0;
};

class IFields : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{099E171A-3571-4ACD-803C-6007EB5D0410}")
  // Adds a description from its fifteen values.
  virtual com::Ptr<IField> Add(const std::string &name, const std::string &value, const std::string &type_name,
                               const std::string &size, const std::string &precision, const std::string &key_file,
                               const std::string &default_value, const std::string &low, const std::string &high,
                               const std::string &flags, const std::string &key_values, const std::string &tag_types,
                               const std::string &default_tag_type, const std::string &title, int32_t title_width) = 0;
  // The default member: by 1-based position (9 outside 1 to Count) or by name in any case, the
  // first field of that name (a tag-information field bears the name of its tag field), Nothing
  // for none.
  virtual com::Ptr<IField> get_Item(const com::Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  virtual com::Ptr<com::IEnumVariant> get_NewEnum() = 0;
};

class ITagAttributes : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{3C41F16F-7580-48A9-ABE3-1B7F5DD93095}")
  virtual void Clear() = 0;
  virtual std::string get_TagName() = 0;
  virtual void put_TagName(const std::string &name) = 0;
  // The type by its name (kept in upper case) and by its number.
  virtual std::string get_TypeName() = 0;
  virtual void put_TypeName(const std::string &name) = 0;
  virtual int32_t get_TypeNumber() = 0;
  // The name of a type number, "" for a number no type has.
  virtual std::string TypeNameOf(int32_t number) = 0;
  // All attributes as one text (see tag_attributes.h); setting it sets every attribute.
  virtual std::string get_AttributeText() = 0;
  virtual void put_AttributeText(const std::string &text) = 0;
  virtual std::string get_Domain() = 0;
  virtual void put_Domain(const std::string &domain) = 0;
  // Array dimensions separated by ",", "" for a scalar.
  virtual std::string get_Dimension() = 0;
  virtual void put_Dimension(const std::string &dimension) = 0;
  virtual std::string get_Description() = 0;
  virtual void put_Description(const std::string &description) = 0;
  virtual std::string get_DefaultValue() = 0;
  virtual void put_DefaultValue(const std::string &value) = 0;
  virtual std::string get_MessageLength() = 0;
  virtual void put_MessageLength(const std::string &length) = 0;
  // When the value persists (TAGPERWHEN).
  virtual std::string get_Persistence() = 0;
  virtual void put_Persistence(const std::string &persistence) = 0;
  virtual bool get_ChangeBits() = 0;
  virtual void put_ChangeBits(bool on) = 0;
  // These attributes, proposed, against the existing ones of an attribute text: one item
  // "<column>=<existing><><proposed>" per differing attribute but the name, "" when none differs
  // (see tag_attributes.h).
  virtual std::string DifferenceText(const std::string &existing) = 0;
};

}  // namespace qv
