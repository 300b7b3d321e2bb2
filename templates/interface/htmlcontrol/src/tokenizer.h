// Page bytes to tokens: text, start and end tags with their attributes, in one pass with no
// backtracking, whatever the input. Views point into the page, which must outlive the tokens.
#pragma once

#include <string_view>
#include <vector>

namespace htmlcontrol::detail {

struct Attribute {
  std::string_view name;   // lower case is not assured: compare without regard to case
  std::string_view value;  // raw bytes, references not yet decoded; empty for a bare attribute
};

enum class TokenKind {
  text,      // raw text between tags
  raw_text,  // the content of a textarea, where tags are text
  start_tag,
  end_tag,
};

struct Token {
  TokenKind kind = TokenKind::text;
  std::string_view text;  // the text, or the tag's name
  std::vector<Attribute> attributes;
};

// Comments, doctypes and processing instructions are dropped, as is the content of script and
// style elements; a '<' that opens no tag is text; a tag cut off by the end of the page is
// dropped.
std::vector<Token> tokenize(std::string_view page);

// Whether a tag's or attribute's name is name (lower case) without regard to ASCII case.
bool is_name(std::string_view text, std::string_view name);

}  // namespace htmlcontrol::detail
