// The texts the tag writes put into a tag's change-bits attribute, from the key list of the tag
// table's TAGCHGBITS column.
#include "com/basic.h"
#include "com/late_binding.h"
#include "sessions/cQorv6.h"

namespace cdbserver {

using com::Variant;

void cQorv6::LoadChangeBitsKeys() {
  int32_t object_table = 0, field = 0, keys = 0;
  com::call(CfgControl, "ObjGetCdb", CfgSession, Variant::ref(object_table));
  com::call(CfgControl, "ObjSelectEnd", object_table);
  com::call(CfgControl, "CdbFindFld", object_table, "TAGCHGBITS", Variant::ref(field));
  if (field == 0) return;
  com::call(CfgControl, "FldGetKeyValues", field, Variant::ref(keys));
  int32_t count = com::CLng(com::call(CfgControl, "KeyNum", keys));
  // Every entry is looked at, so the last one that matches gives the text.
  for (int32_t i = 0; i < count; ++i) {
    std::string label, token;
    com::call(CfgControl, "KeyNthLabel", keys, i, Variant::ref(label));
    com::call(CfgControl, "KeyNthToken", keys, i, Variant::ref(token));
    if (com::UCase(label) == "ON") ChangeBitsTexts[1] = label;
    if (com::UCase(token) == "OFF") ChangeBitsTexts[0] = label;
  }
}

std::string cQorv6::ChangeBitsText(bool flag) { return ChangeBitsTexts[flag ? 1 : 0]; }

}  // namespace cdbserver
