// Opening the run-time object table of an application: ct/object.ct with its first table,
// which must hold 170-byte tag records.
#include <string>

#include "ct_state.h"

extern "C" {

int32_t ct_open_object_ext(CT_FILE* ct, const char* directory, const char* extension) {
  if (ct == nullptr) return CT_E_NULL;
  const std::string name = std::string("ct/object.") + (extension != nullptr ? extension : "ct");
  if (int32_t rc = ct_open(ct, directory, name.c_str()); rc != 0) return rc;
  int32_t rc = ct_select_table(ct, 0);
  if (rc == 0 && ct->table.record_length != CT_OBJECT_RECORD_LENGTH) rc = CT_E_RECORDS;
  if (rc != 0) ct_close(ct);
  return rc;
}

int32_t ct_open_object(CT_FILE* ct, const char* directory) { return ct_open_object_ext(ct, directory, nullptr); }

int32_t ct_try_open_object(CT_FILE* ct, const char* directory) { return ct_open_object(ct, directory) == 0 ? 0 : -1; }

}  // extern "C"
