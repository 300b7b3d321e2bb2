/*
 * Serves the editing calls of a COM client by running a modal tag sheet inside a table session.
 * The public editing methods pack their arguments into a Call and go through EditingCall, which
 * opens the session, sets up the sheet, waits for the user and closes the session. Each method
 * then translates the Outcome in its own way into a result code or an error. The possible lists
 * and the nested flag are kept in the object, so a client sets them before the editing call that
 * should use them.
 */
#include "server/CTagEditor.h"

#include <cstdio>

#include "com/array.h"
#include "com/prompt.h"
#include "resources/tag_editor_strings.h"
#include "sheet/CTagSheet.h"

namespace tageditor {
namespace {

// These identifiers go into the registration through tag_editor_class; a changed value no longer
// matches what existing clients and registrations refer to.
constexpr com::Guid clsid = com::Guid::of("{213849BA-913E-11D2-B9C9-00609718FE4A}");
constexpr com::Guid appid = com::Guid::of("{213849B8-913E-11D2-B9C9-00609718FE4A}");
constexpr com::Guid typelib = com::Guid::of("{213849B7-913E-11D2-B9C9-00609718FE4A}");

// The elements of a String array, of its first dimension from its first element; nothing for
// any other value.
std::optional<std::vector<std::string>> string_list(const com::Variant &list) {
  if (!list.is_array()) return std::nullopt;
  const com::Array &array = list.array();
  if (array.element_type() != com::VarType::String) return std::nullopt;
  // Counted from both bounds, so 0..2 and 5..7 each give 3 and an empty 0..-1 gives 0. The 64-bit
  // type keeps the subtraction from overflowing on extreme bounds.
  int64_t count = static_cast<int64_t>(array.ubound(1)) - array.lbound(1) + 1;
  std::vector<std::string> items;
  for (int64_t position = 0; position < count && position < array.size(); ++position) {
    items.push_back(com::CStr(array.at(position)));
  }
  return items;
}

// Being noreturn, it lets the callers dereference their optional right after the check.
[[noreturn]] void raise_code(int32_t code, const char *description) {
  throw com::Error(code, com::default_source(), description);
}

}  // namespace

// The guard is held by reference and must outlive the editor; the default one lasts as long as the
// process.
CTagEditor::CTagEditor(const CEditorInstanceMutex &guard)
    : guard_(guard), points_({qv::ITagEditorEvents::iid}) {}

// Has nothing left to close after a completed editing call, since CloseSession has already set
// session_ to null.
CTagEditor::~CTagEditor() { CloseSession(); }

com::Ptr<com::IConnectionPoint> CTagEditor::FindConnectionPoint(const std::string &iid) { return points_.find(iid); }

void CTagEditor::Fire_HostDataRequest(int32_t code, com::Variant &data, const std::string &context) {
  com::Ptr<com::ConnectionPoint> point = points_.point(qv::ITagEditorEvents::iid);
  // The code and context are passed as values, but data by reference, so that a sink's answer
  // lands in the caller's variable.
  std::vector<com::Variant> args{com::Variant(code), com::Variant::ref(data), com::Variant(context)};
  point->fire(1, args);
}

com::HResult CTagEditor::SetNested(int32_t flag) {
  nested_ = flag;
  return com::S_OK;
}

com::HResult CTagEditor::SetPossibleDomains(const com::Variant &list) {
  std::optional<std::vector<std::string>> items = string_list(list);
  // Raised before the assignment, so a bad argument leaves the earlier list in place. An empty
  // String array is accepted and clears the list.
  if (!items) raise_code(com::E_UNEXPECTED, "Catastrophic failure");
  possible_domains_ = std::move(*items);
  return com::S_OK;
}

com::HResult CTagEditor::SetPossibleTypes(const com::Variant &list) {
  std::optional<std::vector<std::string>> items = string_list(list);
  if (!items) raise_code(com::E_UNEXPECTED, "Catastrophic failure");
  possible_types_ = std::move(*items);
  return com::S_OK;
}

com::HResult CTagEditor::Create(const std::string &qorv, const std::string &qvapp, const std::string &tag,
                                const std::string &domain, const std::string &type) {
  // A failed session has been reported to the user already; the caller is not told.
  EditingCall(Call{Method::create, qorv, qvapp, tag, domain, type});
  return com::S_OK;
}

com::HResult CTagEditor::Edit(const std::string &qorv, const std::string &qvapp, const std::string &tag,
                              com::Variant &result) {
  // Window 0 means no parent; the result rules are those of EditEx.
  return EditEx(qorv, qvapp, tag, 0, result);
}

com::HResult CTagEditor::EditEx(const std::string &qorv, const std::string &qvapp, const std::string &tag,
                                int32_t parent, com::Variant &result) {
  Call call{Method::edit_ex, qorv, qvapp, tag};
  call.parent = parent;
  Outcome outcome = EditingCall(call);
  // A failed session leaves result untouched. EditingCall has already shown the message, so no
  // error is raised here.
  if (outcome.status != 0) return com::S_FALSE;
  // The end code is 1 after OK and 0 after Close. A client that left the argument out gets no
  // answer.
  if (!result.is_missing()) result.assign(com::Variant::boolean(static_cast<int16_t>(outcome.end_code)));
  return com::S_OK;
}

com::HResult CTagEditor::EditHostedTag(const std::string &qorv, const std::string &qvapp, const std::string &tag) {
  Outcome outcome = EditingCall(Call{Method::hosted_tag, qorv, qvapp, tag});
  // Unlike EditEx, a failed session is an error here, because S_FALSE already means that the sheet
  // ended with something other than OK.
  if (outcome.status != 0) raise_code(com::E_FAIL, "Unspecified error");
  return outcome.end_code == 1 ? com::S_OK : com::S_FALSE;
}

com::HResult CTagEditor::EditHostedRecords(const std::string &qorv, const std::string &qvapp,
                                           const std::string &tag) {
  Outcome outcome = EditingCall(Call{Method::hosted_records, qorv, qvapp, tag});
  if (outcome.status != 0) raise_code(com::E_FAIL, "Unspecified error");
  return outcome.end_code == 1 ? com::S_OK : com::S_FALSE;
}

int32_t CTagEditor::OpenSession(const std::string &qorv, const std::string &qvapp) {
  int32_t status = qvCfgSess_open(qorv.c_str(), qvapp.c_str(), &session_);
  // A release mismatch leaves the session open: closed here, so that the next call of the
  // object can open its own.
  if (status != 0) CloseSession();
  // This is the status of the open, not of the close above.
  return status;
}

CTagEditor::Outcome CTagEditor::EditingCall(const Call &call) {
  int32_t status = OpenSession(call.qorv, call.qvapp);
  if (status != 0) {
    ReportSessionFailure(call.method, status);
    return Outcome{status, 0};
  }
  int32_t end_code = 0;
  {
    // The inner block destroys the sheet before CloseSession runs, because the sheet keeps a copy
    // of the session pointer. Only EditEx supplies a parent window.
    CTagSheet sheet(GetResString(ids::sheet_caption), call.method == Method::edit_ex ? call.parent : 0, 0);
    bool database = call.method == Method::create || call.method == Method::edit_ex;
    if (call.method == Method::create) sheet.set_mode(0);
    if (call.method == Method::edit_ex) sheet.set_mode(1);
    if (call.method == Method::hosted_records) sheet.set_mode(2);
    if (!database) sheet.set_hosted_records(true);
    if (call.method == Method::hosted_tag) sheet.set_hosted_tag(true);
    if (call.method == Method::create) {
      sheet.SetDomain(call.domain);
      sheet.SetType(call.type);
    }
    // The last possible domain serves as the preset. SetTagObject overwrites it with the stored
    // domain when the tag exists, so it matters for a new tag.
    if (call.method == Method::edit_ex && !possible_domains_.empty()) sheet.SetDomain(possible_domains_.back());
    // Has to precede SetTagObject, which copies the flag into the sheet; RebuildPages then adds no
    // pages. The flag stays set in this object for later calls.
    if (database && guard_.already_existed()) SetNested(1);
    if (call.method == Method::hosted_tag) sheet.SetHostedTagObject(*this, call.qorv, call.qvapp, call.tag);
    else sheet.SetTagObject(*this, call.qorv, call.qvapp, call.tag);
    end_code = sheet.DoModal();
  }
  CloseSession();
  return Outcome{0, end_code};
}

void CTagEditor::ReportSessionFailure(Method method, int32_t status) const {
  if (method == Method::create) std::fputs("CTagEditor::Create() - Failed to open Cfg Sess.\n", stderr);
  if (method == Method::edit_ex) std::fputs("CTagEditor::Edit() - Failed to get cfg sess.\n", stderr);
  // The table's text is a format of one number; a text without one is shown as it stands.
  std::string code = GetResString(ids::return_code);
  // Only the first %d is replaced: status 5 turns "return erro code %d" into "return erro code 5".
  // Skipping two characters drops the placeholder itself.
  size_t at = code.find("%d");
  std::string text = GetResString(ids::configstore_failed) +
                     (at == std::string::npos ? code : code.substr(0, at) + std::to_string(status) + code.substr(at + 2));
  com::prompt::msgbox(text, com::prompt::system_modal | com::prompt::icon_critical, GetResString(ids::tag_editor));
}

void CTagEditor::CloseSession() {
  // The null test allows repeated calls, as when OpenSession has closed a failed session and the
  // destructor runs later.
  if (session_ != nullptr) qvCfgSess_close(&session_);
  session_ = nullptr;
}

// The extern declaration in the header gives this const object external linkage; without it the
// name would be local to this file.
const com::ClassInfo tag_editor_class{
    {.clsid = clsid,
     .description = "TagEditor Class",
     .progid = qv::tag_editor_progid,
     .version_independent_progid = qv::tag_editor_version_independent_progid,
     .server = com::Server::local,
     .instancing = com::Instancing::single_use,
     .typelib = typelib,
     .appid = appid,
     .appid_name = "QVTagEditor",
     .executable = "QVTagEditor.EXE"},
    &com::create_object<CTagEditor>};

}  // namespace tageditor
