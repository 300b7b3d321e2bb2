/*
 * Holds the state of one tag being edited and decides which pages the user sees. The owner binds
 * the sheet to a tag before DoModal, either from the tag tables or from a client that answers
 * events. That step settles the name, subscript, domain and type and tells the alarm, scaling and
 * logging pages whether they have a record. OnInitDialog then builds the page set from this state,
 * and the button commands pass saving and deleting to the pages. Pages reach the running sheet
 * through current().
 */
#include "sheet/CTagSheet.h"

#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "com/array.h"
#include "pages/tag_element.h"
#include "resources/tag_editor_strings.h"
#include "server/CTagEditor.h"
#include "sheet/TagEditorMsgBoxHandler.h"
#include "sheet/page_sets.h"
#include "sheet/tag_name.h"
#include "tables/definition_search.h"
#include "tables/tag_lookup.h"

namespace tageditor {
namespace {

CTagSheet *running_sheet = nullptr;

// Returned by reference while no owner is bound, so it has to outlive the call.
const std::vector<std::string> no_list;

// The cross-reference table keeps a task name of at most 8 characters: TRENDKEEP is stored as
// TRENDKEE, so a task is compared as the table holds it.
constexpr size_t xref_task_width = 8;

// "TRENDKEE" matches the task TRENDKEEP because the expected length is min(9, 8) = 8. The length
// test rejects stored names that merely begin with the same 8 characters.
bool is_task(const std::string &stored, const char *task) {
  return ::strncasecmp(stored.c_str(), task, xref_task_width) == 0 &&
         stored.size() == std::min(std::strlen(task), xref_task_width);
}

}  // namespace

// The pages are made from *this while the constructor is still running, so a page's constructor
// should keep the reference and not read the sheet's state.
CTagSheet::CTagSheet(const std::string &caption, int32_t parent_window, int32_t start_page)
    : PropertySheet("CTagSheet", caption), pages_(tag_page_maker()(*this)) {
  set_owner_window(parent_window);
  set_start_page(start_page);
  AddPage(*pages_.general);
  pages_.general->set_title(GetResString(ids::general_page));
  running_sheet = this;
  ClearLastLibraryMessage();
  qvCfg_set_msgbox_handler(&TagEditorMsgBoxHandler);
}

CTagSheet::~CTagSheet() {
  // Members are destroyed before the PropertySheet base, so the base must let go of the pages
  // while they still exist.
  RemoveAllPages();
  // If a newer sheet has registered itself since, its pointer is left alone.
  if (running_sheet == this) running_sheet = nullptr;
}

CTagSheet *CTagSheet::current() { return running_sheet; }

// An empty argument keeps the current value, so a client may leave the preset blank.
void CTagSheet::SetDomain(const std::string &domain) {
  if (!domain.empty()) domain_ = domain;
}

void CTagSheet::SetType(const std::string &type) {
  if (!type.empty()) type_ = type;
}

const std::vector<std::string> &CTagSheet::possible_domains() const {
  return owner_ != nullptr ? owner_->possible_domains() : no_list;
}

const std::vector<std::string> &CTagSheet::possible_types() const {
  return owner_ != nullptr ? owner_->possible_types() : no_list;
}

bool CTagSheet::logging_has_record() const { return pages_.logging->has_record(); }
bool CTagSheet::scaling_has_record() const { return pages_.scaling->has_record(); }
bool CTagSheet::any_record() const {
  return pages_.alarms->has_record() || pages_.logging->has_record() || pages_.scaling->has_record();
}

// Copies the owner's session pointer, so the session must already be open and must stay open while
// the sheet is used. The domain and type are not touched, which lets presets survive.
void CTagSheet::Bind(CTagEditor &owner, const std::string &qorv, const std::string &qvapp, const std::string &tag) {
  owner_ = &owner;
  tag_text_ = tag;
  application_dir_ = qvapp;
  installation_dir_ = qorv;
  session_ = owner.session();
  TagNameParts parts = ParseTagName(tag_text_);
  tag_name_ = parts.name;
  subscript_ = parts.subscript;
}

// Finding no tag is not a failure: the sheet becomes one for a new tag and keeps its presets. The
// result is 0 either way.
int32_t CTagSheet::SetTagObject(CTagEditor &owner, const std::string &qorv, const std::string &qvapp,
                                const std::string &tag) {
  Bind(owner, qorv, qvapp, tag);
  nested_ = owner.nested();
  QVCFG_CDB *objects = nullptr;
  QVCFG_TAG *record = nullptr;
  if (LookupTag(session_, tag_name_.c_str(), &objects, &record) == 0) {
    std::string dimensions = TagAttribute(record, QVCFGTAG_ATTR_DIMEN);
    // An array tag named without an element gets a subscript made from its dimensions. This comes
    // before the scan below, which compares subscripts.
    if (!dimensions.empty() && tag_text_.find('[') == std::string::npos) {
      subscript_ += ZeroSubscript(dimensions);
      tag_text_ = InsertSubscript(tag_name_, subscript_);
    }
    domain_ = TagAttribute(record, QVCFGTAG_ATTR_DOMAIN);
    const char *type = nullptr;
    // Read by pointer and copied at once, while the record exists. If the attribute cannot be
    // read, the preset type stays.
    if (qvCfgTag_get_attrvalp(record, QVCFGTAG_ATTR_TYPE, &type) == 0 && type != nullptr) type_ = type;
    member_ = ::strcasecmp(TagAttribute(record, QVCFGTAG_ATTR_FLAGS), "M") == 0;
    if (domain_ == "SHARED") ScanCrossReferences();
  } else {
    new_tag_ = true;
  }
  // Ends the lookup on both paths, after the needed attributes have been copied out.
  EndTagLookup(objects, &record);
  return 0;
}

// Sorts the tag's cross references into three record flags and a list of other tables. It relies
// on the final tag_name_, domain_ and subscript_, and starts the list afresh so that a rescan adds
// no duplicates.
void CTagSheet::ScanCrossReferences() {
  referring_tables_.clear();
  bool alarms = false, scaling = false, logging = false;
  QVCFG_CDB *references = nullptr;
  qvCfgXREF_get_cdb(session_, &references);
  qvCfgXREF_select_begin(references);
  QVCFG_XREF *row = nullptr;
  qvCfgXREF_create(&row);
  auto attribute = [&row](int32_t which) -> std::string {
    const char *value = nullptr;
    return qvCfgXREF_get_attrvalp(row, which, &value) == 0 && value != nullptr ? value : "";
  };
  for (int32_t status = qvCfgXREF_select_name(references, tag_name_.c_str(), row); status == 0;
       status = qvCfgXREF_select_next(references, row)) {
    // A different name ends the scan, while a row of this tag with another domain or subscript is
    // merely skipped.
    if (attribute(QVCFGXREF_ATTR_NAME) != tag_name_) break;
    if (attribute(QVCFGXREF_ATTR_DOMAIN) != domain_ || attribute(QVCFGXREF_ATTR_DIMEN) != subscript_) continue;
    cross_referenced_ = true;
    std::string task = attribute(QVCFGXREF_ATTR_TASK);
    std::string column = attribute(QVCFGXREF_ATTR_COLUMN);
    // Once a flag is set, the short circuit spares further lookups. A row of these three tasks
    // that is no such reference is not listed among the other tables either.
    if (is_task(task, "SENTRIX")) {
      alarms = alarms || IsPtagReference(session_, "al_def.ac", "al_info", column.c_str());
    } else if (is_task(task, "SCALE")) {
      scaling = scaling || IsPtagReference(session_, "scale.ac", "scale", column.c_str());
    } else if (is_task(task, "TRENDKEEP")) {
      logging = logging || IsPtagReference(session_, "trendkeep.ac", "trendovr", column.c_str());
    } else {
      referring_tables_.emplace_back(column, attribute(QVCFGXREF_ATTR_CTNAME));
    }
  }
  qvCfgXREF_select_end(references);
  qvCfgXREF_destroy(&row);
  // The flags are written after the whole scan, so a page whose records are gone is reset to
  // false.
  pages_.alarms->set_has_record(alarms);
  pages_.logging->set_has_record(logging);
  pages_.scaling->set_has_record(scaling);
}

// The subscript stays, and the full text is rebuilt so that it agrees with the new name.
void CTagSheet::FollowRenamedTag(const std::string &name) {
  tag_name_ = name;
  tag_text_ = InsertSubscript(tag_name_, subscript_);
}

void CTagSheet::RescanForElement() {
  subscript_ = tag_element().subscript;
  tag_text_ = InsertSubscript(tag_name_, subscript_);
  // A hosted sheet takes the new subscript but does not scan the tables again.
  if (!hosted_tag_ && !hosted_records_ && domain_ == "SHARED") ScanCrossReferences();
}

bool CTagSheet::ClientHasRecord(const char *dialog_name) {
  // Starts as false, so the answer is no when no sink is connected. Only a Boolean holding -1, the
  // COM value for true, counts as yes; a number or text does not.
  com::Variant answer = com::Variant::boolean(0);
  owner_->Fire_HostDataRequest(qv::HDC_HAS_RECORD, answer, dialog_name);
  return answer.type() == com::VarType::Boolean && answer.raw_boolean() == -1;
}

int32_t CTagSheet::SetHostedTagObject(CTagEditor &owner, const std::string &qorv, const std::string &qvapp,
                                      const std::string &tag) {
  // Bind must come before the questions below, because ClientHasRecord raises its events through
  // owner_.
  hosted_tag_ = true;
  Bind(owner, qorv, qvapp, tag);
  pages_.alarms->set_has_record(ClientHasRecord("ID_ALINFO"));
  pages_.logging->set_has_record(ClientHasRecord("ID_LOGOVR"));
  pages_.scaling->set_has_record(ClientHasRecord("ID_SCALE"));

  com::Variant count(int16_t{0});
  owner.Fire_HostDataRequest(qv::HDC_GET_XREF_TABLE_COUNT, count, "");
  // A client's answer is outside input: what is not a count in range counts as none.
  int32_t tables = 0;
  try {
    tables = std::clamp<int32_t>(com::CInt(count), 0, INT16_MAX);
  } catch (const com::Error &) {
    tables = 0;
  }
  // The array is sized for the client to fill: 3 tables give the bounds 0..2, and none gives
  // 0..-1, an empty array.
  com::Variant names(com::Array(com::VarType::String, {{0, tables - 1}}));
  owner.Fire_HostDataRequest(qv::HDC_GET_XREF_TABLES, names, "");
  referring_tables_.clear();
  // The sink can replace the variant, so its type is checked again. The column part of each pair
  // stays empty, since the client is asked for table names only.
  if (names.is_array() && names.array().element_type() == com::VarType::String) {
    for (const std::string &table : names.array().strings()) referring_tables_.emplace_back(std::string(), table);
  }
  return 0;
}

bool CTagSheet::OnInitDialog() {
  PropertySheet::OnInitDialog();
  SetTitle(GetResString(ids::product_caption) + " - " + application_dir_);
  button(forms::id_ok)->put_Caption(GetResString(ids::ok));
  button(forms::id_cancel)->put_Caption(GetResString(ids::close));
  button(forms::id_apply_now)->put_Caption(GetResString(ids::apply));
  LayOutButtons();
  button(forms::id_help)->put_Visible(false);
  // Needs the domain, type and record flags, which the binding step has set before DoModal.
  RebuildPages();
  return true;
}

// One row from the left, 30 pixels above the client area's bottom, each button of OK's size.
void CTagSheet::LayOutButtons() {
  // With a client height of 400 and an OK button 75 wide, top is 370 and the buttons start at 5,
  // 85 and 165.
  Rect ok = button_rect(forms::id_ok);
  int32_t top = client_rect().height - 30;
  int32_t left = 5;
  for (int32_t id : {forms::id_ok, forms::id_cancel, forms::id_apply_now}) {
    move_button(id, Rect{left, top, ok.width, ok.height});
    left += ok.width + 5;
  }
}

// Can be called again after the domain or type changes: the X-Ref page is added only if absent,
// and ApplyPageSet takes its pages out before adding them. A nested sheet gets no further pages.
void CTagSheet::RebuildPages() {
  if (nested_ != 0) return;
  if (!hosted_tag_ && GetPageIndex(*pages_.xref) < 0) {
    AddPage(*pages_.xref);
    pages_.xref->set_title(GetResString(ids::xref_page));
  }
  std::optional<int32_t> set = PageSetFor(domain_, type_, member_);
  // When no set fits, the present pages stay as they are.
  if (set) ApplyPageSet(*set);
}

void CTagSheet::ApplyPageSet(int32_t set) {
  auto place = [this, set](CQVTagPage &page, int32_t bit, int32_t title) {
    // Removing first prevents a page from being added twice and refreshes its title. The pages
    // come back in the order of the calls below; one whose bit is clear stays out.
    RemovePage(page);
    if ((set & bit) == 0) return;
    AddPage(page);
    page.set_title(GetResString(title));
  };
  if (!hosted_tag_) place(*pages_.alarm_groups, page_alarm_groups, ids::alarm_groups_page);
  place(*pages_.alarms, page_alarms, ids::alarms_page);
  // The title identifier depends on has_record, so the flags must be settled before the pages are
  // placed.
  place(*pages_.scaling, page_scaling,
        pages_.scaling->has_record() ? ids::scaling_page_with_record : ids::scaling_page);
  place(*pages_.logging, page_logging,
        pages_.logging->has_record() ? ids::logging_page_with_record : ids::logging_page);
  place(*pages_.io, page_io, ids::io_page);
}

void CTagSheet::EnableSheetButton(int32_t id, bool enable) {
  // An identifier of 3 is taken as the Apply button.
  if (id == 3) id = forms::id_apply_now;
  if (forms::CommandButton *found = button(id)) found->put_Enabled(enable);
}

// True means that the save did not go through, and OnCommand then keeps the sheet open. With no
// active page, or an unmodified one of an existing tag, there is nothing to save and the result is
// false.
bool CTagSheet::SaveActivePage() {
  if (active_page_ == nullptr) return false;
  // A hosted page is asked to save even if it is unmodified.
  if (hosted_tag_ || hosted_records_) return active_page_->SaveHostRecord();
  // A new tag is saved through the General page, whichever page is active. On failure new_tag_
  // stays set, so the next attempt takes this path again.
  if (new_tag_) {
    if (pages_.general->SaveRecord()) return true;
    new_tag_ = false;
    return false;
  }
  return active_page_->IsModified() ? active_page_->SaveRecord() : false;
}

void CTagSheet::DeleteActivePage() {
  if (active_page_ == nullptr) return;
  if (hosted_tag_ || hosted_records_) active_page_->DeleteHostRecord();
  else active_page_->DeleteRecord();
}

bool CTagSheet::OnCommand(int32_t id) {
  switch (id) {
    case forms::id_ok:
      // The 1 given here is the end code that EditEx hands back and that the hosted calls turn
      // into S_OK.
      if (!SaveActivePage()) EndDialog(1);
      break;
    case forms::id_apply_now:
      // The result is not needed, since Apply leaves the sheet open in either case.
      SaveActivePage();
      break;
    case forms::id_cancel:
      // Close saves nothing itself: the active page may offer its unsaved changes first.
      if (active_page_ != nullptr) active_page_->OnReset();
      // Runs whatever OnReset did, so a page cannot keep the sheet open from there.
      EndDialog(0);
      break;
    case id_delete:
      DeleteActivePage();
      break;
    default:
      break;
  }
  // Every command counts as handled, including identifiers that the switch does not know.
  return true;
}

}  // namespace tageditor
