// Member tags of a row's columns: a tagnum column names the member tag <tag>.<extension> whose
// default value is the number the page shows; a structured tag column names that member.
#include "pages/CQVTagPage.h"
#include "pages/tag_element.h"
#include "tables/table_helpers.h"
#include "tables/tag_lookup.h"
#include "tag_reference.h"

namespace tageditor {
namespace {

// Building a std::string from a null pointer is undefined, so a null text from the library becomes
// an empty one.
std::string text_or_empty(const char *text) { return text != nullptr ? text : ""; }

// The tag's record when it exists.
class TagRecord {
 public:
  // Whether or not the tag is found, the destructor ends the lookup, so an object must not outlive
  // the session it was given.
  TagRecord(QVCFG_SESS *session, const std::string &name) {
    found_ = LookupTag(session, name.c_str(), &objects_, &record_) == 0;
  }
  ~TagRecord() { EndTagLookup(objects_, &record_); }
  TagRecord(const TagRecord &) = delete;
  TagRecord &operator=(const TagRecord &) = delete;

  bool found() const { return found_; }
  std::string get(int32_t attribute) const { return TagAttribute(record_, attribute); }
  void set(int32_t attribute, const std::string &value) { qvCfgTag_set_attrval(record_, attribute, value.c_str()); }
  // The validation record lives only for this call; callers get the status but no field or
  // message.
  int32_t update() {
    QVCFG_VALERR *error = nullptr;
    qvCfgValErr_create(&error);
    int32_t status = qvCfgObj_select_update(objects_, record_, error);
    qvCfgValErr_destroy(&error);
    return status;
  }
  // Adds the record under whatever name it now holds, so a record loaded from one tag can be
  // renamed in memory and stored as another. The selection is closed for the add and reopened for
  // the destructor's EndTagLookup.
  int32_t add_as_new() {
    qvCfgObj_select_end(objects_);
    QVCFG_VALERR *error = nullptr;
    qvCfgValErr_create(&error);
    int32_t status = qvCfgObj_add(objects_, record_, error);
    qvCfgValErr_destroy(&error);
    qvCfgObj_select_begin(objects_);
    return status;
  }

 private:
  QVCFG_CDB *objects_ = nullptr;
  QVCFG_TAG *record_ = nullptr;
  bool found_ = false;
};

// Built on the plain tag name for lookups: tag MOTOR with extension SPD gives MOTOR.SPD.
std::string member_name(QVCFG_FLD *field) {
  return tag_element().name + "." + text_or_empty(qvCfgFld_get_structag_ext(field));
}

// Built on the reference, which may carry subscripts: MOTOR[2] gives MOTOR[2].SPD. This is the
// form stored in the field.
std::string member_reference(QVCFG_FLD *field) {
  return tag_element().reference + "." + text_or_empty(qvCfgFld_get_structag_ext(field));
}

bool has_member(QVCFG_FLD *field) {
  const char *extension = qvCfgFld_get_structag_ext(field);
  return extension != nullptr && *extension != '\0';
}

}  // namespace

// No value means that the tag does not exist; an empty text can also mean an attribute outside the
// five listed.
std::optional<std::string> CQVTagPage::GetTagAttr(const std::string &name, int32_t attribute) const {
  TagRecord tag(SheetSession(), name);
  if (!tag.found()) return std::nullopt;
  switch (attribute) {
    case QVCFGTAG_ATTR_TYPE:
    case QVCFGTAG_ATTR_DESCR:
    case QVCFGTAG_ATTR_DFLTVAL:
    case QVCFGTAG_ATTR_PERWHEN:
    case QVCFGTAG_ATTR_CHGBITS:
      return tag.get(attribute);
    default:
      return std::string();
  }
}

// A field holding MOTOR[2].SPD is stripped to MOTOR.SPD, matches the member's name and shows that
// tag's default value, such as 15. A value naming another tag is shown unchanged.
std::string CQVTagPage::TagnumDisplayText(QVCFG_FLD *field) {
  std::string value = FieldValue(field);
  if (!has_member(field) || StripSubscripts(value) != member_name(field)) return value;
  return GetTagAttr(member_name(field), QVCFGTAG_ATTR_DFLTVAL).value_or(std::string());
}

// Points the field at its member tag, creating that tag when it is missing. Without a value, an
// existing member is left unchanged and a new one keeps the default value copied from its parent.
void CQVTagPage::StoreMemberTag(QVCFG_FLD *field, const std::optional<std::string> &value) {
  const std::string member = member_name(field);
  {
    // The inner scope ends this lookup before the next one starts.
    TagRecord existing(SheetSession(), member);
    if (existing.found()) {
      if (value) {
        existing.set(QVCFGTAG_ATTR_DFLTVAL, *value);
        existing.update();
      }
      qvCfgFld_set_value(field, member_reference(field).c_str());
      return;
    }
  }
  // The parent's record serves as the pattern: attributes not set below pass to the member as they
  // are.
  TagRecord made(SheetSession(), tag_element().name);
  if (made.found()) {
    const std::string own_type = made.get(QVCFGTAG_ATTR_TYPE);
    const std::string type = text_or_empty(qvCfgFld_get_default_tagtype(field));
    const std::string persistence = text_or_empty(qvCfgFld_get_structag_persist(field));
    made.set(QVCFGTAG_ATTR_NAME, member);
    // A column that gives no default type makes a member of the parent's type.
    made.set(QVCFGTAG_ATTR_TYPE, type.empty() ? own_type : type);
    if (!persistence.empty()) made.set(QVCFGTAG_ATTR_PERWHEN, persistence);
    if (value) made.set(QVCFGTAG_ATTR_DFLTVAL, *value);
    made.add_as_new();
  }
  qvCfgFld_set_value(field, member_reference(field).c_str());
}

// Typing 25 puts 25 in the member tag's default value, while the field itself receives the
// member's reference; TagnumDisplayText turns it back into 25.
void CQVTagPage::TagnumStoreText(QVCFG_FLD *field, const std::string &text) {
  // A number by the library's own rule for these columns; a tag name such as LEVEL2 is no
  // default value and is stored as it stands.
  if (has_member(field) && value_kind(text.c_str()) == 2) {
    StoreMemberTag(field, text);
    return;
  }
  qvCfgFld_set_value(field, text.c_str());
}

// Clearing the text does not empty a column that has an extension: it falls back to naming its own
// member tag.
void CQVTagPage::StructagStoreText(QVCFG_FLD *field, const std::string &text) {
  if (text.empty() && has_member(field)) {
    StoreMemberTag(field, std::nullopt);
    return;
  }
  qvCfgFld_set_value(field, text.c_str());
}

}  // namespace tageditor
