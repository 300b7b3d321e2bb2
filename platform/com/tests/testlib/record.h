// A by-value test object: a path and a row identifier, which cross processes as a copy.
#pragma once

#include <string>

#include "com/by_value.h"
#include "com/member_table.h"
#include "com/object.h"

namespace comtest {

// Shared by the class's registration and by class_id, which must agree for a copy to be made again
// elsewhere.
inline constexpr com::Guid record_clsid = com::Guid::of("{6A1D2E33-0B7C-4F37-9E55-3C1B7A9D0E21}");

class IRecordTest : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{6A1D2E34-0B7C-4F37-9E55-3C1B7A9D0E21}")
  virtual std::string get_Path() = 0;
  virtual void put_Path(const std::string &path) = 0;
  virtual int32_t get_RowId() = 0;
  virtual void put_RowId(int32_t row) = 0;
};

// The state passes through save_state on one side and load_state on the other, so a new field must
// be added to both. A change to the copy does not reach the original.
class Record final : public com::Object<Record, IRecordTest, com::IMarshalByValue> {
 public:
  std::string get_Path() override { return path_; }
  void put_Path(const std::string &path) override { path_ = path; }
  int32_t get_RowId() override { return row_; }
  void put_RowId(int32_t row) override { row_ = row; }
  com::Guid class_id() override { return record_clsid; }
  com::Variant save_state() override;
  void load_state(const com::Variant &state) override;

 private:
  std::string path_;
  // A new record has row 0 and an empty path until they are set or a state is loaded.
  int32_t row_ = 0;
};

}  // namespace comtest
