// QorvCDBObjects.cTableData: a record path, field descriptions and records.
#include "cRecord.h"
#include <algorithm>

#include "com/array.h"
#include "items.h"

namespace objects {
namespace {

class cTableData final : public com::Object<cTableData, qv::ITableData> {
 public:
  com::Ptr<qv::IRecordPath> get_RecordPath() override { return path_; }
  void putref_RecordPath(com::Ptr<qv::IRecordPath> path) override { path_ = std::move(path); }
  com::Ptr<qv::IFields> get_Fields() override { return fields_; }
  void putref_Fields(com::Ptr<qv::IFields> fields) override { fields_ = std::move(fields); }

  com::Ptr<qv::IRecord> AddRecord(const std::string &row_id, const com::Variant &values) override {
    if (!values.is_array()) com::raise(com::err::type_mismatch, "cTableData:AddRecord");
    const com::Array &row = values.array();
    com::Ptr<qv::IRecord> record = new_record();
    record->put_RowID(row_id);
    int32_t count = fields_ ? fields_->get_Count() : 0;
    for (int32_t i = std::max(1, row.lbound()); i <= row.ubound(); ++i) {
      std::string name = i <= count ? fields_->get_Item(com::Variant(i))->get_Name() : std::string();
      record->get_Fields()->Add(name, com::CStr(row.get({i})), com::Variant::missing(), com::Variant::missing());
    }
    records_.push_back(record);
    return record;
  }

  int32_t get_Count() override { return static_cast<int32_t>(records_.size()); }
  com::Ptr<qv::IRecord> get_Item(const com::Variant &index) override {
    return item_at(records_, index, "cTableData:Item", [](const com::Ptr<qv::IRecord> &record) { return record->get_RowID(); });
  }
  com::Ptr<com::IEnumVariant> get_NewEnum() override { return enumerate_items(records_); }

 private:
  com::Ptr<qv::IRecordPath> path_;
  com::Ptr<qv::IFields> fields_;
  std::vector<com::Ptr<qv::IRecord>> records_;
};

}  // namespace

const com::ClassInfo table_data_class{
    {.clsid = com::Guid::of("{8F947847-B9FA-4773-B28F-C04DFDD4446F}"),
     .description = "cTableData Class",
     .progid = "QorvCDBObjects.cTableData",
     .typelib = cdb_objects_typelib},
    &com::create_object<cTableData>};

}  // namespace objects
