/*
 * Cuts expression text into tokens on demand, one for each call of next(), which moves pos_ past
 * what it has read. The first character chooses the path: names, quoted strings and operator signs
 * are handled in next() itself, while numbers and dotted operators have their own methods. Token
 * texts are views into the source, so the source must outlive the tokens.
 */
#include "expr_lexer.h"

#include "expr_values.h"

#include <charconv>

namespace dbase::expr {

namespace {

bool is_letter(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool is_space(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

Token Lexer::next() noexcept {
    while (pos_ < source_.size() && is_space(source_[pos_])) ++pos_;
    if (pos_ >= source_.size()) return {TokenKind::End, {}, 0};

    const std::size_t start = pos_;
    const char c = source_[pos_];
    // At the end of the text this is a NUL, which matches no second operator character, so the
    // tests below need no bounds check.
    const char following = pos_ + 1 < source_.size() ? source_[pos_ + 1] : '\0';
    auto single = [&](TokenKind kind, std::size_t length = 1) {
        pos_ += length;
        return Token{kind, source_.substr(start, length), 0};
    };

    if (is_letter(c)) {
        while (pos_ < source_.size() && (is_letter(source_[pos_]) || is_digit(source_[pos_]))) ++pos_;
        return {TokenKind::Name, source_.substr(start, pos_ - start), 0};
    }
    // A point starts a number when a digit follows, as in .5; otherwise it can only open a word
    // such as .AND.
    if (is_digit(c) || (c == '.' && is_digit(following))) return number();
    if (c == '.') return dotted_word();
    switch (c) {
    case '"':
    case '\'': {
        // The string ends at the next quote of the same kind, so '...' may contain double quotes
        // and the reverse. There is no escape for the enclosing quote.
        const std::size_t close = source_.find(c, pos_ + 1);
        if (close == std::string_view::npos) {
            // Using up the rest of the text makes the following call answer End.
            pos_ = source_.size();
            return {TokenKind::Unterminated, source_.substr(start), 0};
        }
        pos_ = close + 1;
        return {TokenKind::String, source_.substr(start + 1, close - start - 1), 0};
    }
    case '(': return single(TokenKind::LeftParen);
    case ')': return single(TokenKind::RightParen);
    case ',': return single(TokenKind::Comma);
    case '+': return single(TokenKind::Plus);
    case '-': return single(TokenKind::Minus);
    case '#': return single(TokenKind::NotEqual);
    case '=': return following == '=' ? single(TokenKind::ExactEqual, 2) : single(TokenKind::Equal);
    case '<':
        if (following == '>') return single(TokenKind::NotEqual, 2);
        return following == '=' ? single(TokenKind::LessEqual, 2) : single(TokenKind::Less);
    case '>': return following == '=' ? single(TokenKind::GreaterEqual, 2) : single(TokenKind::Greater);
    default: return single(TokenKind::Unknown);
    }
}

Token Lexer::number() noexcept {
    const std::size_t start = pos_;
    while (pos_ < source_.size() && is_digit(source_[pos_])) ++pos_;
    // In "X=1.AND.Y" the point begins the operator, not the number's decimals.
    const bool point = pos_ < source_.size() && source_[pos_] == '.';
    // For "1.5" the point is taken and the token is 1.5; for "1.AND." a letter follows, so the
    // token is 1 and the point is left for dotted_word(). A number may also end in its point, as
    // in "1.".
    if (point && !(pos_ + 1 < source_.size() && is_letter(source_[pos_ + 1]))) {
        ++pos_;
        while (pos_ < source_.size() && is_digit(source_[pos_])) ++pos_;
    }
    Token token{TokenKind::Number, source_.substr(start, pos_ - start), 0};
    std::from_chars(token.text.data(), token.text.data() + token.text.size(), token.number,
                    std::chars_format::fixed);
    return token;
}

// .AND., .OR. and .NOT., in any letter case; any other dotted word is an unknown operator.
Token Lexer::dotted_word() noexcept {
    // Steps over the opening point first, so that the loop sees just the letters of the word.
    const std::size_t start = pos_++;
    while (pos_ < source_.size() && is_letter(source_[pos_])) ++pos_;
    const std::string_view word = source_.substr(start + 1, pos_ - start - 1);
    if (pos_ < source_.size() && source_[pos_] == '.') {
        ++pos_;
        const std::string_view text = source_.substr(start, pos_ - start);
        if (same_name(word, "AND")) return {TokenKind::And, text, 0};
        if (same_name(word, "OR")) return {TokenKind::Or, text, 0};
        if (same_name(word, "NOT")) return {TokenKind::Not, text, 0};
    }
    // Reached for a word without its closing point, such as ".AND X", and for a closed word that
    // is not an operator. At least the opening point has been consumed, so the lexer still moves
    // forward.
    return {TokenKind::Unknown, source_.substr(start, pos_ - start), 0};
}

}  // namespace dbase::expr
