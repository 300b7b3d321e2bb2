// The General page, first of every tag sheet and the only one of a nested editor: the tag's own
// attributes in the object table (name, description, domain, type, array dimensions, message
// length, default value, persistence and change status), or in the client's 9-element tag
// attribute array. It creates the tag when the sheet found none, updates it otherwise, renames it
// through the database server when the user gave it another name, and tells the hub.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pages/CQVTagPage.h"
#include "pages/tag_persistence.h"

namespace tageditor {

inline constexpr int32_t general_template = 107;

// Controls of the General page.
namespace general {
inline constexpr int32_t description = 233;
inline constexpr int32_t domain = 252;
inline constexpr int32_t type = 251;
inline constexpr int32_t dimensions = 248;
inline constexpr int32_t message_length = 250;
inline constexpr int32_t default_value = 249;
inline constexpr int32_t use_domain = 241;
inline constexpr int32_t on_time = 243;
inline constexpr int32_t on_exception = 244;
inline constexpr int32_t change_on = 247;
inline constexpr int32_t change_off = 246;
}  // namespace general

// The colour the tag name is drawn in while it is not valid: pure red.
inline constexpr int32_t invalid_name_colour = 255;

class CGeneralPage final : public CQVTagPage {
 public:
  explicit CGeneralPage(forms::PropertySheet &sheet);
  ~CGeneralPage() override;

  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool SaveRecord() override;
  bool SaveHostRecord() override;
  bool OnCmdMsg(int32_t id, int32_t code) override;

  // Sets the shared name-valid flag from text (the shared tag name when none) and draws the name
  // red while it is not valid.
  bool ValidateTagName(const std::optional<std::string> &text = std::nullopt);
  void FillDomainList();
  void FillTypeList();
  void LoadTagAttributes();
  void LoadHostTagAttributes();
  // A new array tag's dimensions from its subscript: each index plus 1.
  void DimensionsFromSubscript();
  // Renames the tag in the database server's process: true when renamed.
  bool RenameTagViaServer(const std::string &old_name, const std::string &new_name);

 private:
  // The page's values, as the controls show them.
  struct Values {
    std::string domain, type, description, dimensions, message_length, default_value;
    Persistence persistence;
  };

  void ShowValues();
  void ReadControls();
  void EnablePersistence();
  void SelectListText(int32_t id, const std::string &text);
  // Adds text to the list unless it holds it already.
  void AddListText(int32_t id, const std::string &text);
  // The texts a client gives for a count code and a list code.
  void AddClientTexts(int32_t id, int32_t count_code, int32_t list_code);
  // The column's value of every row of a definition's header table.
  void AddColumnTexts(int32_t id, const char *file, const char *table, const char *column);
  void RemoveListTexts(int32_t id, std::initializer_list<const char *> texts);
  // The write's message: the validation record's field and message, else the library's last
  // message, else the library's text of the status.
  void ReportWriteFailure(int32_t status, const std::string &field, const std::string &message);

  Values values_;
  // The name the tag has in the database, as the page loaded it; kept until a rename succeeds.
  std::string loaded_name_;
  bool name_changed_ = false;
  bool busy_ = false;
  bool holds_mark_ = false;
};

}  // namespace tageditor
