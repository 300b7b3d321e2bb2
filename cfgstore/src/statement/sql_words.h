// The words of the statement language: their codes and classes, the table of reserved words
// and punctuation, and the cutting of a statement text into words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Word codes beyond the table of reserved words.
inline constexpr int16_t SQLW_END = 0;  // the text has ended: no word
inline constexpr int16_t SQLW_PARAM = 190;
inline constexpr int16_t SQLW_STRING = 191;
inline constexpr int16_t SQLW_NUMBER = 192;
inline constexpr int16_t SQLW_NULL = 193;
inline constexpr int16_t SQLW_NAME = 500;

inline constexpr int16_t SQLW_WHERE = 40, SQLW_BETWEEN = 41, SQLW_NOT = 42, SQLW_OR = 43,
                         SQLW_AND = 44;
inline constexpr int16_t SQLW_VALUES = 60, SQLW_INTO = 61, SQLW_SET = 80;
inline constexpr int16_t SQLW_ORDER = 90, SQLW_BY = 91, SQLW_DESC = 92, SQLW_ASC = 93;
inline constexpr int16_t SQLW_INDEX = 100, SQLW_UNIQUE = 101, SQLW_ON = 102, SQLW_TABLE = 140;
inline constexpr int16_t SQLW_FROM = 150, SQLW_CREATE = 151, SQLW_DROP = 152;
inline constexpr int16_t SQLW_COMMA = 30, SQLW_OPEN = 32, SQLW_CLOSE = 33, SQLW_STAR = 34;
inline constexpr int16_t SQLW_LT = 170, SQLW_LE = 171, SQLW_NE = 172, SQLW_EQ = 173,
                         SQLW_GT = 174, SQLW_GE = 175, SQLW_IS = 176;
inline constexpr int16_t SQLW_IS_NOT_NULL = 177;  // a predicate code only
inline constexpr int16_t SQLW_PLUS = 400, SQLW_MINUS = 401, SQLW_SLASH = 402;
inline constexpr int16_t SQLW_INT = 380, SQLW_SMALLINT = 381, SQLW_FLOAT = 382, SQLW_CHAR = 383,
                         SQLW_DATE = 384, SQLW_DECIMAL = 385;

// Classes that group the codes.
inline constexpr int16_t SQLC_NAME = 800, SQLC_PARAM = 801, SQLC_VALUE = 802,
                         SQLC_NAMELIKE = 803, SQLC_TYPE = 804, SQLC_STATEMENT = 805,
                         SQLC_RELATION = 806, SQLC_UNSUPPORTED = 816, SQLC_PUNCTUATION = 815;

// A word keeps at most this many characters; the rest of a longer word is read and dropped.
inline constexpr size_t SQL_WORD_MAX = 256;

struct SV_TOKEN {
    int16_t code = SQLW_END;
    int16_t cls = 0;
    int16_t position = -1;  // place of an INSERT literal, or number of a condition's "?"
    std::string text;
};

// The class of a code (0 for the end of the text).
int16_t sql_class_of(int16_t code);
// The code of a reserved word or punctuation (exact, case-sensitive), or 0.
int16_t sql_word_code(const char* text);
// True for a reserved word spelt with letters (NULL and the unsupported words included).
bool sql_is_reserved(const SV_TOKEN& word);

// Reads words from a statement text, which it changes in place: a ";" that starts a word ends
// the text, and both quotes of a string literal become '.
class SqlWords {
public:
    explicit SqlWords(char* text) : text_(text) {}
    // The next word, leaving the reading position.
    const SV_TOKEN& peek();
    // The next word, moving the reading position behind it.
    SV_TOKEN take();
    // The character right behind the word taken last.
    char next_char() const { return text_[pos_]; }

private:
    SV_TOKEN read(size_t& pos);

    char* text_;
    size_t pos_ = 0;
    bool peeked_ = false;
    SV_TOKEN peek_;
    size_t peek_end_ = 0;
};
