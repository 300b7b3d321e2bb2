// The parser's reading state, shared by the statement grammars and the condition reader.
#pragma once

#include <cstdint>

#include "statement/sql_statement.h"
#include "statement/sql_words.h"

// A parse failure: its code and the word at which it stopped (empty code: end of text).
struct SqlParseError {
    int32_t code;
    SV_TOKEN word;
};

class SqlParser {
public:
    explicit SqlParser(char* text) : words_(text) {}

    const SV_TOKEN& peek() { return words_.peek(); }
    SV_TOKEN take() { return words_.take(); }
    char next_char() const { return words_.next_char(); }
    bool at_end() { return peek().code == SQLW_END; }

    // Throws SqlParseError with code at word.
    [[noreturn]] static void fail(int32_t code, const SV_TOKEN& word);
    // Takes the next word, which must have the code (fails with failure otherwise).
    SV_TOKEN expect(int16_t code, int32_t failure);
    enum NameKind { COLUMN_NAME, TABLE_NAME, INDEX_NAME };
    // Takes a name (the text of the word).
    SV_TOKEN expect_name(NameKind kind);
    // Takes a value: a parameter, a string or numeric literal (with its sign), or NULL.
    SV_TOKEN expect_value();
    // Takes an unsigned number made of digits only.
    int32_t expect_unsigned();
    // Nothing may follow.
    void expect_end();

    // Reads the condition after WHERE into the statement; in a SELECT it ends at a word that
    // cannot continue it, elsewhere such a word fails. Parameters get descriptors.
    void condition(SV_STATEMENT& statement, bool in_select);

private:
    SqlWords words_;
};

// The column part of a name: after the first "." of a qualified name, cut to 11 characters.
std::string sql_column_name(const std::string& word);
