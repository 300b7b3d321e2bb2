/*
 * Turns the characters behind an EXPR_READER into one token per call. expr_lex_token skips white
 * space, looks at the next character and hands over to the number, string, name or operator
 * routine that fits it. Input goes through the reader's consume and peek callbacks, so a caller's
 * own reader serves as well as the built-in pair. The token text gathers in reader.token, which
 * each call empties first, so it must be used or copied before the next token is read.
 */
#include "expr_lexer.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace qv::expr {
namespace {

// One byte of the buffer is kept for the terminator.
constexpr size_t kTokenMax = sizeof(EXPR_READER::token) - 1;

struct Keyword {
    const char* word;
    Tok tok;
};

constexpr Keyword kKeywords[] = {
    {"ADDSTR", Tok::AddStr}, {"AND", Tok::And},          {"COS", Tok::Cos},
    {"ELSEIF", Tok::Reserved}, {"ENDIF", Tok::Reserved}, {"IF", Tok::Reserved},
    {"LENSTR", Tok::LenStr}, {"MOD", Tok::Modulo},       {"NOT", Tok::Not},
    {"OR", Tok::Or},         {"POSSTR", Tok::PosStr},    {"SIN", Tok::Sin},
    {"SQR", Tok::Sqr},       {"SUBSTR", Tok::SubStr},    {"TAN", Tok::Tan},
    {"WEND", Tok::Reserved}, {"WHILE", Tok::Reserved},
};

bool name_start(int c) { return std::isalpha(c) || c == '@' || c == '_' || c == '$'; }
// Digits and ':' may continue a name but not start one.
bool name_part(int c) {
    return std::isalnum(c) || c == '$' || c == ':' || c == '@' || c == '_';
}

// Collects token characters; characters past the token buffer are read and dropped.
class TokenText {
public:
    explicit TokenText(EXPR_READER& reader) : reader_(reader) { reader_.token[0] = '\0'; }
    // Consumes the character even when the buffer is full, so an overlong token is still read to
    // its end and its tail does not become a second token. The text stays terminated after each
    // character.
    void take() {
        int c = reader_.consume(&reader_);
        if (length_ < kTokenMax) {
            reader_.token[length_++] = static_cast<char>(c);
            reader_.token[length_] = '\0';
        }
    }
    void skip() { reader_.consume(&reader_); }
    int peek() const { return reader_.peek(&reader_); }

private:
    EXPR_READER& reader_;
    size_t length_ = 0;
};

void take_digits(TokenText& text, bool hex) {
    while (hex ? std::isxdigit(text.peek()) : std::isdigit(text.peek())) text.take();
}

// Digits after the 'e' are not required here: "2e" is taken as a real, and decimal_real later
// ignores the bare exponent and gives 2.
bool take_exponent(TokenText& text) {
    if (text.peek() != 'e' && text.peek() != 'E') return false;
    text.take();
    if (text.peek() == '+' || text.peek() == '-') text.take();
    take_digits(text, false);
    return true;
}

// The fraction and exponent of a decimal number; true when either is present.
bool take_real_tail(TokenText& text) {
    bool real = false;
    if (text.peek() == '.') {
        real = true;
        text.take();
        take_digits(text, false);
    }
    // take_exponent must come first in this test. With the order turned round, a fraction would
    // short-circuit it and "1.5e3" would leave "e3" unread.
    return take_exponent(text) || real;
}

// A number whose first digit is the current character.
Tok read_number(TokenText& text) {
    const bool zero = text.peek() == '0';
    text.take();
    // A hexadecimal number ends here with no fraction or exponent, as 'e' is one of its digits.
    // The "0x" stays in the token so that c_integer can pick the base.
    if (zero && (text.peek() == 'x' || text.peek() == 'X')) {
        text.take();
        take_digits(text, true);
        return Tok::Integer;
    }
    take_digits(text, false);
    return take_real_tail(text) ? Tok::Real : Tok::Integer;
}

// The token holds the text without its quotes. A backslash is dropped and the next character taken
// as it stands, so \" puts a quote in the string and \n gives a plain n. A string without a
// closing quote ends with the text.
Tok read_string(TokenText& text) {
    text.skip();  // opening quote
    while (text.peek() != '\0' && text.peek() != '"') {
        if (text.peek() == '\\') {
            text.skip();
            if (text.peek() == '\0') break;
        }
        text.take();
    }
    if (text.peek() == '"') text.skip();
    return Tok::String;
}

Tok read_name(EXPR_READER& reader, TokenText& text) {
    while (name_part(text.peek())) text.take();
    // Keywords match in any letter case but only as whole words: "sin" is the function, "sinus" a
    // name.
    for (const Keyword& k : kKeywords)
        if (strcasecmp(reader.token, k.word) == 0) return k.tok;
    return Tok::Name;
}

// One- and two-character operators.
Tok read_operator(TokenText& text) {
    const int c = text.peek();
    text.take();
    // Takes the second character only when it completes a pair; otherwise it stays for the next
    // token.
    auto pair = [&](int second, Tok both, Tok single) {
        if (text.peek() != second) return single;
        text.take();
        return both;
    };
    switch (c) {
        case '|': return Tok::Or;
        case '&': return Tok::And;
        // "=" and "==" both mean equality, as the language parsed here has no assignment.
        case '=': return pair('=', Tok::Equal, Tok::Equal);
        case '<':
            if (text.peek() == '>') {
                text.take();
                return Tok::NotEqual;
            }
            return pair('=', Tok::LessEqual, Tok::Less);
        case '>': return pair('=', Tok::GreaterEqual, Tok::Greater);
        case '+': return Tok::Plus;
        case '-': return Tok::Minus;
        case '*': return pair('*', Tok::Power, Tok::Times);
        case '/': return Tok::Divide;
        case '%': return Tok::Modulo;
        case '!': return Tok::Not;
        case '(': return Tok::OpenParen;
        case ')': return Tok::CloseParen;
        case '[': return Tok::OpenBracket;
        case ']': return Tok::CloseBracket;
        case ',': return Tok::Comma;
        default: return Tok::Bad;
    }
}

}  // namespace

// Stays on the terminator, so reading on at the end keeps giving 0 and never leaves the text.
// Bytes are returned unsigned because the ctype tests do not accept negative character values.
int expr_builtin_consume(EXPR_READER* reader) {
    const unsigned char c = static_cast<unsigned char>(*reader->pos);
    if (c != '\0') ++reader->pos;
    return c;
}

int expr_builtin_peek(EXPR_READER* reader) { return static_cast<unsigned char>(*reader->pos); }

Tok expr_lex_token(EXPR_READER& reader) {
    TokenText text(reader);
    while (text.peek() != '\0' && std::isspace(text.peek())) text.skip();
    const int c = text.peek();
    if (c == '\0') return Tok::End;
    // A semicolon ends the expression like the end of the text, so whatever follows it is not
    // compiled.
    if (c == ';') {
        text.take();
        return Tok::End;
    }
    if (std::isdigit(c)) return read_number(text);
    // A dot starts a real such as ".5" or a member such as ".x"; before anything else it is a bad
    // token.
    if (c == '.') {
        text.take();
        if (std::isdigit(text.peek())) {
            take_digits(text, false);
            take_exponent(text);
            return Tok::Real;
        }
        if (!name_start(text.peek())) return Tok::Bad;
        // The keyword result is ignored: the token already begins with the dot, so ".sin" is a
        // member and not the function.
        read_name(reader, text);
        return Tok::Member;
    }
    if (c == '"') return read_string(text);
    if (name_start(c)) return read_name(reader, text);
    return read_operator(text);
}

}  // namespace qv::expr
