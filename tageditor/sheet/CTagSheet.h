// The modal property sheet that edits one tag: it owns the editor's seven pages, shows those
// that the tag's domain, type and member flag call for, finds the tag's cross references, holds
// what all pages share, and turns OK, Apply, Close and Delete into calls on the active page.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "forms/property_sheet.h"
#include "pages/tag_pages.h"
#include "qvcfg.h"

namespace tageditor {

class CTagEditor;

// The command of the Delete button, which only a client's own dialog sends.
inline constexpr int32_t id_delete = 1128;

class CTagSheet : public forms::PropertySheet {
 public:
  // The sheet of the process until it is destroyed; parent_window, when not 0, the native window
  // whose transient child the sheet is.
  CTagSheet(const std::string &caption, int32_t parent_window, int32_t start_page);
  ~CTagSheet() override;

  // The sheet that runs in this process, or nullptr.
  static CTagSheet *current();
  // The sheet of the process runs in a client-data mode.
  static bool current_client_data() { return current() != nullptr && current()->client_data(); }

  // Binds a tag of the configuration database; 0.
  int32_t SetTagObject(CTagEditor &owner, const std::string &qorv, const std::string &qvapp, const std::string &tag);
  // Binds a tag whose data the client keeps, asking the client which records it has; 0.
  int32_t SetHostedTagObject(CTagEditor &owner, const std::string &qorv, const std::string &qvapp,
                             const std::string &tag);

  // Chooses the shown pages again from the domain, type and member flag.
  void RebuildPages();
  // True when the save failed.
  bool SaveActivePage();
  void DeleteActivePage();
  // 3 stands for Apply; any other id is one of the sheet's buttons.
  void EnableSheetButton(int32_t id, bool enable);

  bool OnInitDialog() override;
  bool OnCommand(int32_t id) override;

  // What the pages read.
  QVCFG_SESS *session() const { return session_; }
  void set_session(QVCFG_SESS *session) { session_ = session; }
  const std::string &domain() const { return domain_; }
  const std::string &tag_text() const { return tag_text_; }
  const std::string &tag_name() const { return tag_name_; }
  const std::string &subscript() const { return subscript_; }
  const std::string &type() const { return type_; }
  const std::string &application_dir() const { return application_dir_; }
  const std::string &installation_dir() const { return installation_dir_; }
  CTagEditor *owner() const { return owner_; }
  const std::vector<std::string> &possible_domains() const;
  const std::vector<std::string> &possible_types() const;
  int32_t mode() const { return mode_; }
  bool cross_referenced() const { return cross_referenced_; }
  bool member() const { return member_; }
  bool new_tag() const { return new_tag_; }
  bool hosted_records() const { return hosted_records_; }
  bool hosted_tag() const { return hosted_tag_; }
  // Either mode in which the client keeps the tag's data.
  bool client_data() const { return hosted_records_ || hosted_tag_; }
  int32_t nested() const { return nested_; }
  // (column, table) of each reference by another task; (empty, table) in the hosted tag mode.
  const std::vector<std::pair<std::string, std::string>> &referring_tables() const { return referring_tables_; }
  bool logging_has_record() const;
  bool scaling_has_record() const;
  bool any_record() const;
  CQVTagPage *active_page() const { return active_page_; }
  const TagPages &pages() const { return pages_; }

  // What the editing methods and the pages set. An empty domain or type is passed over.
  void set_mode(int32_t mode) { mode_ = mode; }
  void set_hosted_records(bool flag) { hosted_records_ = flag; }
  void set_hosted_tag(bool flag) { hosted_tag_ = flag; }
  void SetDomain(const std::string &domain);
  void SetType(const std::string &type);
  void set_active_page(CQVTagPage *page) { active_page_ = page; }
  // After a rename: the tag's name and text follow the new name.
  void FollowRenamedTag(const std::string &name);
  // After the spin moved the tag element: its subscript and text, and its cross references.
  void RescanForElement();

 private:
  void Bind(CTagEditor &owner, const std::string &qorv, const std::string &qvapp, const std::string &tag);
  void ScanCrossReferences();
  // HDC_HAS_RECORD for a table of the client.
  bool ClientHasRecord(const char *dialog_name);
  void ApplyPageSet(int32_t set);
  void LayOutButtons();

  QVCFG_SESS *session_ = nullptr;
  int32_t mode_ = -1;  // no mode: a hosted tag's sheet
  bool cross_referenced_ = false;
  bool member_ = false;
  CTagEditor *owner_ = nullptr;
  std::string domain_ = "SHARED";
  std::string tag_text_, tag_name_, subscript_, type_;
  std::string application_dir_, installation_dir_;
  std::vector<std::pair<std::string, std::string>> referring_tables_;
  int32_t nested_ = 0;
  TagPages pages_;
  CQVTagPage *active_page_ = nullptr;
  bool new_tag_ = false;
  bool hosted_records_ = false;
  bool hosted_tag_ = false;
};

}  // namespace tageditor
