/*
 * Fills the result that Change hands to clients and describes its class for creation. Each of the
 * two setters replaces all three fields, so Change can call SetSuccess first and let a later
 * SetFailure override it without leaving anything behind.
 */
#include "objects/CAdminRetVal.h"

#include "objects/admin_classes.h"

namespace mgmtkit {

void CAdminRetVal::SetFailure(const com::Variant &a_Value, const std::string &a_Description) {
  description_ = a_Description;
  value_ = a_Value;
  success_ = 0;
}

void CAdminRetVal::SetSuccess() {
  description_ = "Success";
  value_ = com::Variant(int32_t{1});
  success_ = 1;
}

com::HResult CAdminRetVal::InterfaceSupportsErrorInfo(const std::string &iid) {
  return com::supports_error_info({qv::IAdminRetVal::iid}, iid);
}

// The clsid is parsed from the same constant Change creates by, which keeps the two equal. The
// dereference requires that text to be a well-formed GUID.
const com::ClassInfo admin_ret_val_class{
    {.clsid = *com::Guid::parse(admin_ret_val_clsid),
     .description = "Haldrex Quorvane AdminRetVal Class",
     .progid = "Pellory.AdminRetVal.1",
     .version_independent_progid = "Pellory.AdminRetVal",
     .typelib = mgmtkit_typelib},
    &com::create_object<CAdminRetVal>};

}  // namespace mgmtkit
