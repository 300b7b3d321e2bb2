// QorvCDBObjects.cRecord: one row with its identifier text and its field items. It travels by
// value with its items and their tag attributes: a view keeps the rows a server answered.
#include "cRecord.h"

#include "by_value_state.h"
#include "com/by_value.h"
#include "items.h"

namespace objects {
namespace {

// Keeps one row as an identifier text and an ordered list of named values, each with optional tag
// attributes. Callers fill the list through Add on the object that get_Fields returns. save_state
// flattens identifier and items into one Variant array, and load_state checks the length of such
// an array and rebuilds the list from it, so the two must change together.
constexpr com::Guid record_clsid = com::Guid::of("{9197FAE9-242A-447C-AC14-0C54B7227165}");

class RecordField final : public com::Object<RecordField, qv::IRecordField> {
 public:
  RecordField(std::string name, std::string value, com::Ptr<qv::ITagAttributes> attributes)
      : name_(std::move(name)), value_(std::move(value)), attributes_(std::move(attributes)) {}
  std::string get_Name() override { return name_; }
  std::string get_Value() override { return value_; }
  void put_Value(const std::string &value) override { value_ = value; }
  // Null when the item was added without attributes. Neither the name nor this pointer can be
  // replaced after construction; only the value can.
  com::Ptr<qv::ITagAttributes> get_TagAttributes() override { return attributes_; }

 private:
  std::string name_, value_;
  com::Ptr<qv::ITagAttributes> attributes_;
};

class RecordFields final : public com::Object<RecordFields, qv::IRecordFields> {
 public:
  // Names are not checked, so an empty or repeated name simply becomes one more item at the end.
  // The list and the caller share the returned field: a put_Value on it changes the stored item.
  com::Ptr<qv::IRecordField> Add(const std::string &name, const std::string &value, const com::Variant &,
                                 const com::Variant &tag_attributes) override {
    com::Ptr<qv::ITagAttributes> attributes;
    com::Variant given = tag_attributes.deref();
    // Anything but an object, a missing argument included, leaves the attributes null instead of
    // raising an error.
    if (given.is_object()) attributes = com::query<qv::ITagAttributes>(given.object());
    com::Ptr<qv::IRecordField> field(new RecordField(name, value, attributes));
    fields_.push_back(field);
    return field;
  }
  com::Ptr<qv::IRecordField> get_Item(const com::Variant &index) override {
    // The lambda gives the lookup the text an item is known by, here its name.
    return item_or_nothing(fields_, index, "cRecord:Item",
                           [](const com::Ptr<qv::IRecordField> &field) { return field->get_Name(); });
  }
  int32_t get_Count() override { return static_cast<int32_t>(fields_.size()); }
  com::Ptr<com::IEnumVariant> get_NewEnum() override { return enumerate_items(fields_); }

  const std::vector<com::Ptr<qv::IRecordField>> &items() const { return fields_; }
  void clear() { fields_.clear(); }

 private:
  std::vector<com::Ptr<qv::IRecordField>> fields_;
};

class cRecord final : public com::Object<cRecord, qv::IRecord, com::IMarshalByValue> {
 public:
  com::Ptr<qv::IRecordFields> get_Fields() override { return fields_; }
  std::string get_RowID() override { return row_id_; }
  void put_RowID(const std::string &row) override { row_id_ = row; }

  // The state: the row identifier, then the name, the value and the tag attributes (or
  // Nothing) of each item.
  com::Guid class_id() override { return record_clsid; }
  com::Variant save_state() override {
    std::vector<com::Variant> state{com::Variant(row_id_)};
    for (const com::Ptr<qv::IRecordField> &field : fields_->items()) {
      state.emplace_back(field->get_Name());
      state.emplace_back(field->get_Value());
      // Pushed even when null, because load_state finds each item by counting in steps of three.
      state.emplace_back(field->get_TagAttributes());
    }
    return com::Variant(com::Array::of(com::VarType::Variant, state));
  }
  void load_state(const com::Variant &state) override {
    constexpr const char *source = "cRecord:load_state";
    const com::Array &elements = state_elements(state, 1, source);
    // One identifier plus three elements per item: two items make 7 elements and (7 - 1) % 3 is 0,
    // while 6 elements leave 2 and are refused. A record without items has just 1 element and
    // passes.
    if ((elements.size() - 1) % 3 != 0) throw com::Error(com::err::invalid_call, source);
    // The items go into a new list first, and the members are assigned only after all conversions
    // have succeeded, so a state that throws halfway leaves the record as it was. A list obtained
    // earlier from get_Fields is no longer this record's list afterwards.
    com::Ptr<RecordFields> fields(new RecordFields);
    for (int64_t at = 1; at < elements.size(); at += 3) {
      com::Ptr<qv::ITagAttributes> attributes = state_object<qv::ITagAttributes>(elements.at(at + 2), true, source);
      // Add takes attributes only from a Variant that holds an object, so absent ones are passed
      // as missing.
      fields->Add(com::CStr(elements.at(at)), com::CStr(elements.at(at + 1)), com::Variant::missing(),
                  attributes ? com::Variant(attributes) : com::Variant::missing());
    }
    row_id_ = com::CStr(elements.at(0));
    fields_ = std::move(fields);
  }

 private:
  // Held as the concrete class because save_state needs items(), which the interface pointer from
  // get_Fields does not offer. It is set from construction on, so no method tests it for null.
  com::Ptr<RecordFields> fields_ = com::Ptr<RecordFields>(new RecordFields);
  std::string row_id_;
};

}  // namespace

com::Ptr<qv::IRecord> new_record() { return com::Ptr<qv::IRecord>(new cRecord); }

const com::ClassInfo record_class{
    {.clsid = record_clsid,
     .description = "cRecord Class",
     .progid = "QorvCDBObjects.cRecord",
     .typelib = cdb_objects_typelib},
    &com::create_object<cRecord>};

}  // namespace objects
