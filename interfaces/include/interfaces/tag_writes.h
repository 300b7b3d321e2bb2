// What a client asks of the database server's tag writes: what to do with a tag that exists
// already (TagWrite), and which of its attributes a write may change (AttributeModRules, a bit
// set; 0 lets a write change every attribute).
#pragma once

#include <array>
#include <cstdint>

namespace qv {

enum QV6TagExistOptions : int32_t {
  QV6AbortIfDiff = 0,     // fail with the differences, unless the tag already is as wanted
  QV6KeepExisting = 1,    // leave the tag as it is
  QV6ModifyExisting = 2,  // change it
};

// The bits of AttributeModRules. A bit of the second kind ("only ...") counts only together with
// the bit before it.
enum AttributeModRule : int32_t {
  AllowDomainMod = 1,
  AllowTypeMod = 2,
  AllowDimensionMod = 4,
  OnlyLargerDimensions = 8,
  AllowDescriptionMod = 16,
  OnlyBlankDescriptions = 32,
  AllowPersistenceMod = 64,
  AllowPersistChangeMod = 128,
  AllowDefaultValueMod = 256,
  OnlyBlankDefaultValues = 512,
  AllowMsgLengthMod = 1024,
  OnlyLargerMsgLengths = 2048,
};

struct AttributeModRuleLabel {
  AttributeModRule bit;
  const char *label;
};

// The rules as the template library offers them to its users, in the order of their bits.
inline constexpr std::array<AttributeModRuleLabel, 12> attribute_mod_rule_labels{{
    {AllowDomainMod, "Allow Domain to be Modified"},
    {AllowTypeMod, "Allow Tag Type  to be Modified"},
    {AllowDimensionMod, "Allow Dimension  to be Modified"},
    {OnlyLargerDimensions, "Only Allow Dimensions to be Made Larger"},
    {AllowDescriptionMod, "Allow Description  to be Modified"},
    {OnlyBlankDescriptions, "Allow only Blank Descriptions  to be Modified"},
    {AllowPersistenceMod, "Allow Persistence Values  to be Modified"},
    {AllowPersistChangeMod, "Allow Persistence Change Status  to be Modified"},
    {AllowDefaultValueMod, "Allow Default Value  to be Modified"},
    {OnlyBlankDefaultValues, "Allow only Blank Default Values  to be Modified"},
    {AllowMsgLengthMod, "Allow Msg Length  to be Modified"},
    {OnlyLargerMsgLengths, "Only Allow Message Lengths to be Made Larger"},
}};

}  // namespace qv
