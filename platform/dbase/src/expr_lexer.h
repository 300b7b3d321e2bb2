// Splits the text of an expression into its tokens.
#pragma once

#include <string_view>

namespace dbase::expr {

enum class TokenKind {
    End,
    Name,         // a field or function name: a letter or '_', then letters, digits and '_'
    String,       // "..." or '...'; `text` holds what stands between the quotes
    Number,       // digits with an optional decimal point; `number` holds the value
    Unterminated, // a string constant without its closing quote
    LeftParen,
    RightParen,
    Comma,
    Plus,
    Minus,
    Equal,        // =
    ExactEqual,   // ==
    NotEqual,     // <> or #
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    And,          // .AND.
    Or,           // .OR.
    Not,          // .NOT.
    Unknown,      // any other character or dotted word
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view text;
    double number = 0;
};

class Lexer {
public:
    explicit Lexer(std::string_view source) noexcept : source_(source) {}

    // The next token; End once the text is used up (and on every later call).
    Token next() noexcept;

private:
    Token dotted_word() noexcept;
    Token number() noexcept;

    std::string_view source_;
    std::size_t pos_ = 0;
};

}  // namespace dbase::expr
