// The colouring language that the editor hands its edit control: the word lists of the logic
// language as texts of items separated by "\n".
#pragma once

#include <optional>
#include <string>

namespace exprit {

class CCodeMaxLanguage {
 public:
  static constexpr const char *kName = "MLSyntax";

  int32_t style() const { return 0; }
  int32_t flags() const { return 0; }
  const std::string &keywords() const { return keywords_; }
  const std::string &operators() const { return operators_; }
  const std::string &single_line_comments() const { return single_line_comments_; }
  // The language has neither multi-line comment form.
  std::optional<std::string> multi_line_comment_begin() const { return std::nullopt; }
  std::optional<std::string> multi_line_comment_end() const { return std::nullopt; }
  const std::string &begin_scope() const { return begin_scope_; }
  const std::string &end_scope() const { return end_scope_; }
  std::string string_delimiters() const { return "\""; }
  char escape() const { return 0; }
  char terminator() const { return terminator_; }

  void set_keywords(std::string text) { keywords_ = std::move(text); }
  void set_operators(std::string text) { operators_ = std::move(text); }
  void set_single_line_comments(std::string text) { single_line_comments_ = std::move(text); }
  void set_begin_scope(std::string text) { begin_scope_ = std::move(text); }
  void set_end_scope(std::string text) { end_scope_ = std::move(text); }
  void set_terminator(char c) { terminator_ = c; }

 private:
  std::string keywords_, operators_, single_line_comments_, begin_scope_, end_scope_;
  char terminator_ = ';';
};

}  // namespace exprit
