// QorvCDBObjects.cTableData: a record path, field descriptions and records. It travels by value
// with all three: the grid and the tree keep a batch after the server that made it went on.
#include <algorithm>

#include "by_value_state.h"
#include "cRecord.h"
#include "cTagAttributes.h"
#include "com/by_value.h"
#include "items.h"

namespace objects {
namespace {

constexpr com::Guid table_data_clsid = com::Guid::of("{8F947847-B9FA-4773-B28F-C04DFDD4446F}");

class cTableData final : public com::Object<cTableData, qv::ITableData, com::IMarshalByValue> {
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
    if (row.dimensions() == 2) {
      add_field_columns(record, row);
    } else {
      add_values(record, row);
    }
    records_.push_back(record);
    return record;
  }

  int32_t get_Count() override { return static_cast<int32_t>(records_.size()); }
  com::Ptr<qv::IRecord> get_Item(const com::Variant &index) override {
    return item_or_nothing(records_, index, "cTableData:Item",
                           [](const com::Ptr<qv::IRecord> &record) { return record->get_RowID(); });
  }
  com::Ptr<com::IEnumVariant> get_NewEnum() override { return enumerate_items(records_); }

  // The state: the record path and the field descriptions (each may be Nothing), then the
  // records; each travels by value itself.
  com::Guid class_id() override { return table_data_clsid; }
  com::Variant save_state() override {
    std::vector<com::Variant> state{com::Variant(path_), com::Variant(fields_)};
    state.insert(state.end(), records_.begin(), records_.end());
    return com::Variant(com::Array::of(com::VarType::Variant, state));
  }
  void load_state(const com::Variant &state) override {
    constexpr const char *source = "cTableData:load_state";
    const com::Array &elements = state_elements(state, 2, source);
    com::Ptr<qv::IRecordPath> path = state_object<qv::IRecordPath>(elements.at(0), true, source);
    com::Ptr<qv::IFields> fields = state_object<qv::IFields>(elements.at(1), true, source);
    records_ = state_objects<qv::IRecord>(state, 2, source);
    path_ = std::move(path);
    fields_ = std::move(fields);
  }

 private:
  // A row as RetrieveFields answers it (0 To 3, 0 To n): column k holds a field's name, its
  // value and, where the row has a third part, the attribute text of the tag the value names.
  static void add_field_columns(const com::Ptr<qv::IRecord> &record, const com::Array &row) {
    const bool with_attributes = row.lbound(1) <= 3 && row.ubound(1) >= 3;
    if (row.lbound(1) > 1 || row.ubound(1) < 2) com::raise(com::err::subscript, "cTableData:AddRecord");
    for (int32_t k = std::max(1, row.lbound(2)); k <= row.ubound(2); ++k) {
      com::Variant attributes = com::Variant::missing();
      if (with_attributes) {
        const com::Variant text = row.get({3, k});
        if (!text.is_empty() && !com::Trim(com::CStr(text)).empty()) {
          attributes = com::Variant(new_tag_attributes(com::CStr(text)));
        }
      }
      record->get_Fields()->Add(com::CStr(row.get({1, k})), com::CStr(row.get({2, k})), com::Variant::missing(),
                                attributes);
    }
  }

  // A row of values (elements 1 to the upper bound), each item named by the field description
  // of its position.
  void add_values(const com::Ptr<qv::IRecord> &record, const com::Array &row) const {
    const int32_t count = fields_ ? fields_->get_Count() : 0;
    for (int32_t i = std::max(1, row.lbound()); i <= row.ubound(); ++i) {
      std::string name = i <= count ? fields_->get_Item(com::Variant(i))->get_Name() : std::string();
      record->get_Fields()->Add(name, com::CStr(row.get({i})), com::Variant::missing(), com::Variant::missing());
    }
  }

  com::Ptr<qv::IRecordPath> path_;
  com::Ptr<qv::IFields> fields_;
  std::vector<com::Ptr<qv::IRecord>> records_;
};

}  // namespace

const com::ClassInfo table_data_class{
    {.clsid = table_data_clsid,
     .description = "cTableData Class",
     .progid = "QorvCDBObjects.cTableData",
     .typelib = cdb_objects_typelib},
    &com::create_object<cTableData>};

}  // namespace objects
