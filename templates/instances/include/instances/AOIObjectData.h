// TemplateLib.AOIObjectData: one record or file that an instance generated (see
// I_AOIObjectData); the shared IAOIObjectData has the same reads. Clients only read it: the
// library sets each property through the put_ of its name, which no member table holds.
#pragma once

#include <cstdint>
#include <string>

#include "com/object.h"
#include "interfaces/templatelib_instances.h"

namespace templatelib {

class AOIObjectData final : public com::Object<AOIObjectData, qv::I_AOIObjectData, qv::IAOIObjectData> {
 public:
  std::string get_InstanceID() override { return instance_id_; }
  int32_t get_InstanceNumber() override { return instance_number_; }
  int32_t get_AOObjectType() override { return object_type_; }
  std::string get_CFGObjTablePath() override { return table_path_; }
  std::string get_CFGObjRowid() override { return rowid_; }
  std::string get_Qvapp() override { return qvapp_; }
  std::string get_FilePath() override { return file_path_; }
  std::string get_RecordPath() override { return record_path_; }
  int32_t get_OwnedByAO() override { return owned_by_; }
  std::string get_Table() override { return table_; }

  // The library's setters.
  void put_InstanceID(const std::string &id) { instance_id_ = id; }
  void put_InstanceNumber(int32_t number) { instance_number_ = number; }
  void put_AOObjectType(int32_t type) { object_type_ = type; }
  void put_CFGObjTablePath(const std::string &path) { table_path_ = path; }
  void put_CFGObjRowid(const std::string &rowid) { rowid_ = rowid; }
  void put_Qvapp(const std::string &qvapp);
  void put_FilePath(const std::string &path) { file_path_ = path; }
  void put_RecordPath(const std::string &path) { record_path_ = path; }
  void put_OwnedByAO(int32_t owner) { owned_by_ = owner; }
  void put_Table(const std::string &table) { table_ = table; }

 private:
  std::string instance_id_, table_path_, rowid_, qvapp_, file_path_, record_path_, table_;
  int32_t instance_number_ = 0, object_type_ = 0, owned_by_ = qv::AOFileOwnedByAO;
};

}  // namespace templatelib
