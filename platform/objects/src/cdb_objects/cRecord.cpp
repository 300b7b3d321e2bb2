// QorvCDBObjects.cRecord: one row with its identifier text and its field items.
#include "cRecord.h"

#include "items.h"

namespace objects {
namespace {

class RecordField final : public com::Object<RecordField, qv::IRecordField> {
 public:
  RecordField(std::string name, std::string value, com::Ptr<qv::ITagAttributes> attributes)
      : name_(std::move(name)), value_(std::move(value)), attributes_(std::move(attributes)) {}
  std::string get_Name() override { return name_; }
  std::string get_Value() override { return value_; }
  void put_Value(const std::string &value) override { value_ = value; }
  com::Ptr<qv::ITagAttributes> get_TagAttributes() override { return attributes_; }

 private:
  std::string name_, value_;
  com::Ptr<qv::ITagAttributes> attributes_;
};

class RecordFields final : public com::Object<RecordFields, qv::IRecordFields> {
 public:
  com::Ptr<qv::IRecordField> Add(const std::string &name, const std::string &value, const com::Variant &,
                                 const com::Variant &tag_attributes) override {
    com::Ptr<qv::ITagAttributes> attributes;
    com::Variant given = tag_attributes.deref();
    if (given.is_object()) attributes = com::query<qv::ITagAttributes>(given.object());
    com::Ptr<qv::IRecordField> field(new RecordField(name, value, attributes));
    fields_.push_back(field);
    return field;
  }
  com::Ptr<qv::IRecordField> get_Item(const com::Variant &index) override {
    return item_at(fields_, index, "cRecord:Item", [](const com::Ptr<qv::IRecordField> &field) { return field->get_Name(); });
  }
  int32_t get_Count() override { return static_cast<int32_t>(fields_.size()); }
  com::Ptr<com::IEnumVariant> get_NewEnum() override { return enumerate_items(fields_); }

 private:
  std::vector<com::Ptr<qv::IRecordField>> fields_;
};

class cRecord final : public com::Object<cRecord, qv::IRecord> {
 public:
  com::Ptr<qv::IRecordFields> get_Fields() override { return fields_; }
  std::string get_RowID() override { return row_id_; }
  void put_RowID(const std::string &row) override { row_id_ = row; }

 private:
  com::Ptr<qv::IRecordFields> fields_ = com::Ptr<qv::IRecordFields>(new RecordFields);
  std::string row_id_;
};

}  // namespace

com::Ptr<qv::IRecord> new_record() { return com::Ptr<qv::IRecord>(new cRecord); }

const com::ClassInfo record_class{
    {.clsid = com::Guid::of("{9197FAE9-242A-447C-AC14-0C54B7227165}"),
     .description = "cRecord Class",
     .progid = "QorvCDBObjects.cRecord",
     .typelib = cdb_objects_typelib},
    &com::create_object<cRecord>};

}  // namespace objects
