/*
 * Splits a definition file into tokens for the line parsers, one character at a time, and reports
 * faults with the file's path and line. All state lives in one reader object: acr_open resets it,
 * acr_next leaves the text of a token in a shared buffer, and the next read overwrites that text,
 * so callers copy what they keep. Look-ahead sits in three places: a pushed-back token, the
 * character that ended the last word, and a character given back by an escape. The acr_expect
 * functions build on acr_next, while the raw readers take characters directly and pass over a
 * pushed-back token.
 */
#include "acfile/ac_reader.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "acfile/ac_number.h"
#include "acfile/define_table.h"
#include "format.h"
#include "msg_catalogue.h"
#include "table/msgbox.h"
#include "path.h"

namespace {

constexpr size_t kWordMax = 255;
constexpr size_t kQuotedMax = 256;

struct Reader {
    FILE* file = nullptr;
    std::string path;
    // Goes up when a line feed is consumed as white space or line end, so it counts the lines
    // finished and the first line is 0.
    int32_t line = 0;
    char token[kAcTokenSize] = {};
    int saved = 0;          // the character that ended the last word; 0 when none
    int32_t pushed = -1;    // the pushed-back token; -1 when none
    int unread = EOF;       // one character given back to the file
    const AcKeyword* keywords = kAcKeywords;
    size_t keyword_count = kAcKeywordCount;
    MSG_TREE* translations = nullptr;
};

Reader g_reader;

// The next character of the file, with CR LF read as LF.
int file_char() {
    // Only CR LF is folded into one line feed; a carriage return on its own comes back as it is
    // and counts as white space, not as a line end.
    Reader& r = g_reader;
    int c;
    if (r.unread != EOF) {
        c = r.unread;
        r.unread = EOF;
    } else {
        c = r.file ? std::getc(r.file) : EOF;
    }
    if (c == '\r') {
        const int next = std::getc(r.file);
        if (next == '\n') return '\n';
        // Back into the stream, not into the reader's slot: an escape that ends at this carriage
        // return gives that back to the slot, and the character after it must not be lost.
        if (next != EOF) std::ungetc(next, r.file);
    }
    return c;
}

void unread_char(int c) {
    if (c != EOF) g_reader.unread = c;
}

bool ends_word(int c) {
    // A NUL ends a word too, because strchr also finds the terminator of its list. read_word then
    // saves 0, which means no saved character, so the NUL is dropped.
    return c == EOF || std::isspace(static_cast<unsigned char>(c)) ||
           std::strchr(",;|#*'\"(){}", c) != nullptr;
}

// Collects the token text, dropping characters past max.
class TokenText {
public:
    // Writes straight into the reader's token buffer, so only one may be in use at a time, and max
    // must stay below kAcTokenSize to leave room for the terminator.
    explicit TokenText(size_t max) : max_(max) { g_reader.token[0] = '\0'; }
    void add(int c) {
        // The caller goes on reading past the limit, so the rest of a long token is consumed and
        // not taken for the next one.
        if (length_ >= max_) return;
        g_reader.token[length_++] = static_cast<char>(c);
        g_reader.token[length_] = '\0';
    }

private:
    size_t max_;
    size_t length_ = 0;
};

bool is_digit(int c) { return c >= '0' && c <= '9'; }

int hex_digit(int c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The character an escape stands for, after its backslash; -1 when it stands for nothing.
int escape_char() {
    int c = file_char();
    switch (c) {
        case 'b': return 8;
        case 'n': return '\n';
        case 't': return '\t';
        // A backslash at the end of a line stands for nothing, which joins the next line to the
        // text.
        case '\n':
        case EOF: return -1;
        case 'x': {
            int value = 0;
            // Takes up to four hex digits and keeps the low byte: \x41 gives 65 and \x1234 gives
            // 0x34. The first character that is no hex digit is given back.
            for (int i = 0; i < 4; ++i) {
                c = file_char();
                if (hex_digit(c) < 0) {
                    unread_char(c);
                    break;
                }
                value = value * 16 + hex_digit(c);
            }
            return value & 0xFF;
        }
        default:
            // Any other character stands for itself, so a backslash puts a quote or another
            // backslash into the text.
            if (!is_digit(c)) return c;
            int value = c - '0';
            // Up to four digits in base 8, low byte kept: \101 gives 65, but \1012 gives 522, cut
            // to 10, because the fourth digit is taken as well.
            for (int i = 0; i < 3; ++i) {
                c = file_char();
                if (!is_digit(c)) {
                    unread_char(c);
                    break;
                }
                value = value * 8 + (c - '0');
            }
            return value & 0xFF;
    }
}

int32_t read_quoted(int quote) {
    TokenText text(kQuotedMax);
    for (;;) {
        int c = file_char();
        // The quote is tested before escapes are resolved, so an escaped quote does not end the
        // text. The end of the file ends it like a quote.
        if (c == EOF || c == quote) break;
        if (c == '\\') c = escape_char();
        if (c > 0) text.add(c);  // a NUL character is dropped
    }
    return ACT_STRING;
}

int32_t read_word(int c) {
    TokenText text(kWordMax);
    while (!ends_word(c)) {
        text.add(c);
        c = file_char();
    }
    // The ending character belongs to the next token: in "a,b" the comma is saved here and
    // acr_next starts from it.
    g_reader.saved = c == EOF ? 0 : c;
    const char* t = g_reader.token;
    // Only the start is looked at, so "12ab" counts as a number here and is refused later by
    // ac_number.
    if (is_digit(t[0]) || (t[0] == '-' && is_digit(t[1]))) return ACT_NUMBER;
    for (size_t i = 0; i < g_reader.keyword_count; ++i)
        if (strcasecmp(t, g_reader.keywords[i].word) == 0) return g_reader.keywords[i].code;
    return ACT_WORD;
}

// A word: a NUMBER, an unknown word or a keyword of the table in force.
bool is_word(int32_t token) {
    // Keywords are included because a #define name may be spelled like one.
    return token == ACT_WORD || token == ACT_NUMBER || (token > 0 && token < ACT_STRING);
}

void report(const std::string& message) {
    // Room for the path, the message cut to 128, the token, the line number and separators.
    std::string text(g_reader.path.size() + kAcTokenSize + 128 + 32, '\0');
    const int32_t n = format_snprintf(text.data(), text.size(), "%s(%d) %-.128s: %s",
                                      g_reader.path.c_str(), g_reader.line, message.c_str(),
                                      g_reader.token);
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    cfg_msgbox(text.c_str(), msg_text("ACPARSER"), CFG_STYLE_ERROR);
}

}  // namespace

void acr_set_keywords(const AcKeyword* table, size_t count) {
    // Keeps the pointer, not a copy, so the table must outlive its use.
    g_reader.keywords = table;
    g_reader.keyword_count = count;
}

int32_t acr_open(const char* path) {
    // Resets all state of the previous file; if the open then fails, the reader is left closed
    // with an empty path.
    acr_close();
    PATHREC* rec = path ? path_parse(nullptr, path) : nullptr;
    FILE* file = rec ? path_fopen(rec, "rb") : nullptr;
    path_free(rec);
    if (!file) return -1;
    g_reader.file = file;
    g_reader.path = path;
    return 0;
}

void acr_close() {
    Reader& r = g_reader;
    if (r.file) std::fclose(r.file);
    r.file = nullptr;
    r.path.clear();
    r.line = 0;
    r.token[0] = '\0';
    r.saved = 0;
    r.pushed = -1;
    r.unread = EOF;
    if (r.translations) msg_tree_free(r.translations);
    r.translations = nullptr;
}

const char* acr_path() { return g_reader.path.c_str(); }
int32_t acr_line() { return g_reader.line; }
const char* acr_token() { return g_reader.token; }

MSG_TREE* acr_translations() { return g_reader.translations; }
// Replaces the pointer without freeing the tree it held, so callers start from acr_translations().
void acr_set_translations(MSG_TREE* tree) { g_reader.translations = tree; }

// There is one slot, and a second push replaces the first. The token text is not touched, so
// acr_token() still fits the token given back.
void acr_push_back(int32_t token) { g_reader.pushed = token; }

int32_t acr_next() {
    Reader& r = g_reader;
    if (r.pushed >= 0) {
        const int32_t token = r.pushed;
        r.pushed = -1;
        return token;
    }
    // Punctuation and the end of the file set no text, so a report about them shows an empty token
    // instead of the previous one.
    r.token[0] = '\0';
    int c = r.saved ? r.saved : file_char();
    r.saved = 0;
    for (;;) {
        while (c != EOF && std::isspace(static_cast<unsigned char>(c))) {
            if (c == '\n') ++r.line;
            c = file_char();
        }
        // A # or * where a token could start opens a comment. Its line feed is left in c, so the
        // loop above counts it.
        if (c != '#' && c != '*') break;
        while (c != EOF && c != '\n') c = file_char();
    }
    switch (c) {
        case EOF: return ACT_EOF;
        case '"':
        case '\'': return read_quoted(c);
        case '(': return ACT_OPEN_PAREN;
        case ')': return ACT_CLOSE_PAREN;
        case ';': return ACT_SEMICOLON;
        case '{': return ACT_OPEN_BRACE;
        case '}': return ACT_CLOSE_BRACE;
        case ',':
        case '|': return ACT_COMMA;
        // Every character that ends a word, except NUL, must be handled before this point. One
        // added to ends_word alone would be saved by read_word again and again, and acr_next would
        // answer an empty word forever.
        default: return read_word(c);
    }
}

std::string acr_unbraced(const std::string& text) {
    // The length test also keeps front() and back() off an empty text.
    const bool key = text.size() >= 2 && text.front() == '{' && text.back() == '}';
    return key ? text.substr(1, text.size() - 2) : text;
}

std::string acr_translated(const std::string& text) {
    const std::string key = acr_unbraced(text);
    // Equal lengths mean that no braces were removed, so the text is no key.
    if (key.size() == text.size() || !g_reader.translations) return key;
    return msg_tree_text(g_reader.translations, key.c_str());
}

int32_t acr_expect_string(char** value, char** raw) {
    if (acr_next() != ACT_STRING) {
        acr_expected("STRING");
        return -1;
    }
    char* copy = strdup(acr_translated(g_reader.token).c_str());
    char* raw_copy = raw ? strdup(acr_unbraced(g_reader.token).c_str()) : nullptr;
    // Both copies are made before either output is set, so a failure leaves the caller's pointers
    // unchanged.
    if (!copy || (raw && !raw_copy)) {
        std::free(copy);
        std::free(raw_copy);
        cfg_msg_fatal_nomem("string");
        return -1;
    }
    *value = copy;
    if (raw) *raw = raw_copy;
    return 0;
}

int32_t acr_raw_field() {
    TokenText text(kWordMax);
    int c = g_reader.saved ? g_reader.saved : file_char();
    g_reader.saved = 0;
    while (c == ' ' || c == '\t') c = file_char();
    // A '|' does not end the field here, though acr_next reads it as a comma; blanks before the
    // ending character are kept.
    for (; c != EOF && c != ',' && c != ';' && c != '\n'; c = file_char()) text.add(c);
    // A line feed saved here is not counted yet; acr_next counts it as white space.
    g_reader.saved = c == EOF ? 0 : c;
    return static_cast<int32_t>(std::strlen(g_reader.token));
}

int32_t acr_quoted_after_space() {
    g_reader.token[0] = '\0';
    int c = g_reader.saved ? g_reader.saved : file_char();
    g_reader.saved = 0;
    for (; c != EOF && std::isspace(static_cast<unsigned char>(c)); c = file_char())
        if (c == '\n') ++g_reader.line;
    if (c == '"' || c == '\'') return read_quoted(c);
    g_reader.saved = c == EOF ? 0 : c;
    return ACT_WORD;
}

void acr_skip_line() {
    // If the last word ended at the line feed, that saved character is the whole rest of the line,
    // and the following line stays unread.
    int c = g_reader.saved ? g_reader.saved : file_char();
    g_reader.saved = 0;
    while (c != EOF && c != '\n') c = file_char();
    if (c == '\n') ++g_reader.line;
}

int32_t acr_read_line() {
    TokenText text(kWordMax);
    int c = g_reader.saved ? g_reader.saved : file_char();
    g_reader.saved = 0;
    // Only an end of file before the first character gives -1; an empty line gives 0.
    if (c == EOF) return -1;
    for (; c != EOF && c != '\n'; c = file_char()) text.add(c);
    if (c == '\n') ++g_reader.line;
    return static_cast<int32_t>(std::strlen(g_reader.token));
}

AcPosition acr_tell() {
    const Reader& r = g_reader;
    // The file offset lies behind the look-ahead characters, so they are recorded with it. The
    // token text is not, and acr_token() keeps the last text read even after acr_restore.
    return AcPosition{r.file ? std::ftell(r.file) : -1L, r.line, r.saved, r.unread, r.pushed};
}

int32_t acr_restore(const AcPosition& position) {
    Reader& r = g_reader;
    if (!r.file || position.offset < 0 || std::fseek(r.file, position.offset, SEEK_SET) != 0)
        return -1;
    r.line = position.line;
    r.saved = position.saved;
    r.unread = position.unread;
    r.pushed = position.pushed;
    return 0;
}

int32_t acr_expect_number(int32_t* value) {
    // *value is left alone on failure, and the wrong token has been consumed by then.
    if (acr_next() != ACT_NUMBER || !ac_number(g_reader.token, value)) {
        acr_expected("NUMBER");
        return -1;
    }
    return 0;
}

int32_t acr_expect_comma() {
    if (acr_next() != ACT_COMMA) {
        acr_expected("COMMA");
        return -1;
    }
    return 0;
}

int32_t acr_expect_id(int32_t* value) {
    const int32_t token = acr_next();
    if (!is_word(token)) return -1;
    // Numbers come first, and only a word that is none is evaluated through the #define names. An
    // expression has to fit in one word, so it ends at a blank, a parenthesis or a '*'.
    if (ac_number(g_reader.token, value)) return 0;
    return define_value_of_text(g_reader.token, value) == 0 ? 0 : -1;
}

void acr_error(const char* message) { report(message ? message : ""); }

// Nothing is put between the two parts, so any space has to come from the catalogue text.
void acr_expected(const char* word) { report(std::string(msg_text("exp")) + word); }

void acr_error_key(const char* key) { report(msg_text(key)); }
