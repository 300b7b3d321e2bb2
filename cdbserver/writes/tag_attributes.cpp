// Moving a tag's attributes between the library's tag record and the shared tag-attribute
// object: all of them, or under the rules of which attributes a write may change.
#include "com/array.h"
#include "com/basic.h"
#include "interfaces/tag_writes.h"
#include "sessions/cQorv6.h"

namespace cdbserver {

using com::Trim;
using com::UCase;
using com::Variant;

// The value the library's tag record holds now, as text. What it means depends on what was loaded
// into the record before: for an existing tag, CreateTag has selected it by name first.
std::string cQorv6::StoredTagAttribute(int32_t tag, int32_t attribute) {
  return com::CStr(com::call(CfgControl, "TagGetAttrval", tag, attribute));
}

void cQorv6::SetTagAttribute(int32_t tag, int32_t attribute, const std::string &value) {
  CfgStatus("TagSetAttrval", tag, attribute, value);
}

// The name is looked up from the shared object's type number, not taken from the text the object
// was given, and goes to the library in upper case.
std::string cQorv6::WantedTypeName() { return UCase(TagAttributes->TypeNameOf(TagAttributes->get_TypeNumber())); }

// Overwrites the shared object with the record's attributes, all but the tag name, and returns
// them as one attribute text. Whatever the caller wanted is lost from the object by this, so
// CreateTag puts its own text and name back afterwards.
std::string cQorv6::FillTagAttributes(int32_t tag) {
  const CfgConstants &c = Constants;
  auto stored = [&](int32_t attribute) { return StoredTagAttribute(tag, attribute); };
  qv::ITagAttributes &attributes = *TagAttributes;
  attributes.put_Domain(stored(c.QVCFGTAG_ATTR_DOMAIN));
  attributes.put_TypeName(stored(c.QVCFGTAG_ATTR_TYPE));
  attributes.put_Dimension(stored(c.QVCFGTAG_ATTR_DIMEN));
  attributes.put_Description(stored(c.QVCFGTAG_ATTR_DESCR));
  attributes.put_Persistence(stored(c.QVCFGTAG_ATTR_PERWHEN));
  // ON in any case is true; every other text, blank included, is false.
  attributes.put_ChangeBits(UCase(stored(c.QVCFGTAG_ATTR_CHGBITS)) == "ON");
  attributes.put_DefaultValue(stored(c.QVCFGTAG_ATTR_DFLTVAL));
  attributes.put_MessageLength(stored(c.QVCFGTAG_ATTR_MSGLEN));
  return attributes.get_AttributeText();
}

// Copies all nine attributes, the name among them, from the shared object into the record. Nothing
// is stored yet: CreateTag's ObjSelectUpdate or ObjAdd does that.
void cQorv6::WriteTagAttributes(int32_t tag) {
  const CfgConstants &c = Constants;
  qv::ITagAttributes &wanted = *TagAttributes;
  SetTagAttribute(tag, c.QVCFGTAG_ATTR_NAME, wanted.get_TagName());
  SetTagAttribute(tag, c.QVCFGTAG_ATTR_DOMAIN, UCase(wanted.get_Domain()));
  SetTagAttribute(tag, c.QVCFGTAG_ATTR_TYPE, WantedTypeName());
  SetTagAttribute(tag, c.QVCFGTAG_ATTR_DIMEN, wanted.get_Dimension());
  SetTagAttribute(tag, c.QVCFGTAG_ATTR_DESCR, wanted.get_Description());
  SetTagAttribute(tag, c.QVCFGTAG_ATTR_PERWHEN, wanted.get_Persistence());
  SetTagAttribute(tag, c.QVCFGTAG_ATTR_CHGBITS, ChangeBitsText(wanted.get_ChangeBits()));
  SetTagAttribute(tag, c.QVCFGTAG_ATTR_DFLTVAL, wanted.get_DefaultValue());
  SetTagAttribute(tag, c.QVCFGTAG_ATTR_MSGLEN, wanted.get_MessageLength());
}

// An attribute is written only if its Allow bit is set; an Only bit narrows that permission and
// has no effect without the Allow bit. The name is not written here.
void cQorv6::ApplyAttributeRules(int32_t tag, int32_t rules) {
  const CfgConstants &c = Constants;
  qv::ITagAttributes &wanted = *TagAttributes;
  auto allowed = [&](int32_t bit) { return IsModRuleSet(bit, rules); };
  // The tag record holds the stored attributes: one that no rule allows keeps its value.
  auto stored = [&](int32_t attribute) { return StoredTagAttribute(tag, attribute); };
  auto set = [&](int32_t attribute, const std::string &value) { SetTagAttribute(tag, attribute, value); };

  // A stored value of nothing but spaces counts as blank too, and may be replaced.
  if (allowed(qv::AllowDefaultValueMod) &&
      (!allowed(qv::OnlyBlankDefaultValues) || Trim(stored(c.QVCFGTAG_ATTR_DFLTVAL)).empty())) {
    set(c.QVCFGTAG_ATTR_DFLTVAL, wanted.get_DefaultValue());
  }
  if (allowed(qv::AllowDescriptionMod) &&
      (!allowed(qv::OnlyBlankDescriptions) || Trim(stored(c.QVCFGTAG_ATTR_DESCR)).empty())) {
    set(c.QVCFGTAG_ATTR_DESCR, wanted.get_Description());
  }
  if (allowed(qv::AllowDimensionMod)) {
    set(c.QVCFGTAG_ATTR_DIMEN, allowed(qv::OnlyLargerDimensions)
                                   ? LargerDimension(stored(c.QVCFGTAG_ATTR_DIMEN), wanted.get_Dimension())
                                   : wanted.get_Dimension());
  }
  if (allowed(qv::AllowDomainMod)) set(c.QVCFGTAG_ATTR_DOMAIN, UCase(wanted.get_Domain()));
  // The lengths are compared as numbers: a stored 80 gives way to 132, though as text "80" sorts
  // after "132". An equal length is not written again.
  if (allowed(qv::AllowMsgLengthMod) &&
      (!allowed(qv::OnlyLargerMsgLengths) ||
       com::Val(stored(c.QVCFGTAG_ATTR_MSGLEN)) < com::Val(wanted.get_MessageLength()))) {
    set(c.QVCFGTAG_ATTR_MSGLEN, wanted.get_MessageLength());
  }
  if (allowed(qv::AllowPersistenceMod)) set(c.QVCFGTAG_ATTR_PERWHEN, wanted.get_Persistence());
  if (allowed(qv::AllowPersistChangeMod)) set(c.QVCFGTAG_ATTR_CHGBITS, ChangeBitsText(wanted.get_ChangeBits()));
  if (allowed(qv::AllowTypeMod)) set(c.QVCFGTAG_ATTR_TYPE, WantedTypeName());
}

// Every bit of the rule must be present, so a rule made of several bits is not met by some of
// them: 6 is set in 7 but not in 5.
bool cQorv6::IsModRuleSet(int32_t bit, int32_t rules) { return (bit & rules) == bit; }

// Takes the larger size at each position: "10,5" and "8,20" give "10,20". If the two have a
// different number of sizes, the existing dimension stands: "2,3" against "4" stays "2,3".
std::string cQorv6::LargerDimension(const std::string &existing, const std::string &proposed) {
  const Variant existing_sizes = Strings->Split(existing, Variant(",")), proposed_sizes = Strings->Split(proposed, Variant(","));
  const int32_t count = existing_sizes.array().ubound();
  if (count != proposed_sizes.array().ubound()) return existing;
  std::string larger;
  for (int32_t k = 1; k <= count; ++k) {
    // An empty element precedes the two sizes, in line with the Split arrays, which are read from
    // index 1 here.
    Variant pair(com::Array::of(com::VarType::Variant, {Variant(), existing_sizes.array().get({k}), proposed_sizes.array().get({k})}));
    larger += com::CStr(Variant(Strings->Largest(pair))) + ",";
  }
  return Strings->RemoveTrailingDelimiter(larger, Variant(","));
}

}  // namespace cdbserver
