/*
 * Keeps the editor's shared state consistent as its parts change. Both directories are handed to
 * the language data whenever one of them changes, the current path decides which commands are
 * available, and the colouring language is rebuilt from the language data on request.
 */
#include "CMLApp.h"

namespace exprit {

CMLApp::CMLApp() : language_data_(std::make_unique<cRXIHelper>()) {}

void CMLApp::SetInstallDir(std::string dir) {
  install_dir_ = std::move(dir);
  language_data_->SetDirectories(install_dir_, app_dir_);
}

void CMLApp::SetAppDir(std::string dir) {
  app_dir_ = std::move(dir);
  language_data_->SetDirectories(install_dir_, app_dir_);
}

void CMLApp::UpdateCommandState() {
  const std::string &path = current_path_;
  // The comparison heeds case and needs at least five characters: "a.prg" is a procedure file,
  // "a.PRG" and a bare ".prg" are not.
  bool procedure = path.size() > 4 && path.compare(path.size() - 3, 3, "prg") == 0;
  uint8_t on = procedure ? 1 : 0;
  uint8_t display_tag = procedure ? 1 : flags_.display_tag;
  // The values follow the order of the struct's fields; display_tag is the fifth.
  flags_ = CommandFlags{on, on, on, on, display_tag, on, on, on, on, on, on, on};
  validation_enabled_ = on;
}

int32_t CMLApp::GetHelperObjDataAgain() {
  cRXIHelper &data = *language_data_;
  std::string begin_scope, end_scope, comments, operators, keywords, reserved, shared_names, user_names;
  char terminator = ';';
  int32_t status = data.GetBeginScopeWords(begin_scope);
  if (status >= 0) status = data.GetEndScopeWords(end_scope);
  if (status >= 0) status = data.GetTerminatorSymbol(terminator);
  if (status >= 0) status = data.GetSingleLineCommentSymbols(comments);
  if (status >= 0) status = data.GetOperators(operators);
  if (status >= 0) status = data.GetKeyWords(keywords);
  if (status >= 0) status = data.GetReservedWords(reserved);
  // Nothing has been stored up to here, so a failure leaves the previous language and validation
  // state in place.
  if (status < 0) return status;
  data.GetTagNames(shared_names, 0);
  status = data.GetTagNames(user_names, 1);
  if (status < 0) return status;
  validation_enabled_ = 1;
  std::string list = keywords + "\n" + shared_names + "\n" + reserved;
  // Names of the user domain are coloured only while that domain (1) is current.
  if (domain_ == 1) list += "\n" + user_names;
  language_.set_keywords(std::move(list));
  language_.set_operators(std::move(operators));
  language_.set_single_line_comments(std::move(comments));
  language_.set_begin_scope(std::move(begin_scope));
  language_.set_end_scope(std::move(end_scope));
  language_.set_terminator(terminator);
  return status;
}

}  // namespace exprit
