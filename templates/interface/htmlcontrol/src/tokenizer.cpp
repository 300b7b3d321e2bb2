// The tokenizer follows what browsers do with broken markup where it matters to a page's
// fields (unquoted and bare attributes, stray '<', unclosed comments), and every step moves
// forward: each byte is looked at a bounded number of times, so any page reads in linear time.
#include "tokenizer.h"

namespace htmlcontrol::detail {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Elements whose content is no markup: script and style are dropped whole, a textarea's is its
// value, a title's is not shown.
enum class Content { markup, dropped, value };

Content content_of(std::string_view tag) {
  if (is_name(tag, "script") || is_name(tag, "style") || is_name(tag, "title")) return Content::dropped;
  if (is_name(tag, "textarea")) return Content::value;
  return Content::markup;
}

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view page) : page_(page) {}

  std::vector<Token> run() {
    while (at_ < page_.size()) {
      size_t open = page_.find('<', at_);
      if (open == std::string_view::npos) open = page_.size();
      text_ends(open);
      if (open == page_.size()) break;
      at_ = open;
      markup();
    }
    text_ends(page_.size());
    return std::move(tokens_);
  }

 private:
  // The text from the last token's end to end (a '<' that opened no tag belongs to it).
  void text_ends(size_t end) {
    if (end > text_from_) tokens_.push_back(Token{TokenKind::text, page_.substr(text_from_, end - text_from_), {}});
    text_from_ = end;
  }

  char peek(size_t offset) const { return at_ + offset < page_.size() ? page_[at_ + offset] : '\0'; }

  // At a '<'.
  void markup() {
    char next = peek(1);
    if (next == '!') {
      skip_declaration();
    } else if (next == '?') {
      skip_to_close(at_ + 2);
    } else if (next == '/' && is_letter(peek(2))) {
      tag(TokenKind::end_tag, at_ + 2);
    } else if (next == '/') {
      skip_to_close(at_ + 2);  // "</>" and "</ x>": dropped, as browsers drop them
    } else if (is_letter(next)) {
      tag(TokenKind::start_tag, at_ + 1);
    } else {
      at_ += 1;  // a stray '<': text
      return;
    }
    text_from_ = at_;
  }

  void skip_declaration() {
    if (page_.substr(at_, 4) == "<!--") {
      size_t close = page_.find("-->", at_ + 4);
      at_ = close == std::string_view::npos ? page_.size() : close + 3;
      return;
    }
    skip_to_close(at_ + 2);
  }

  void skip_to_close(size_t from) {
    size_t close = page_.find('>', from);
    at_ = close == std::string_view::npos ? page_.size() : close + 1;
  }

  void tag(TokenKind kind, size_t name_from) {
    size_t end = name_from;
    while (end < page_.size() && !is_space(page_[end]) && page_[end] != '/' && page_[end] != '>') ++end;
    Token token{kind, page_.substr(name_from, end - name_from), {}};
    at_ = end;
    if (!attributes(token)) {
      at_ = page_.size();  // cut off by the end of the page: dropped
      return;
    }
    if (kind == TokenKind::end_tag) token.attributes.clear();
    Content content = kind == TokenKind::start_tag ? content_of(token.text) : Content::markup;
    std::string_view name = token.text;
    tokens_.push_back(std::move(token));
    if (content != Content::markup) element_content(name, content);
  }

  // Reads attributes up to and past the closing '>'; false when the page ends first.
  bool attributes(Token &token) {
    while (true) {
      while (at_ < page_.size() && (is_space(page_[at_]) || page_[at_] == '/')) ++at_;
      if (at_ >= page_.size()) return false;
      if (page_[at_] == '>') {
        ++at_;
        return true;
      }
      size_t name_from = at_++;  // a name may begin with '=' or a quote, as browsers take it
      while (at_ < page_.size() && !is_space(page_[at_]) && page_[at_] != '/' && page_[at_] != '>' && page_[at_] != '=')
        ++at_;
      Attribute attribute{page_.substr(name_from, at_ - name_from), {}};
      size_t after_name = at_;
      while (at_ < page_.size() && is_space(page_[at_])) ++at_;
      if (at_ < page_.size() && page_[at_] == '=') {
        ++at_;
        while (at_ < page_.size() && is_space(page_[at_])) ++at_;
        if (at_ >= page_.size()) return false;
        attribute.value = value();
      } else {
        at_ = after_name;
      }
      token.attributes.push_back(attribute);
    }
  }

  std::string_view value() {
    char quote = page_[at_];
    if (quote == '"' || quote == '\'') {
      size_t close = page_.find(quote, at_ + 1);
      if (close == std::string_view::npos) close = page_.size();
      std::string_view quoted = page_.substr(at_ + 1, close - at_ - 1);
      at_ = close == page_.size() ? close : close + 1;
      return quoted;
    }
    size_t from = at_;
    while (at_ < page_.size() && !is_space(page_[at_]) && page_[at_] != '>') ++at_;
    return page_.substr(from, at_ - from);
  }

  // The content of a script, style, title or textarea runs to its end tag (or the page's end).
  void element_content(std::string_view name, Content content) {
    size_t from = at_, close = find_end_tag(name);
    if (content == Content::value) tokens_.push_back(Token{TokenKind::raw_text, page_.substr(from, close - from), {}});
    at_ = close;
  }

  size_t find_end_tag(std::string_view name) const {
    size_t at = at_;
    while (true) {
      size_t close = page_.find("</", at);
      if (close == std::string_view::npos) return page_.size();
      std::string_view after = page_.substr(close + 2, name.size());
      size_t end = close + 2 + name.size();
      if (after.size() == name.size() && is_name(after, name) &&
          (end >= page_.size() || is_space(page_[end]) || page_[end] == '>' || page_[end] == '/'))
        return close;
      at = close + 2;
    }
  }

  std::string_view page_;
  size_t at_ = 0, text_from_ = 0;
  std::vector<Token> tokens_;
};

}  // namespace

bool is_name(std::string_view text, std::string_view name) {
  if (text.size() != name.size()) return false;
  for (size_t index = 0; index < text.size(); ++index) {
    if (lower(text[index]) != lower(name[index])) return false;
  }
  return true;
}

std::vector<Token> tokenize(std::string_view page) { return Tokenizer(page).run(); }

}  // namespace htmlcontrol::detail
