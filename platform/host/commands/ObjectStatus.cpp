/*
 * Answers whether the object at ADSPATH may be renamed or deleted, by binding it and asking for
 * its parent. Two class ids are registered for the one implementation, so both questions get the
 * same answer.
 */
#include "ObjectStatus.h"

#include "com/array.h"
#include "com/basic.h"
#include "host/namespace.h"

namespace plns {

void ObjectStatus::ClearProperties() {
  values_.clear();
  last_error_.clear();
}

int16_t ObjectStatus::Status() {
  last_error_.clear();
  try {
    // A root has an empty parent and gives 0 with no error text; a path that fails to bind also
    // gives 0, but GetLastError then holds the description.
    return host::bind_object(com::CStr(values_.get("ADSPATH")))->get_Parent().empty() ? 0 : 1;
  } catch (const com::Error &error) {
    last_error_ = error.description();
    return 0;
  }
}

com::Variant ObjectStatus::RequiredProperties() { return com::Variant(com::Array::of_strings({"ADSPATH"})); }

const com::ClassInfo rename_status_class{{.clsid = com::Guid::of("{5105DE2D-96CD-446F-9FCA-310EE5E9A4A7}"),
                                          .description = "PLNS_RenameStatus Class",
                                          .progid = "PLNameSpaceCommands.PLNS_RenameStatus"},
                                         &com::create_object<ObjectStatus>};

const com::ClassInfo delete_status_class{{.clsid = com::Guid::of("{0149CC2A-5DB1-4D02-A2DB-24E2ACE684F1}"),
                                          .description = "PLNS_DeleteStatus Class",
                                          .progid = "PLNameSpaceCommands.PLNS_DeleteStatus"},
                                         &com::create_object<ObjectStatus>};

}  // namespace plns
