/*
 * Splits SQL text into words and gives each one a code and a class. SqlWords::read cuts a word at
 * a position and looks it up in a sorted keyword table; a word not found there becomes a number, a
 * string or a name by its first character. The class then follows from the range the code lies in.
 * peek keeps one word read ahead and take hands that word out, moving the position only then.
 * Reading alters the text: quotes become single quotes, and a semicolon where a word would start
 * ends the text.
 */
#include "statement/sql_words.h"

#include <cctype>
#include <cstring>
#include <iterator>

namespace {

// Several spellings may share a code, as INT and INTEGER share 380, so a code does not lead back
// to one text.
struct WordEntry {
    const char* text;
    int16_t code;
};

// Sorted by byte value for the binary search.
constexpr WordEntry kWords[] = {
    {"(", 32},          {")", 33},        {"*", 34},          {"+", 400},        {",", 30},
    {"-", 401},         {"/", 402},       {"<", 170},         {"<=", 171},       {"<>", 172},
    {"=", 173},         {">", 174},       {">=", 175},        {"?", 190},        {"ALL", 403},
    {"ALTER", 404},     {"AND", 44},      {"ANY", 405},       {"ASC", 93},       {"ASCENDING", 93},
    {"AVG", 406},       {"BETWEEN", 41},  {"BY", 91},         {"CHAR", 383},     {"CHARACTER", 383},
    {"COUNT", 407},     {"CREATE", 151},  {"CURRENT", 408},   {"DATE", 384},     {"DEC", 385},
    {"DECIMAL", 385},   {"DELETE", 263},  {"DESC", 92},       {"DESCENDING", 92}, {"DISTINCT", 409},
    {"DROP", 152},      {"EXISTS", 410},  {"FLOAT", 382},     {"FOR", 20},       {"FROM", 150},
    {"GROUP", 411},     {"HAVING", 412},  {"IN", 413},        {"INDEX", 100},    {"INSERT", 262},
    {"INT", 380},       {"INTEGER", 380}, {"INTERSECT", 414}, {"INTO", 61},      {"IS", 176},
    {"LIKE", 415},      {"MAX", 416},     {"MIN", 417},       {"MINUS", 418},    {"NOT", 42},
    {"NULL", 193},      {"NUMBER", 385},  {"NUMERIC", 385},   {"ON", 102},       {"OR", 43},
    {"ORDER", 90},      {"SELECT", 260},  {"SET", 80},        {"SMALLINT", 381}, {"SOME", 419},
    {"SUM", 420},       {"SYNONYM", 421}, {"TABLE", 140},     {"UNION", 422},    {"UNIQUE", 101},
    {"UPDATE", 261},    {"VALUES", 60},   {"VARCHAR", 383},   {"VIEW", 423},     {"WHERE", 40},
};
static_assert(std::size(kWords) == 75);

// Each entry must be strictly greater than the one before, so a duplicate fails too: both texts
// then end together and compare as 0 >= 0.
constexpr bool sorted() {
    for (size_t i = 1; i < std::size(kWords); ++i) {
        const char* a = kWords[i - 1].text;
        const char* b = kWords[i].text;
        while (*a && *a == *b) ++a, ++b;
        if (static_cast<unsigned char>(*a) >= static_cast<unsigned char>(*b)) return false;
    }
    return true;
}
static_assert(sorted(), "the word table is searched by halves");

// The zero is excluded first because strchr would find it as the list's terminator. Since "-" is
// listed, "-5" reads as two words.
bool stands_alone(char c) { return c != '\0' && std::strchr("()*+,-/=?", c) != nullptr; }

// A character that ends a word of letters and digits. A ";" after a word ends it too, so that a
// statement may end in "T;" as well as in "T ;".
bool ends_word(char c) {
    return c == '\0' || c == ' ' || c == '"' || c == '\'' || c == '<' || c == '>' || c == ';' ||
           stands_alone(c);
}

}  // namespace

// The ranges do not overlap, so their order is free. DESC, code 92, gives 810; a code in none of
// them, such as 264, gives 0.
int16_t sql_class_of(int16_t code) {
    struct Range {
        int16_t low, high, cls;
    };
    static constexpr Range kRanges[] = {
        {500, 500, 800}, {190, 190, 801}, {191, 193, 802}, {269, 272, 803}, {380, 385, 804},
        {260, 263, 805}, {170, 176, 806}, {150, 152, 807}, {140, 140, 808}, {100, 102, 809},
        {90, 93, 810},   {80, 80, 811},   {60, 61, 812},   {40, 44, 813},   {20, 20, 814},
        {30, 34, 815},   {400, 423, 816},
    };
    for (const Range& range : kRanges)
        if (code >= range.low && code <= range.high) return range.cls;
    return 0;
}

// Matches upper case only, which read provides for unquoted words. The search keeps the half-open
// range from low to high, and 0 means no keyword.
int16_t sql_word_code(const char* text) {
    size_t low = 0, high = std::size(kWords);
    while (low < high) {
        const size_t middle = (low + high) / 2;
        const int order = std::strcmp(text, kWords[middle].text);
        if (order == 0) return kWords[middle].code;
        if (order < 0) high = middle;
        else low = middle + 1;
    }
    return 0;
}

// The test for a letter leaves out symbols such as "(", which are in the table as well.
bool sql_is_reserved(const SV_TOKEN& word) {
    return word.code != SQLW_NAME && word.code != SQLW_END && !word.text.empty() &&
           std::isalpha(static_cast<unsigned char>(word.text[0])) &&
           sql_word_code(word.text.c_str()) != 0;
}

SV_TOKEN SqlWords::read(size_t& pos) {
    while (text_[pos] == ' ') ++pos;
    // Written into the text itself, so that every later read stops here too.
    if (text_[pos] == ';') text_[pos] = '\0';
    SV_TOKEN word;
    const char first = text_[pos];
    if (first == '\0') return word;
    // Characters past SQL_WORD_MAX are dropped while the position still moves on, so an overlong
    // word is cut and not split in two.
    auto keep = [&](char c) {
        if (word.text.size() < SQL_WORD_MAX) word.text += c;
    };
    // Either quote may open a string, and only the same one closes it. Both ends are stored as
    // single quotes, so later code has one form to handle; an unclosed string runs to the end of
    // the text.
    if (first == '"' || first == '\'') {
        text_[pos++] = '\'';
        keep('\'');
        while (text_[pos] != '\0' && text_[pos] != first) keep(text_[pos++]);
        if (text_[pos] == first) {
            text_[pos++] = '\'';
            keep('\'');
        }
    } else if (stands_alone(first)) {
        keep(text_[pos++]);
    } else if (first == '<' || first == '>') {
        keep(text_[pos++]);
        if (text_[pos] == '<' || text_[pos] == '>' || text_[pos] == '=') keep(text_[pos++]);
    } else {
        while (!ends_word(text_[pos]))
            keep(char(std::toupper(static_cast<unsigned char>(text_[pos++]))));
    }
    // The table comes first; after that only the first character decides, so ".5" and "5A" are
    // both numbers.
    if (const int16_t code = sql_word_code(word.text.c_str())) {
        word.code = code;
    } else if (std::isdigit(static_cast<unsigned char>(word.text[0])) || word.text[0] == '.') {
        word.code = SQLW_NUMBER;
    } else if (word.text[0] == '\'') {
        word.code = SQLW_STRING;
    } else {
        word.code = SQLW_NAME;
    }
    word.cls = sql_class_of(word.code);
    return word;
}

// The end of the word is kept apart in peek_end_, so repeated peeks return the same word and pos_
// stays put.
const SV_TOKEN& SqlWords::peek() {
    if (!peeked_) {
        peek_end_ = pos_;
        peek_ = read(peek_end_);
        peeked_ = true;
    }
    return peek_;
}

SV_TOKEN SqlWords::take() {
    peek();
    peeked_ = false;
    pos_ = peek_end_;
    // peek_ may be moved from, since the cleared peeked_ makes the next peek fill it again.
    return std::move(peek_);
}
