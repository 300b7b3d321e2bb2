// The token reader of .ac files and the table map. One file is read at a time: the reader's
// state (file, path, line, token text, saved character, pushed-back token, keyword table,
// translation tree) is process-wide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "acfile/ac_keywords.h"

struct MSG_TREE;

// Token codes besides the keyword codes of the table in force. WORD is any other word.
enum : int32_t {
    ACT_WORD = 0,
    ACT_STRING = 300,
    ACT_NUMBER,
    ACT_OPEN_PAREN,
    ACT_CLOSE_PAREN,
    ACT_COMMA,  // ',' or '|'
    ACT_SEMICOLON,
    ACT_OPEN_BRACE,
    ACT_CLOSE_BRACE,
    ACT_EOF,
};

// Room of the token text: a quoted text keeps 256 characters, a word 255.
constexpr size_t kAcTokenSize = 257;

// ---- File ----

// Puts a keyword table in force for the files opened after it (the .ac table at start).
void acr_set_keywords(const AcKeyword* table, size_t count);
// Opens path for reading: line 0, no saved character, no pushed-back token; 0, or -1.
int32_t acr_open(const char* path);
// Closes the file; the path becomes empty.
void acr_close();
// The path of the open file ("" when none), the line number and the last token's text.
const char* acr_path();
int32_t acr_line();
const char* acr_token();

// ---- Tokens ----

// The next token code.
int32_t acr_next();
// Gives one token back; the next acr_next answers it first.
void acr_push_back(int32_t token);

// The translation tree of the file's xlates lines (owned by the reader until acr_close), or
// null; quoted texts in braces are looked up in it.
MSG_TREE* acr_translations();
void acr_set_translations(MSG_TREE* tree);
// A text in braces without its braces; any other text as it is.
std::string acr_unbraced(const std::string& text);
// The text shown for a quoted text: a key in braces translated through the tree (the key
// itself when the file has no xlates line or the tree lacks it); any other text as it is.
std::string acr_translated(const std::string& text);

// ---- Raw reading ----

// The rest of a field as raw text into the token text, up to ',', ';' or a line feed (at most
// 255 characters kept, leading blanks and tabs skipped); the ending character is saved for
// the next token. Answers the length kept.
int32_t acr_raw_field();
// A quoted text after white space: ACT_STRING with its text, or ACT_WORD (nothing read but the
// white space) when no quote follows.
int32_t acr_quoted_after_space();
// Skips the rest of the line with its line feed, counting it.
void acr_skip_line();
// The rest of the line (at most 255 characters kept) into the token text, counting its line
// feed; answers the length kept, or -1 at the end of the file.
int32_t acr_read_line();

// A place in the file that reading can go back to, with its line number.
struct AcPosition {
    long offset;
    int32_t line;
    int saved;
    int unread;
    int32_t pushed;
};
AcPosition acr_tell();
// Goes back to the place; 0, or -1 when the file cannot seek there.
int32_t acr_restore(const AcPosition& position);

// ---- Expected items: 0, or -1 after reporting "exp" and the item ----

// A STRING: *value is a heap copy (free()) of its text, translated when it is a key in
// braces; *raw (when raw is not null) the text as written with the braces removed.
int32_t acr_expect_string(char** value, char** raw);
// A NUMBER read by the number rule.
int32_t acr_expect_number(int32_t* value);
int32_t acr_expect_comma();
// A word that is a number, or an expression over the #define names. Reports nothing.
int32_t acr_expect_id(int32_t* value);

// ---- Reports, through the message-box handler under the caption "ACPARSER" ----

// "<path>(<line>) <message, at most 128 characters>: <token text>".
void acr_error(const char* message);
// acr_error of the "exp" text followed by word.
void acr_expected(const char* word);
// acr_error of the catalogue text of key.
void acr_error_key(const char* key);
