// The General page's tag in the object table or at the client: loading its attributes, writing
// them (a new tag added, an existing one updated, renamed first when the user gave it another
// name) and telling the hub.
#include <cstdlib>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/prompt.h"
#include "interfaces/cdb_data.h"
#include "interfaces/event_hub.h"
#include "pages/general_page.h"
#include "pages/tag_element.h"
#include "pages/validation_record.h"
#include "resources/tag_editor_strings.h"
#include "server/CTagEditor.h"
#include "sheet/CTagSheet.h"
#include "sheet/TagEditorMsgBoxHandler.h"
#include "tables/tag_lookup.h"

namespace tageditor {

// Fills the page's values from the tag's record. When the lookup finds no tag, the values stay as
// they were, except that a valid name whose reference carries subscripts gets its dimensions from
// them. The controls are refreshed on either path.
void CGeneralPage::LoadTagAttributes() {
  CTagSheet *sheet = CTagSheet::current();
  TagElement &element = tag_element();
  QVCFG_CDB *objects = nullptr;
  QVCFG_TAG *record = nullptr;
  if (sheet != nullptr && LookupTag(sheet->session(), element.name.c_str(), &objects, &record) == 0) {
    // SaveRecord compares the edited name with this one to decide whether a rename is needed, so
    // it is set only when the tag was really found.
    loaded_name_ = element.name;
    values_.domain = TagAttribute(record, QVCFGTAG_ATTR_DOMAIN);
    values_.type = TagAttribute(record, QVCFGTAG_ATTR_TYPE);
    values_.description = TagAttribute(record, QVCFGTAG_ATTR_DESCR);
    values_.default_value = TagAttribute(record, QVCFGTAG_ATTR_DFLTVAL);
    values_.dimensions = TagAttribute(record, QVCFGTAG_ATTR_DIMEN);
    ParseDimensions(values_.dimensions);
    values_.message_length = TagAttribute(record, QVCFGTAG_ATTR_MSGLEN);
    values_.persistence =
        ReadPersistence(TagAttribute(record, QVCFGTAG_ATTR_PERWHEN), TagAttribute(record, QVCFGTAG_ATTR_CHGBITS));
  } else if (HasSubscripts(element.reference) && element.name_valid) {
    DimensionsFromSubscript();
  }
  // Reached on both paths, and with both pointers still null when there is no sheet.
  EndTagLookup(objects, &record);
  ShowValues();
  EnablePersistence();
}

// Asks the client for the attributes through the owner's event. A reply that is not an array of
// strings with exactly TAI_COUNT elements is dropped whole, leaving the values, the sheet and the
// controls untouched.
void CGeneralPage::LoadHostTagAttributes() {
  CTagSheet *sheet = CTagSheet::current();
  if (sheet == nullptr || sheet->owner() == nullptr) return;
  // The same variant carries the request out and the reply back: it leaves as TAI_COUNT empty
  // texts and is read again after the event.
  com::Variant data(com::Array::of_strings(std::vector<std::string>(qv::TAI_COUNT)));
  sheet->owner()->Fire_HostDataRequest(qv::HDC_GET_TAG_ATTRIBUTES, data, "");
  if (!data.is_array() || data.array().element_type() != com::VarType::String) return;
  const std::vector<std::string> &reply = data.array().strings();
  // The indexes below rely on this check; a shorter array would be read past its end.
  if (reply.size() != qv::TAI_COUNT) return;
  values_.domain = reply[qv::TAI_DOMAIN];
  sheet->SetDomain(values_.domain);
  values_.type = reply[qv::TAI_TYPE];
  sheet->SetType(values_.type);
  values_.description = reply[qv::TAI_DESCRIPTION];
  values_.default_value = reply[qv::TAI_DEFAULT_VALUE];
  values_.dimensions = reply[qv::TAI_DIMENSIONS];
  ParseDimensions(values_.dimensions);
  values_.message_length = reply[qv::TAI_MESSAGE_LENGTH];
  values_.persistence = ReadPersistence(reply[qv::TAI_PERSISTENCE], reply[qv::TAI_CHANGE_STATUS]);
  EnablePersistence();
  ShowValues();
}

// True means that the client refused the data, as in SaveRecord, where true means that nothing was
// written.
bool CGeneralPage::SaveHostRecord() {
  CTagSheet *sheet = CTagSheet::current();
  if (sheet == nullptr || sheet->owner() == nullptr) return false;
  ReadControls();
  std::vector<std::string> attributes(qv::TAI_COUNT);
  attributes[qv::TAI_DOMAIN] = values_.domain;
  attributes[qv::TAI_TYPE] = values_.type;
  attributes[qv::TAI_DESCRIPTION] = values_.description;
  attributes[qv::TAI_DEFAULT_VALUE] = values_.default_value;
  attributes[qv::TAI_DIMENSIONS] = values_.dimensions;
  attributes[qv::TAI_MESSAGE_LENGTH] = values_.message_length;
  attributes[qv::TAI_PERSISTENCE] = PersistenceWord(values_.persistence);
  // With the domain's settings the change status is the domain's: it stays empty.
  if (!values_.persistence.use_domain) attributes[qv::TAI_CHANGE_STATUS] = ChangeBitsWord(values_.persistence);
  attributes[qv::TAI_TAG_NAME] = tag_element().name;
  com::Variant data(com::Array::of_strings(std::move(attributes)));
  sheet->owner()->Fire_HostDataRequest(qv::HDC_PUT_TAG_ATTRIBUTES, data, "");
  // A client refuses by putting a text in place of the array. That text is shown as the error, and
  // the page stays marked as modified.
  if (!data.is_array() && data.type() == com::VarType::String) {
    com::prompt::msgbox(com::CStr(data), com::prompt::ok_only, GetResString(ids::error));
    return true;
  }
  SetModified(false);
  return false;
}

// Closes this process's session, lets the server rename, then opens a session again whatever the
// outcome. A com::Error from creating the server or from the rename counts as not renamed.
bool CGeneralPage::RenameTagViaServer(const std::string &old_name, const std::string &new_name) {
  CTagSheet *sheet = CTagSheet::current();
  if (sheet == nullptr || sheet->owner() == nullptr) return false;
  CTagEditor &editor = *sheet->owner();
  // The server renames in a session of its own: this process holds none meanwhile.
  editor.CloseSession();
  // The sheet keeps its own session pointer, which would otherwise still point at the session just
  // closed.
  sheet->set_session(nullptr);
  bool renamed = false;
  com::Ptr<qv::ICDBData> server;
  try {
    server = com::create<qv::ICDBData>("QorvCDBServer.cQorv6");
    std::string application = sheet->application_dir(), from = old_name, to = new_name;
    renamed = server->RenameTag(application, from, to);
  } catch (const com::Error &) {
    renamed = false;
  }
  // The catch above ends here too, so a failed rename also leaves the sheet with the editor's new
  // session, which SaveRecord's lookup uses next.
  editor.OpenSession(sheet->installation_dir(), sheet->application_dir());
  sheet->set_session(editor.session());
  server = nullptr;
  return renamed;
}

void CGeneralPage::ReportWriteFailure(int32_t status, const std::string &field, const std::string &message) {
  std::string text;
  // The most specific source wins. The last resort takes the status without its sign, so -5 and 5
  // give the same text.
  if (!field.empty()) text = field + " : " + message;
  else if (!LastLibraryMessage().empty()) text = LastLibraryMessage();
  else text = GetResString(std::abs(status), "CfgSTORE");
  com::prompt::msgbox(text, com::prompt::ok_only, GetResString(ids::tag_editor));
}

// Hands over to the client when it keeps the data; otherwise renames if needed, then adds or
// updates the record. The result is inverted: true reports a failure, false a finished save.
bool CGeneralPage::SaveRecord() {
  if (CTagSheet::current_client_data()) return SaveHostRecord();
  CTagSheet *sheet = CTagSheet::current();
  if (sheet == nullptr) return false;
  ValidationRecord check;
  ReadControls();
  TagElement &element = tag_element();
  // Only an existing tag that the user gave another name is renamed; a failed rename writes
  // nothing and keeps the sheet open with the user's edits.
  if (name_changed_ && !sheet->new_tag() && !loaded_name_.empty() && element.name != loaded_name_) {
    if (!RenameTagViaServer(loaded_name_, element.name)) {
      com::prompt::msgbox(GetResString(ids::rename_failed), com::prompt::ok_only | com::prompt::icon_exclamation,
                          GetResString(ids::rename_caption));
      return true;
    }
    // Moving the baseline to the new name keeps a second save, or one after a failed write below,
    // from asking for the same rename again.
    loaded_name_ = element.name;
    name_changed_ = false;
    sheet->FollowRenamedTag(element.name);
    BuildTagRef();
  }
  QVCFG_CDB *objects = nullptr;
  QVCFG_TAG *record = nullptr;
  // The status is not tested here, since a new tag is not found yet; new_tag() chooses between add
  // and update further down.
  LookupTag(sheet->session(), element.name.c_str(), &objects, &record);
  const Persistence &persistence = values_.persistence;
  const std::pair<int32_t, std::string> attributes[] = {
      {QVCFGTAG_ATTR_NAME, element.name},
      {QVCFGTAG_ATTR_DOMAIN, values_.domain},
      {QVCFGTAG_ATTR_TYPE, values_.type},
      {QVCFGTAG_ATTR_DESCR, values_.description},
      {QVCFGTAG_ATTR_DFLTVAL, values_.default_value},
      {QVCFGTAG_ATTR_DIMEN, values_.dimensions},
      {QVCFGTAG_ATTR_MSGLEN, values_.message_length},
      {QVCFGTAG_ATTR_PERWHEN, PersistenceWord(persistence)},
  };
  for (const auto &[attribute, value] : attributes) qvCfgTag_set_attrval(record, attribute, value.c_str());
  // With the domain's settings the attribute is not set at all, so the record keeps what it held,
  // whereas SaveHostRecord sends an empty text.
  if (!persistence.use_domain) qvCfgTag_set_attrval(record, QVCFGTAG_ATTR_CHGBITS, ChangeBitsWord(persistence).c_str());
  // Emptied before the write so that ReportWriteFailure cannot show a message left by an earlier
  // call.
  ClearLastLibraryMessage();
  int32_t status = 0;
  int32_t event = qv::CDB_UPDATED_TAG;
  if (sheet->new_tag()) {
    // The add runs outside the selection, which is opened again whatever the status, so that the
    // lookup can be ended below in the same way as after an update.
    qvCfgObj_select_end(objects);
    status = qvCfgObj_add(objects, record, check.get());
    qvCfgObj_select_begin(objects);
    event = qv::CDB_ADDED_TAG;
  } else {
    status = qvCfgObj_select_update(objects, record, check.get());
  }
  // Only a write that happened is announced.
  if (status == 0) {
    // The record path is rebuilt from empty before the event goes out, so no part of an earlier
    // path stays in it.
    ClearRecordPath();
    PrependRecordPathPart("\\object");
    BroadCastEvent("object", event);
  } else {
    ReportWriteFailure(status, check.field(), check.message());
  }
  EndTagLookup(objects, &record);
  // After a failed write the page stays modified and the edits still count as unsaved.
  if (status == 0) SetModified(false);
  return status != 0;
}

}  // namespace tageditor
