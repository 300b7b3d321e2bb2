// The grammar of each statement, chosen by its first word.
#include <cstring>
#include <memory>
#include <new>

#include "sql/sql_error_codes.h"
#include "statement/sql_parser.h"

namespace {

// All these codes lie between -1500 and -1600, the range in which report hands on the text of the
// offending word. A new code outside that range would be reported without its word.
constexpr int32_t kExpClose = -1503, kExpOn = -1504, kExpOpen = -1505, kExpComma = -1506,
                  kExpType = -1508, kExpNumber = -1509, kExpParam = -1510, kExpWhere = -1513,
                  kExpFrom = -1514, kExpBy = -1515, kExpSet = -1516, kExpEqual = -1517,
                  kExpIndex = -1518, kExpInto = -1519, kExpValues = -1521, kExpColName = -1524,
                  kExpTblName = -1525, kExpIdxName = -1526, kInvNumber = -1527,
                  kExpOrder = -1528, kReserved = -1530, kGarbage = -1502;

// No statement and no code: CREATE or DROP with nothing after it.
struct NothingToParse {};

SV_DESCRIPTOR descriptor_of(const std::string& column) {
    SV_DESCRIPTOR descriptor;
    descriptor.name = column;
    return descriptor;
}

std::string table_name(const SV_TOKEN& word) { return word.text.substr(0, SQL_TABLE_NAME_MAX); }

void parse_select(SqlParser& p, SV_STATEMENT& s) {
    // A star leaves select_list empty, while a written list puts at least one entry in it, so an
    // empty list is the statement's mark for all columns.
    if (p.peek().code == SQLW_STAR) {
        p.take();
        p.expect(SQLW_FROM, kExpFrom);
    } else {
        for (;;) {
            s.select_list.push_back(descriptor_of(sql_column_name(p.expect_name(SqlParser::COLUMN_NAME).text)));
            SV_TOKEN word = p.take();
            if (word.code == SQLW_FROM) break;
            if (word.code != SQLW_COMMA) SqlParser::fail(kExpFrom, word);
        }
    }
    s.table = table_name(p.expect_name(SqlParser::TABLE_NAME));
    if (p.at_end()) return;
    SV_TOKEN word = p.take();
    if (word.code == SQLW_WHERE) {
        // In a SELECT the condition reader stops at the first word that cannot continue the
        // condition and leaves it unread, so that ORDER is still there for the take below.
        p.condition(s, true);
        if (p.at_end()) return;
        word = p.take();
        if (word.code != SQLW_ORDER) SqlParser::fail(kExpOrder, word);
    } else if (word.code != SQLW_ORDER) {
        SqlParser::fail(kExpWhere, word);
    }
    p.expect(SQLW_BY, kExpBy);
    // The order list is flat: a direction word is an entry of its own after its column. ORDER BY a
    // DESC, b gives the three entries a, DESC, b, and a column without a direction is followed
    // directly by the next column or the end.
    for (;;) {
        SV_TOKEN column = p.expect_name(SqlParser::COLUMN_NAME);
        column.text = sql_column_name(column.text);
        s.order.push_back(column);
        if (p.at_end()) return;
        SV_TOKEN word2 = p.take();
        if (word2.code == SQLW_ASC || word2.code == SQLW_DESC) {
            s.order.push_back(word2);
            if (p.at_end()) return;
            word2 = p.take();
        }
        if (word2.code != SQLW_COMMA) SqlParser::fail(kExpComma, word2);
    }
}

// One value of an INSERT or UPDATE: a "?" becomes a descriptor, a literal a value.
void add_value(SV_STATEMENT& s, const SV_TOKEN& value, const std::string& column,
               int16_t position) {
    if (value.code == SQLW_PARAM) {
        SV_DESCRIPTOR descriptor = descriptor_of(column);
        // A position of -1 says that the column is known by name; 0 and up is the place in a
        // VALUES list written without column names, where the name stays empty.
        descriptor.position = position;
        s.descriptors.push_back(descriptor);
        return;
    }
    SV_VALUE literal;
    literal.value = value;
    literal.value.position = position;
    literal.column = column;
    s.values.push_back(literal);
}

void parse_insert(SqlParser& p, SV_STATEMENT& s) {
    p.expect(SQLW_INTO, kExpInto);
    s.table = table_name(p.expect_name(SqlParser::TABLE_NAME));
    std::vector<std::string> columns;
    const bool listed = p.peek().code == SQLW_OPEN;
    if (listed) {
        p.take();
        for (;;) {
            columns.push_back(sql_column_name(p.expect_name(SqlParser::COLUMN_NAME).text));
            SV_TOKEN word = p.take();
            if (word.code == SQLW_CLOSE) break;
            if (word.code != SQLW_COMMA) SqlParser::fail(kExpClose, word);
        }
    }
    p.expect(SQLW_VALUES, kExpValues);
    p.expect(SQLW_OPEN, kExpOpen);
    bool after_param = false;
    for (int16_t place = 0;; ++place) {
        const SV_TOKEN value = p.expect_value();
        if (listed) {
            add_value(s, value, columns[size_t(place)], -1);
        } else {
            // Without a column list, literals must all come before the first parameter: VALUES (1,
            // ?, ?) is accepted, VALUES (1, ?, 2) fails with SQLERR_SYNTAX at the 2.
            if (value.code != SQLW_PARAM && after_param) SqlParser::fail(SQLERR_SYNTAX, value);
            after_param = after_param || value.code == SQLW_PARAM;
            add_value(s, value, std::string(), place);
        }
        SV_TOKEN word = p.take();
        if (word.code == SQLW_CLOSE) break;
        // A comma after the value for the last listed column fails here, which keeps
        // columns[place] in range on the next round. With (a, b) and VALUES (1, 2, 3), place is 1
        // at the second comma, 1 + 1 equals the two columns, and the comma is reported.
        if (word.code != SQLW_COMMA || (listed && size_t(place) + 1 == columns.size()))
            SqlParser::fail(kExpClose, word);
    }
    p.expect_end();
}

void parse_update(SqlParser& p, SV_STATEMENT& s) {
    s.table = table_name(p.expect_name(SqlParser::TABLE_NAME));
    p.expect(SQLW_SET, kExpSet);
    for (;;) {
        const std::string column = sql_column_name(p.expect_name(SqlParser::COLUMN_NAME).text);
        p.expect(SQLW_EQ, kExpEqual);
        add_value(s, p.expect_value(), column, -1);
        if (p.at_end()) break;
        SV_TOKEN word = p.take();
        if (word.code == SQLW_COMMA) continue;
        if (word.code != SQLW_WHERE) SqlParser::fail(kExpWhere, word);
        // Counted before the condition is read, because the condition appends its own parameters
        // to the same descriptors. UPDATE t SET a = ?, b = 2 WHERE c = ? gives set_count 1: the
        // first descriptor belongs to SET, the second to WHERE, and the literal 2 goes to values.
        s.set_count = int32_t(s.descriptors.size());
        p.condition(s, false);
        return;
    }
    s.set_count = int32_t(s.descriptors.size());
}

void parse_delete(SqlParser& p, SV_STATEMENT& s) {
    p.expect(SQLW_FROM, kExpFrom);
    s.table = table_name(p.expect_name(SqlParser::TABLE_NAME));
    if (p.at_end()) return;
    const SV_TOKEN word = p.take();
    if (word.code != SQLW_WHERE) SqlParser::fail(kExpWhere, word);
    p.condition(s, false);
}

// "(" n ")" after a type word, or nothing when "," follows the word directly.
bool open_or_bare(SqlParser& p) {
    if (p.next_char() == ',') return false;
    p.expect(SQLW_OPEN, kExpOpen);
    return true;
}

// A width, precision or scale; one written with a "." ends the column list, and the next
// word is then reported as not a name.
int32_t type_number(SqlParser& p) {
    const SV_TOKEN& word = p.peek();
    if (word.code == SQLW_NUMBER && word.text.find('.') != std::string::npos) {
        p.take();
        SqlParser::fail(kExpColName, p.take());
    }
    return p.expect_unsigned();
}

// Only CHAR and DECIMAL read a bracket. For other types width and scale keep their defaults, and a
// bracket after them fails in parse_create_table, which expects a comma or the closing bracket.
// DECIMAL(8, 2) gives width 8 and scale 2; DECIMAL(8) leaves the scale alone.
void parse_column_type(SqlParser& p, SV_DESCRIPTOR& column) {
    const SV_TOKEN type = p.take();
    if (type.cls != SQLC_TYPE) SqlParser::fail(kExpType, type);
    column.sql_type = type.code;
    if (type.code == SQLW_CHAR) {
        if (!open_or_bare(p)) return;
        column.width = type_number(p);
        p.expect(SQLW_CLOSE, kExpClose);
    } else if (type.code == SQLW_DECIMAL) {
        if (!open_or_bare(p)) return;
        column.width = type_number(p);
        if (p.peek().code == SQLW_COMMA) {
            p.take();
            column.scale = type_number(p);
        }
        p.expect(SQLW_CLOSE, kExpClose);
    }
}

void parse_create_table(SqlParser& p, SV_STATEMENT& s) {
    s.kind = SQLK_CREATE_TABLE;
    s.table = table_name(p.expect_name(SqlParser::TABLE_NAME));
    p.expect(SQLW_OPEN, kExpOpen);
    for (;;) {
        SV_DESCRIPTOR column =
            descriptor_of(sql_column_name(p.expect_name(SqlParser::COLUMN_NAME).text));
        parse_column_type(p, column);
        s.descriptors.push_back(column);
        const SV_TOKEN word = p.take();
        if (word.code == SQLW_CLOSE) break;
        if (word.code != SQLW_COMMA) SqlParser::fail(kExpClose, word);
    }
    p.expect_end();
}

SV_VALUE index_name(SqlParser& p) {
    SV_VALUE name;
    name.value = p.expect_name(SqlParser::INDEX_NAME);
    return name;
}

void parse_create_index(SqlParser& p, SV_STATEMENT& s, bool unique) {
    s.kind = unique ? SQLK_CREATE_UNIQUE_INDEX : SQLK_CREATE_INDEX;
    // The index name travels as the one entry of values, without the cut that a table name gets,
    // and descriptors hold the key columns in the order written.
    s.values.push_back(index_name(p));
    p.expect(SQLW_ON, kExpOn);
    s.table = table_name(p.expect_name(SqlParser::TABLE_NAME));
    p.expect(SQLW_OPEN, kExpOpen);
    for (;;) {
        s.descriptors.push_back(
            descriptor_of(sql_column_name(p.expect_name(SqlParser::COLUMN_NAME).text)));
        const SV_TOKEN word = p.take();
        if (word.code == SQLW_CLOSE) break;
        if (word.code != SQLW_COMMA) SqlParser::fail(kExpClose, word);
    }
    p.expect_end();
}

void parse_create(SqlParser& p, SV_STATEMENT& s) {
    const SV_TOKEN word = p.take();
    switch (word.code) {
    // A lone CREATE is not reported: db4_parse catches this and returns null without setting a
    // code. CREATE TABLE with nothing more does fail, in expect_name.
    case SQLW_END: throw NothingToParse{};
    case SQLW_TABLE: return parse_create_table(p, s);
    case SQLW_INDEX: return parse_create_index(p, s, false);
    case SQLW_UNIQUE:
        p.expect(SQLW_INDEX, kExpIndex);
        return parse_create_index(p, s, true);
    default: SqlParser::fail(SQLERR_SYNTAX, word);
    }
}

void parse_drop(SqlParser& p, SV_STATEMENT& s) {
    const SV_TOKEN word = p.take();
    switch (word.code) {
    case SQLW_END: throw NothingToParse{};
    case SQLW_TABLE:
        s.kind = SQLK_DROP_TABLE;
        s.table = table_name(p.expect_name(SqlParser::TABLE_NAME));
        break;
    case SQLW_INDEX:
        s.kind = SQLK_DROP_INDEX;
        s.values.push_back(index_name(p));
        break;
    default: SqlParser::fail(SQLERR_SYNTAX, word);
    }
    p.expect_end();
}

void parse_statement(SqlParser& p, SV_STATEMENT& s) {
    const SV_TOKEN first = p.take();
    if (first.cls == SQLC_UNSUPPORTED) SqlParser::fail(SQLERR_UNSUPP, first);
    // For SELECT, UPDATE, INSERT and DELETE the word code is also the final kind. For CREATE and
    // DROP it is provisional and is replaced once the second word is known.
    s.kind = first.code;
    switch (first.code) {
    case SQLK_SELECT: return parse_select(p, s);
    case SQLK_UPDATE: return parse_update(p, s);
    case SQLK_INSERT: return parse_insert(p, s);
    case SQLK_DELETE: return parse_delete(p, s);
    case SQLW_CREATE: return parse_create(p, s);
    case SQLW_DROP: return parse_drop(p, s);
    default: SqlParser::fail(SQLERR_SYNTAX, first);
    }
}

void report(int32_t code, const SV_TOKEN* word) {
    sv_set_error(code);
    // A stop at the end of the text has no word to show, so null is passed instead.
    const bool with_word = code <= -1500 && code >= -1600;
    sv_parse_error_text(code, with_word && word && word->code != SQLW_END ? word->text.c_str()
                                                                           : nullptr);
}

}  // namespace

void SqlParser::fail(int32_t code, const SV_TOKEN& word) { throw SqlParseError{code, word}; }

SV_TOKEN SqlParser::expect(int16_t code, int32_t failure) {
    SV_TOKEN word = take();
    if (word.code != code) fail(failure, word);
    return word;
}

SV_TOKEN SqlParser::expect_name(NameKind kind) {
    SV_TOKEN word = take();
    if (word.code == SQLW_NAME || word.cls == SQLC_NAMELIKE) return word;
    if (sql_is_reserved(word)) fail(kReserved, word);
    fail(kind == TABLE_NAME ? kExpTblName : kind == INDEX_NAME ? kExpIdxName : kExpColName, word);
}

SV_TOKEN SqlParser::expect_value() {
    std::string sign;
    if (peek().code == SQLW_PLUS || peek().code == SQLW_MINUS) sign = take().text;
    SV_TOKEN word = take();
    switch (word.code) {
    case SQLW_PARAM:
    case SQLW_STRING:
    case SQLW_NULL: return word;
    case SQLW_NUMBER:
        // The digits are checked before the sign is joined on, since the sign itself would fail
        // the test. A minus and 5 come back as one word with the text -5.
        if (word.text.find_first_not_of("0123456789.") != std::string::npos)
            fail(kInvNumber, word);
        word.text = sign + word.text;
        return word;
    default: fail(word.cls == SQLC_UNSUPPORTED ? SQLERR_UNSUPP : kExpParam, word);
    }
}

int32_t SqlParser::expect_unsigned() {
    const SV_TOKEN word = take();
    // At most nine digits keep the value at 999999999 or less, which fits int32_t, so stoi cannot
    // run out of range.
    if (word.code != SQLW_NUMBER || word.text.find_first_not_of("0123456789") != std::string::npos ||
        word.text.size() > 9)
        fail(kExpNumber, word);
    return std::stoi(word.text);
}

void SqlParser::expect_end() {
    if (!at_end()) fail(kGarbage, take());
}

// Only the first dot splits: t.name gives name, and the qualifier is dropped without being
// compared with the statement's table. The cut to SQL_COLUMN_NAME_MAX comes after the split, so a
// long qualifier takes nothing from the column name.
std::string sql_column_name(const std::string& word) {
    const size_t dot = word.find('.');
    const std::string column = dot == std::string::npos ? word : word.substr(dot + 1);
    return column.substr(0, SQL_COLUMN_NAME_MAX);
}

SV_STATEMENT* db4_parse(char* text) {
    if (!text) {
        report(SQLERR_INVARGS, nullptr);
        return nullptr;
    }
    try {
        // Owned here until the grammar has succeeded; when a throw leaves the try block, the
        // half-filled statement is freed. After release the caller owns it and hands it back to
        // sv_statement_free.
        auto statement = std::make_unique<SV_STATEMENT>();
        SqlParser parser(text);
        parse_statement(parser, *statement);
        return statement.release();
    } catch (const SqlParseError& error) {
        report(error.code, &error.word);
    } catch (const NothingToParse&) {
    } catch (const std::bad_alloc&) {
        report(SQLERR_MEMORY, nullptr);
    }
    return nullptr;
}

void sv_statement_free(SV_STATEMENT* statement) { delete statement; }
