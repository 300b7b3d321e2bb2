// Tags in a run-time object table: finding a tag's record by its reference text and the
// address of one of its elements.
#include <cstring>
#include <string>

#include "ct_file.h"
#include "ct_state.h"
#include "tag_reference.h"

extern "C" {

int32_t tagref_ct_lookup(const TAGREF* ref, CT_FILE* ct, unsigned char* record) {
  if (ref == nullptr || ref->magic != TAGREF_MAGIC) return TAGREF_E_INVALID;
  if (ct == nullptr || record == nullptr) return TAGREF_E_NULL;
  char key[TAGREF_NAME_MAX + 2];
  tagref_format(ref, TAGREF_PARTS_NO_SUBSCRIPTS, key, TAGREF_NAME_MAX + 1);
  return ct_find_name(ct, key, record);
}

int32_t tagref_ct_address(const TAGREF* ref, CT_FILE* ct, TAG_ADDRESS* out) {
  if (out == nullptr) return TAGREF_E_NULL;
  unsigned char record[CT_OBJECT_RECORD_LENGTH];
  int32_t rc = tagref_ct_lookup(ref, ct, record);
  if (rc != 0) {
    out->first = TAG_ADDRESS_FAILED_FIRST;
    out->element = TAG_ADDRESS_FAILED_ELEMENT;
    return rc;
  }
  // The dimension text ends at its terminator or, in a damaged record, at the address field.
  const char* dims_field = reinterpret_cast<const char*>(record + CT_OBJECT_DIMS_AT);
  const std::string dims(dims_field, strnlen(dims_field, CT_OBJECT_ADDRESS_AT - CT_OBJECT_DIMS_AT));
  TAG_ADDRESS base;
  base.first = ct_get16(record + CT_OBJECT_ADDRESS_AT);
  base.element = ct_get16(record + CT_OBJECT_ADDRESS_AT + 2);
  return tagref_element_address(ref, base, dims.c_str(), out);
}

}  // extern "C"
