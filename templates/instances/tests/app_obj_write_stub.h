// A stand-in of the configuration database server's write interface whose every member refuses
// the call (445 from the stand-in's name); a test's stand-in overrides what the code under test
// is to call, so that any other call shows.
#pragma once

#include <string>

#include "com/error.h"
#include "com/object.h"
#include "interfaces/app_obj_write.h"

namespace instancetest {

template <class Class>
class AppObjWriteStub : public com::Object<Class, qv::IAppObjWrite> {
 public:
  std::string WriteRecord(com::Ptr<qv::IRecordPath> &, com::Variant &, com::Variant &, int32_t &, int32_t &) override {
    unexpected();
  }
  std::string FindRecord(com::Ptr<qv::IRecordPath> &, com::Variant &, com::Variant &) override { unexpected(); }
  std::string UpdateRecord(com::Ptr<qv::IRecordPath> &, std::string &, com::Variant &, com::Variant &, int32_t &,
                           int32_t &) override {
    unexpected();
  }
  void ReturnRecords(com::Ptr<qv::IRecordPath> &, std::string &, com::Variant &, com::Variant &, std::string &,
                     int32_t &) override {
    unexpected();
  }
  com::Ptr<com::IDispatch> RegisterForEvents(int32_t &) override { unexpected(); }
  bool DeleteRecord(com::Ptr<qv::IRecordPath> &, std::string &) override { unexpected(); }
  com::Variant RecordExists(com::Ptr<qv::IRecordPath> &, std::string &, com::Ptr<qv::IFields> &) override {
    unexpected();
  }
  com::Variant FilePath(com::Ptr<qv::IRecordPath> &) override { unexpected(); }
  void UpdatedFile(com::Ptr<qv::IRecordPath> &) override { unexpected(); }
  void DeletedFile(com::Ptr<qv::IRecordPath> &) override { unexpected(); }
  std::string get_Qorv() override { unexpected(); }
  void put_Qorv(const std::string &) override { unexpected(); }
  com::Variant ReturnRecordFields(com::Ptr<qv::IRecordPath> &, std::string &) override { unexpected(); }
  void MoveRecord(com::Ptr<qv::IRecordPath> &, std::string &, com::Variant &) override { unexpected(); }

 private:
  [[noreturn]] static void unexpected() { throw com::Error(com::err::no_action, "AppObjWriteStub"); }
};

}  // namespace instancetest
