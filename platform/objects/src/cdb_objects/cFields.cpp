// QorvCDBObjects.cFields and its cField descriptions. Both travel by value: a view keeps the
// descriptions a server answered after that server has ended.
#include <array>
#include <vector>

#include "by_value_state.h"
#include "cdb_classes.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/by_value.h"
#include "interfaces/fields.h"
#include "items.h"
#include "objects/field_kinds.h"
#include "objects/string_processing.h"

namespace objects {
namespace {

// Each identifier is used twice, by class_id() and by the ClassInfo at the end, so a saved state
// names the same class that is registered for creation.
constexpr com::Guid field_clsid = com::Guid::of("{8DE7DEEB-3CDE-40DB-9ABA-5C2135E17C1A}");
constexpr com::Guid fields_clsid = com::Guid::of("{7301A21F-0784-4A50-8F9A-FF59549D0DEB}");

// Only the value and the key labels have setters; everything else is set by the constructor or
// replaced by load_state.
class cField final : public com::Object<cField, qv::IField, com::IMarshalByValue> {
 public:
  // An aggregate that cFields::Add fills by position: a member inserted or moved here shifts every
  // later argument there, and as nearly all are strings the compiler would not notice.
  struct Values {
    std::string name, value, type_name, size, precision, key_file, default_value, low, high, flags, key_values,
        tag_types, default_tag_type, title;
    int32_t title_width = 0;
  };
  // Leaves all texts empty and the title width 0, the condition in which load_state can fill the
  // object.
  cField() = default;
  explicit cField(Values values) : v_(std::move(values)) {}

  std::string get_Name() override { return v_.name; }
  std::string get_Value() override { return v_.value; }
  void put_Value(const std::string &value) override { v_.value = value; }
  std::string get_TypeName() override { return v_.type_name; }
  std::string get_Size() override { return v_.size; }
  std::string get_Precision() override { return v_.precision; }
  std::string get_KeyFile() override { return v_.key_file; }
  std::string get_DefaultValue() override { return v_.default_value; }
  std::string get_LowLimit() override { return v_.low; }
  std::string get_HighLimit() override { return v_.high; }
  std::string get_Flags() override { return v_.flags; }
  std::string get_KeyValues() override { return v_.key_values; }
  std::string get_TagTypes() override { return v_.tag_types; }
  std::string get_DefaultTagType() override { return v_.default_tag_type; }
  std::string get_Title() override { return v_.title; }
  int32_t get_TitleWidth() override { return v_.title_width; }
  std::string get_KeyLabels() override { return key_labels_; }
  void put_KeyLabels(const std::string &labels) override { key_labels_ = labels; }
  // Looks for a lower-case "u" anywhere in the flags; an upper-case "U" does not count.
  bool get_UpperCase() override { return v_.flags.find('u') != std::string::npos; }

  // The first argument is ignored. A missing, null or empty value is judged as "" and so never
  // reaches CStr; the field's own stored value plays no part.
  std::string ValueKind(const com::Variant &, const com::Variant &value) override {
    std::string text = value.is_missing() || value.is_null() || value.is_empty() ? std::string() : com::CStr(value);
    return value_kind(v_.type_name, v_.key_values, text);
  }

  // Pairs labels with key values by position: with labels "Open,Closed" and key values "1,0",
  // "closed" gives "0". Letter case is ignored, blanks are not trimmed, and the first match wins.
  // A label that is unknown, or that has no key value at its position, comes back as it was
  // passed, as does every label while no key labels are set.
  std::string KeyToken(const std::string &label) override {
    std::vector<std::string> labels = split(key_labels_, ","), tokens = split(v_.key_values, ",");
    for (size_t i = 0; i < labels.size() && i < tokens.size(); ++i) {
      if (same_text(labels[i], label)) return tokens[i];
    }
    return label;
  }

  // The state: the fourteen texts, the key labels, then the title width.
  com::Guid class_id() override { return field_clsid; }
  com::Variant save_state() override {
    std::vector<std::string> texts;
    for (std::string *text : texts_of(v_)) texts.push_back(*text);
    texts.push_back(key_labels_);
    texts.push_back(std::to_string(v_.title_width));
    return com::Variant(com::Array::of_strings(std::move(texts)));
  }
  // Needs 16 elements, 14 texts and the two after them; any beyond those are not read.
  void load_state(const com::Variant &state) override {
    const com::Array &texts = state_elements(state, 16, "cField:load_state");
    Values values;
    int64_t at = 0;
    // Leaves at on 14, the key labels; the title width follows on 15.
    for (std::string *text : texts_of(values)) *text = com::CStr(texts.at(at++));
    key_labels_ = com::CStr(texts.at(at++));
    values.title_width = com::CLng(texts.at(at));
    v_ = std::move(values);
  }

 private:
  // Both save_state and load_state walk this list, so its order is the saved layout. A further
  // text changes the array size here and the minimum of 16 in load_state. The pointers lead into v
  // and last only as long as it does.
  static std::array<std::string *, 14> texts_of(Values &v) {
    return {&v.name,  &v.value,      &v.type_name, &v.size,       &v.precision,        &v.key_file, &v.default_value,
            &v.low,   &v.high,       &v.flags,     &v.key_values, &v.tag_types, &v.default_tag_type, &v.title};
  }

  Values v_;
  // Kept apart from Values because Add has no argument for it; it stays empty until put_KeyLabels
  // or load_state sets it.
  std::string key_labels_;
};

class cFields final : public com::Object<cFields, qv::IFields, com::IMarshalByValue> {
 public:
  // The caller gets the same object the collection holds, so a later put_Value or put_KeyLabels on
  // it shows in the collection too. Names are not checked for duplicates.
  com::Ptr<qv::IField> Add(const std::string &name, const std::string &value, const std::string &type_name,
                           const std::string &size, const std::string &precision, const std::string &key_file,
                           const std::string &default_value, const std::string &low, const std::string &high,
                           const std::string &flags, const std::string &key_values, const std::string &tag_types,
                           const std::string &default_tag_type, const std::string &title, int32_t title_width) override {
    com::Ptr<qv::IField> field(new cField(cField::Values{name, value, type_name, size, precision, key_file,
                                                         default_value, low, high, flags, key_values, tag_types,
                                                         default_tag_type, title, title_width}));
    fields_.push_back(field);
    return field;
  }

  com::Ptr<qv::IField> get_Item(const com::Variant &index) override {
    return item_or_nothing(fields_, index, "cFields:Item", [](const com::Ptr<qv::IField> &field) { return field->get_Name(); });
  }

  int32_t get_Count() override { return static_cast<int32_t>(fields_.size()); }

  com::Ptr<com::IEnumVariant> get_NewEnum() override { return enumerate_items(fields_); }

  // The state: the descriptions, each travelling by value itself.
  com::Guid class_id() override { return fields_clsid; }
  com::Variant save_state() override {
    return com::Variant(com::Array::of(com::VarType::Variant, std::vector<com::Variant>(fields_.begin(), fields_.end())));
  }
  // An empty array is accepted and gives an empty collection; an element that is Nothing or no
  // IField raises error 5. The new list is built whole before the assignment, so a refused state
  // leaves the present descriptions in place.
  void load_state(const com::Variant &state) override { fields_ = state_objects<qv::IField>(state, 0, "cFields:load_state"); }

 private:
  std::vector<com::Ptr<qv::IField>> fields_;
};

}  // namespace

const com::ClassInfo field_class{
    {.clsid = field_clsid,
     .description = "cField Class",
     .progid = "QorvCDBObjects.cField",
     .typelib = cdb_objects_typelib},
    &com::create_object<cField>};

const com::ClassInfo fields_class{
    {.clsid = fields_clsid,
     .description = "cFields Class",
     .progid = "QorvCDBObjects.cFields",
     .typelib = cdb_objects_typelib},
    &com::create_object<cFields>};

}  // namespace objects
