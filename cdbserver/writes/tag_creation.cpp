// Creating or changing a tag through the table library, under the caller's choice for a tag that
// exists already and its rules of which attributes may change.
#include "com/basic.h"
#include "interfaces/tag_writes.h"
#include "localization/localization_functions.h"
#include "sessions/cQorv6.h"
#include "tables/numbered_errors.h"

namespace cdbserver {

using com::Trim;
using com::Variant;

namespace {

constexpr const char *create_tag_source = "cqorv6:CreateTag";
constexpr int32_t error_editing_tag = 1000;

}  // namespace

// The parts are set off by "||", and callers put their source in front. An empty message with
// status 5 so becomes "cqorv6:CreateTag||Return Value = 5", followed by the items.
std::string cQorv6::TagErrorDetail(const std::string &message, int32_t status, ErrorItems items) {
  std::string text = message + "||Return Value = " + std::to_string(status);
  AppendErrorItems(text, items);
  return text;
}

// Reads the reason out of the validation-error object, so it must run before that object is
// destroyed. Only a failed validation or a failed edit gets a message and the validation items;
// any other status gives just the number with the field and the name.
std::string cQorv6::RefusedTagDetail(int32_t status, int32_t valerr, const std::string &field_name,
                                     const std::string &name) {
  ErrorItems items;
  items.FldName = field_name;
  items.FldValue = name;
  std::string message;
  if (status == status_validation_failed) {
    message = com::Replace(ControlText("ValErrGetValmsg", valerr), ",", " ");
  } else if (status == status_tag_edit_failed) {
    message = localization::LoadModuleString(server_module, error_editing_tag);
  } else {
    return TagErrorDetail("", status, items);
  }
  items.ValFldName = ControlText("ValErrGetFldname", valerr);
  items.ValFldValue = ControlText("ValErrGetFldvalue", valerr);
  items.Msg = message;
  return TagErrorDetail(message, status, items);
}

// Returns 0 once the tag is written and 1 if an existing tag was left alone; failures are raised.
// The shared attribute object is used as working space and is left changed.
int32_t cQorv6::CreateTag(const std::string &tag_name, const std::string &tag_attributes, int32_t tag_write,
                          std::string &field_name, Variant &err_message, int32_t &attribute_mod_rules) {
  const std::string name = Trim(tag_name);
  TagAttributes->put_TagName(name);
  ErrorItems items;
  items.FldName = field_name;
  items.FldValue = name;

  int32_t object_table = 0;
  const int32_t found = CfgStatus("ObjGetCdb", CfgSession, Variant::ref(object_table));
  CfgStatus("ObjSelectEnd", object_table);
  if (found != 0) RaiseNumbered(526, create_tag_source + TagErrorDetail("", found, items));

  int32_t tag = 0, valerr = 0;
  const int32_t made = CfgStatus("TagCreate", Variant::ref(tag));
  if (made != 0) {
    CfgStatus("TagDestroy", Variant::ref(tag));
    RaiseNumbered(524, create_tag_source + TagErrorDetail("", made, items));
  }
  // Used on every way out after the tag record is made. It returns the status of ending the
  // selection, which the error for a differing tag reports as its return value.
  auto release = [&] {
    if (valerr != 0) CfgStatus("ValErrDestroy", Variant::ref(valerr));
    CfgStatus("TagDestroy", Variant::ref(tag));
    return CfgStatus("ObjSelectEnd", object_table);
  };

  CfgStatus("ObjSelectBegin", object_table);
  // The selection also loads the stored tag into the record, which the comparison and the
  // attribute rules read. Any status but 0 is taken to mean a new tag.
  const bool exists = CfgStatus("ObjSelectName", object_table, TagAttributes->get_TagName(), tag) == 0;
  if (exists) {
    if (tag_write == qv::QV6KeepExisting) {
      release();
      return 1;
    }
    // The order matters: the stored attributes pass through the shared object and are kept as
    // text, then the wanted ones take their place there, so that the difference is wanted against
    // stored.
    const std::string existing = FillTagAttributes(tag);
    TagAttributes->put_AttributeText(tag_attributes);
    TagAttributes->put_TagName(name);
    const std::string difference = TagAttributes->DifferenceText(existing);
    if (Trim(difference).empty()) {
      release();  // the tag already is as wanted
      return 1;
    }
    if (tag_write == qv::QV6AbortIfDiff) {
      const int32_t ended = release();
      items.TagDiff = Strings->ReplaceAll(difference, "=", "\t");
      RaiseNumbered(535, create_tag_source + TagErrorDetail("", ended, items));
    }
    // Any other choice writes the tag back with its own attributes.
    TagAttributes->put_AttributeText(tag_write == qv::QV6ModifyExisting ? tag_attributes : existing);
  } else {
    TagAttributes->put_AttributeText(tag_attributes);
  }
  TagAttributes->put_TagName(name);

  // Rules of 0 set no limits: all attributes are written. A new tag is written in full whatever
  // the rules say.
  if (exists && attribute_mod_rules != 0) {
    ApplyAttributeRules(tag, attribute_mod_rules);
  } else {
    WriteTagAttributes(tag);
  }

  CfgStatus("ValErrCreate", Variant::ref(valerr));
  int32_t status = 0;
  if (exists) {
    status = CfgStatus("ObjSelectUpdate", object_table, tag, valerr);
  } else {
    // An update works on the selected tag, while an addition comes after the selection has ended;
    // release ends it once more.
    CfgStatus("ObjSelectEnd", object_table);
    status = CfgStatus("ObjAdd", object_table, tag, valerr);
  }
  if (status != 0) {
    // Built before release, which destroys the validation-error object it reads. The caller's
    // optional message gets the same text as the raised error, without the source.
    const std::string detail = RefusedTagDetail(status, valerr, field_name, name);
    if (!err_message.is_missing()) err_message.assign(Variant(detail));
    release();
    RaiseNumbered(524, create_tag_source + detail);
  }
  if (!err_message.is_missing()) err_message.assign(Variant(std::string()));
  release();
  // Sent only after the tag is stored and the handles are released; the ways out that return 1
  // announce nothing.
  SendTagEvent(exists ? qv::CDB_UPDATED_TAG : qv::CDB_ADDED_TAG, CurrentApplication, TagAttributes->get_TagName());
  return 0;
}

}  // namespace cdbserver
