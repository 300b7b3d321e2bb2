// A stand-in of the table-access control for the error texts: one table ("ALMDEF", handle 7)
// with the fields of fields, and one validation error (handle 3). A test puts it in the
// server's CfgControl and puts the real one back before the object goes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "com/member_table.h"
#include "com/object.h"

namespace cdbserver::testing {

class IFakeControl : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{5B0D2C8E-6E57-4B7A-9A44-0C1E8F3D7A21}")
  virtual std::string ValErrGetValmsg(int32_t &valerr) = 0;
  virtual std::string ValErrGetFldname(int32_t &valerr) = 0;
  virtual std::string ValErrGetFldvalue(int32_t &valerr) = 0;
  virtual int32_t CdbFindFld(int32_t &table, std::string &name, int32_t &field) = 0;
  virtual std::string FldGetTitle(int32_t &field) = 0;
  virtual std::string CdbGetName(int32_t &table) = 0;
  virtual std::string CdbGetTitle(int32_t &table) = 0;
};

class FakeControl final : public com::Object<FakeControl, IFakeControl> {
 public:
  static constexpr int32_t table = 7;
  static constexpr int32_t valerr = 3;

  struct Field {
    std::string name, title;
  };
  std::vector<Field> fields;
  std::string message = "Bad value", field_name = "TAG", field_value = "x";

  std::string ValErrGetValmsg(int32_t &handle) override { return handle == valerr ? message : ""; }
  std::string ValErrGetFldname(int32_t &handle) override { return handle == valerr ? field_name : ""; }
  std::string ValErrGetFldvalue(int32_t &handle) override { return handle == valerr ? field_value : ""; }
  int32_t CdbFindFld(int32_t &handle, std::string &name, int32_t &field) override {
    field = 0;
    for (size_t i = 0; handle == table && i < fields.size(); ++i) {
      if (fields[i].name == name) field = static_cast<int32_t>(i + 1);
    }
    return field != 0 ? 0 : -9;
  }
  std::string FldGetTitle(int32_t &field) override {
    return field >= 1 && field <= static_cast<int32_t>(fields.size()) ? fields[field - 1].title : "";
  }
  std::string CdbGetName(int32_t &handle) override { return handle == table ? "ALMDEF" : ""; }
  std::string CdbGetTitle(int32_t &handle) override { return handle == table ? "Alarm Definitions" : ""; }
};

}  // namespace cdbserver::testing
