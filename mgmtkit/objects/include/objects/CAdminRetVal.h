// AdminRetVal: the outcome of one change of AdminDataLib.
#pragma once

#include "com/object.h"
#include "com/support_error_info.h"
#include "interfaces/admin.h"

namespace mgmtkit {

// Holds a number, a text and a flag that a change hands back as a COM object. SetSuccess and
// SetFailure fill all three together, whereas each put method alters one and checks nothing, so
// its caller has to keep them consistent. Until something is set, the flag reads 0, the failure
// value.
class CAdminRetVal final : public com::Object<CAdminRetVal, qv::IAdminRetVal, com::ISupportErrorInfo> {
 public:
  std::string get_Description() override { return description_; }
  void put_Description(const std::string &text) override { description_ = text; }
  com::Variant get_Value() override { return value_; }
  void put_Value(const com::Variant &value) override { value_ = value; }
  int32_t get_Success() override { return success_; }
  void put_Success(int32_t value) override { success_ = value; }
  void SetFailure(const com::Variant &a_Value, const std::string &a_Description) override;
  void SetSuccess() override;

  com::HResult InterfaceSupportsErrorInfo(const std::string &iid) override;

 private:
  std::string description_;
  com::Variant value_;
  int32_t success_ = 0;
};

}  // namespace mgmtkit
