#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sql/sql_error_codes.h"
#include "statement/sql_statement.h"
#include "statement/sql_words.h"

namespace {

struct Parsed {
    SV_STATEMENT* statement = nullptr;
    explicit Parsed(std::string text) : text_(std::move(text)) {
        sv_clear_error();
        statement = db4_parse(text_.data());
    }
    ~Parsed() { sv_statement_free(statement); }
    SV_STATEMENT* operator->() const { return statement; }
    std::string text_;
};

std::vector<std::string> words_of(std::string text) {
    SqlWords words(text.data());
    std::vector<std::string> out;
    for (SV_TOKEN word = words.take(); word.code != SQLW_END; word = words.take())
        out.push_back(word.text);
    return out;
}

// The postfix condition as readable items: "A >= 1", "AND".
std::vector<std::string> postfix(const SV_STATEMENT& statement) {
    std::vector<std::string> items;
    for (const SV_CONDITION_ITEM& item : statement.condition) {
        switch (item.code) {
        case SQLW_NOT: items.push_back("NOT"); break;
        case SQLW_AND: items.push_back("AND"); break;
        case SQLW_OR: items.push_back("OR"); break;
        case SQLW_IS: items.push_back(item.column.text + " IS NULL"); break;
        case SQLW_IS_NOT_NULL: items.push_back(item.column.text + " IS NOT NULL"); break;
        default: {
            static const char* const kRelations[] = {"<", "<=", "<>", "=", ">", ">="};
            items.push_back(item.column.text + " " + kRelations[item.code - SQLW_LT] + " " +
                            item.value.text);
        }
        }
    }
    return items;
}

}  // namespace

TEST(SqlWords, DoubledQuoteIsNoEscapeAndLettersOutsideLiteralsAreUpperCased) {
    EXPECT_EQ(words_of("select a,b from t where x = 'it''s'"),
              (std::vector<std::string>{"SELECT", "A", ",", "B", "FROM", "T", "WHERE", "X", "=",
                                        "'it'", "'s'"}));
    // Both quote kinds become ', the other kind stays inside; < and > join a following
    // < > =, and a tab is part of a word.
    EXPECT_EQ(words_of("x<=\"a'b\" y<>z a>>b c\td (p)*?"),
              (std::vector<std::string>{"X", "<=", "'a'b'", "Y", "<>", "Z", "A", ">>", "B",
                                        "C\tD", "(", "P", ")", "*", "?"}));
}

TEST(SqlWords, EveryWordOfTheTableIsFoundAndClassified) {
    const struct {
        const char* text;
        int16_t code, cls;
    } cases[] = {
        {"(", 32, 815},      {"?", 190, 801},     {"ALL", 403, 816},     {"ASCENDING", 93, 810},
        {"CHARACTER", 383, 804}, {"DELETE", 263, 805}, {"FOR", 20, 814}, {"IS", 176, 806},
        {"NULL", 193, 802},  {"ON", 102, 809},    {"SET", 80, 811},      {"INTO", 61, 812},
        {"WHERE", 40, 813},  {"FROM", 150, 807},  {"TABLE", 140, 808},   {"VIEW", 423, 816},
        {"12.5", 192, 802},  {".5", 192, 802},    {"'x'", 191, 802},     {"ABC", 500, 800},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        SqlWords words(text.data());
        const SV_TOKEN word = words.take();
        EXPECT_EQ(word.code, c.code) << c.text;
        EXPECT_EQ(word.cls, c.cls) << c.text;
    }
    EXPECT_EQ(sql_word_code("select"), 0);  // the table is searched case-sensitively
}

TEST(SqlWords, LongWordKeepsItsFirst256Letters) {
    std::string text = std::string(300, 'a') + " B";
    SqlWords words(text.data());
    EXPECT_EQ(words.take().text, std::string(256, 'A'));
    EXPECT_EQ(words.take().text, "B");
}

TEST(SqlParse, ConditionsBecomePostfixLists) {
    const struct {
        const char* text;
        std::vector<std::string> items;
    } cases[] = {
        {"DELETE FROM T WHERE A BETWEEN 1 AND 5", {"A >= 1", "A <= 5", "AND"}},
        {"DELETE FROM T WHERE NOT A = 1 OR B = 2 AND C = 3",
         {"A = 1", "NOT", "B = 2", "C = 3", "AND", "OR"}},
        {"DELETE FROM T WHERE ((A = 1))", {"A = 1"}},
        {"DELETE FROM T WHERE (A = 1 OR B = 2) AND C IS NOT NULL",
         {"A = 1", "B = 2", "OR", "C IS NOT NULL", "AND"}},
        {"DELETE FROM T WHERE A IS NULL AND B <> -2.5", {"A IS NULL", "B <> -2.5", "AND"}},
        {"DELETE FROM T WHERE T.A < 'x'", {"A < 'x'"}},
    };
    for (const auto& c : cases) {
        Parsed parsed(c.text);
        ASSERT_NE(parsed.statement, nullptr) << c.text << ": " << sv_message();
        EXPECT_EQ(postfix(*parsed.statement), c.items) << c.text;
    }
}

TEST(SqlParse, RefusalsCarryTheirCodeAndTheFailingWord) {
    const struct {
        const char* text;
        int32_t code;
        const char* message;
    } cases[] = {
        {"select a,b from t where x = 'it''s'", -1528, "Expecting ORDER found : 's'."},
        {"DELETE FROM T WHERE (A = 1)(B = 2)", -1523, "Expecting AND or OR found : (."},
        {"DELETE FROM T WHERE A = 1 B = 2", -1523, "Expecting AND or OR found : B."},
        {"CREATE TABLE T (B INT, A CHAR)", -1505, "Expecting left parenthesis found : )."},
        {"SELECT COUNT FROM T", -1530, "Invalid use of reserved word COUNT."},
        {"SELECT * FROM (", -1525, "Expecting table name found : (."},
        {"UPDATE T SET A = 1 B = 2", -1513, "Expecting reserved word WHERE found : B."},
        {"SELEC * FROM T", -1500, "Invalid SQL syntax at word SELEC."},
        {"UNION ALL", -1501, "Unsupported SQL feature UNION."},
        {"DELETE FROM T WHERE", -1529, "Expecting search condition for WHERE clause."},
        {"DELETE FROM T WHERE (A = 1", -1503, "Expecting right parenthesis found : end of line."},
        {"DELETE FROM T WHERE A = 1 AND", -1524, "Expecting column name found : end of line."},
        {"DELETE FROM T WHERE A = 1 AND OR B = 1", -1500, "Invalid SQL syntax at word OR."},
        {"DELETE FROM T WHERE NOT NOT A = 1", -1500, "Invalid SQL syntax at word NOT."},
        {"DELETE FROM T WHERE () ", -1500, "Invalid SQL syntax at word )."},
        {"DELETE FROM T WHERE A = 1)", -1523, "Expecting AND or OR found : )."},
        {"DELETE FROM T WHERE A LIKE 1", -1522, "Expecting relation operator found : LIKE."},
        {"DELETE FROM T WHERE A", -1522, "Expecting relation operator found : end of line."},
        {"DELETE FROM T WHERE A = 1 ORDER BY A", -1502, "Expecting end of line found : ORDER."},
        {"DELETE FROM T WHERE A = 1 + 2", -1501, "Unsupported SQL feature +."},
        {"DELETE FROM T WHERE A = 1E5", -1527, "Invalid NUMERIC constant : 1E5."},
        {"DELETE FROM T WHERE A = B", -1510, "Expecting ? | literal | NULL found : B."},
        {"DELETE FROM T WHERE A BETWEEN 1 OR 2", -1511, "Expecting reserved word AND found : OR."},
        {"DELETE FROM T WHERE A IS 1", -1512, "Expecting reserved word NULL found : 1."},
        {"DELETE T", -1514, "Expecting reserved word FROM found : T."},
        {"DELETE FROM T X", -1513, "Expecting reserved word WHERE found : X."},
        {"SELECT A B FROM T", -1514, "Expecting reserved word FROM found : B."},
        {"SELECT A FROM T ORDER A", -1515, "Expecting reserved word BY found : A."},
        {"SELECT A FROM T ORDER BY A DESC B", -1506, "Expecting comma found : B."},
        {"SELECT ? FROM T", -1524, "Expecting column name found : ?."},
        {"INSERT T VALUES (1)", -1519, "Expecting reserved word INTO found : T."},
        {"INSERT INTO T (A, B VALUES (1)", -1503, "Expecting right parenthesis found : VALUES."},
        {"INSERT INTO T (A) (1)", -1521, "Expecting reserved word VALUES found : (."},
        {"INSERT INTO T VALUES 1", -1505, "Expecting left parenthesis found : 1."},
        {"INSERT INTO T (A) VALUES (1, 2)", -1503, "Expecting right parenthesis found : ,."},
        {"INSERT INTO T VALUES (?, 1)", -1500, "Invalid SQL syntax at word 1."},
        {"INSERT INTO T VALUES (1) X", -1502, "Expecting end of line found : X."},
        {"UPDATE T A = 1", -1516, "Expecting reserved word SET found : A."},
        {"UPDATE T SET A 1", -1517, "Expecting equal sign found : 1."},
        {"CREATE VIEW V", -1500, "Invalid SQL syntax at word VIEW."},
        {"CREATE UNIQUE I ON T (A)", -1518, "Expecting reserved word INDEX found : I."},
        {"CREATE INDEX ( ON T (A)", -1526, "Expecting index name found : (."},
        {"CREATE INDEX I T (A)", -1504, "Expecting reserved word ON found : T."},
        {"CREATE TABLE T (A BLOB)", -1508, "Expecting SQL data type found : BLOB."},
        {"CREATE TABLE T (A CHAR(X))", -1509, "Expecting NUMERIC literal found : X."},
        {"CREATE TABLE T (A CHAR(1.5))", -1524, "Expecting column name found : )."},
        {"CREATE TABLE T (A INT B INT)", -1503, "Expecting right parenthesis found : B."},
        {"CREATE TABLE T (A INT) X", -1502, "Expecting end of line found : X."},
        {"DROP VIEW V", -1500, "Invalid SQL syntax at word VIEW."},
        {"DROP TABLE T X", -1502, "Expecting end of line found : X."},
        {"", -1500, "Invalid SQL syntax at word end of line."},
    };
    for (const auto& c : cases) {
        Parsed parsed(c.text);
        EXPECT_EQ(parsed.statement, nullptr) << c.text;
        EXPECT_EQ(sv_last_error(), c.code) << c.text;
        EXPECT_STREQ(sv_message(), c.message) << c.text;
    }
}

TEST(SqlParse, CreateOrDropWithNothingAfterItGivesNoStatementAndNoCode) {
    for (const char* text : {"CREATE", "DROP "}) {
        Parsed parsed(text);
        EXPECT_EQ(parsed.statement, nullptr);
        EXPECT_EQ(sv_last_error(), 0);
    }
}

TEST(SqlParse, SemicolonEndsTheText) {
    for (const char* text : {"DELETE FROM T;", "DELETE FROM T ; WHERE A = 1", "DELETE FROM T"}) {
        Parsed parsed(text);
        ASSERT_NE(parsed.statement, nullptr) << text;
        EXPECT_EQ(parsed->kind, SQLK_DELETE);
        EXPECT_EQ(parsed->table, "T");
        EXPECT_TRUE(parsed->condition.empty());
    }
}

TEST(SqlParse, CreateTableColumnsTakeTheirTypesAndWidths) {
    Parsed parsed("CREATE TABLE T (A CHAR, B INT, C CHAR(12), D DECIMAL(8,2), E NUMERIC(5), F DATE)");
    ASSERT_NE(parsed.statement, nullptr) << sv_message();
    EXPECT_EQ(parsed->kind, SQLK_CREATE_TABLE);
    const struct {
        const char* name;
        int16_t type;
        int32_t width, scale;
    } expected[] = {{"A", SQLW_CHAR, 0, 0},    {"B", SQLW_INT, 0, 0},     {"C", SQLW_CHAR, 12, 0},
                    {"D", SQLW_DECIMAL, 8, 2}, {"E", SQLW_DECIMAL, 5, 0}, {"F", SQLW_DATE, 0, 0}};
    ASSERT_EQ(parsed->descriptors.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(parsed->descriptors[i].name, expected[i].name);
        EXPECT_EQ(parsed->descriptors[i].sql_type, expected[i].type);
        EXPECT_EQ(parsed->descriptors[i].width, expected[i].width);
        EXPECT_EQ(parsed->descriptors[i].scale, expected[i].scale);
    }
}

TEST(SqlParse, StatementsKeepTheirListsValuesAndParameters) {
    {
        Parsed parsed("SELECT A, T.B FROM ORDERS WHERE C = ? AND D > ? ORDER BY A DESC, B");
        ASSERT_NE(parsed.statement, nullptr) << sv_message();
        ASSERT_EQ(parsed->select_list.size(), 2u);
        EXPECT_EQ(parsed->select_list[1].name, "B");
        ASSERT_EQ(parsed->descriptors.size(), 2u);
        EXPECT_EQ(parsed->descriptors[0].name, "C");
        EXPECT_EQ(parsed->descriptors[1].name, "D");
        EXPECT_EQ(parsed->condition_params, 2);
        EXPECT_EQ(parsed->condition[1].value.position, 1);
        ASSERT_EQ(parsed->order.size(), 3u);
        EXPECT_EQ(parsed->order[1].code, SQLW_DESC);
    }
    {
        Parsed parsed("UPDATE T SET A = ?, B = 'x' WHERE C = ?");
        ASSERT_NE(parsed.statement, nullptr) << sv_message();
        EXPECT_EQ(parsed->set_count, 1);
        ASSERT_EQ(parsed->descriptors.size(), 2u);
        EXPECT_EQ(parsed->descriptors[1].name, "C");
        ASSERT_EQ(parsed->values.size(), 1u);
        EXPECT_EQ(parsed->values[0].column, "B");
        EXPECT_EQ(parsed->values[0].value.text, "'x'");
    }
    {
        // Without a column list the values go by position; a short list leaves columns out.
        Parsed parsed("INSERT INTO T VALUES (1, 'a', ?)");
        ASSERT_NE(parsed.statement, nullptr) << sv_message();
        ASSERT_EQ(parsed->values.size(), 2u);
        EXPECT_EQ(parsed->values[1].value.position, 1);
        ASSERT_EQ(parsed->descriptors.size(), 1u);
        EXPECT_EQ(parsed->descriptors[0].position, 2);
        Parsed listed("INSERT INTO T (A, B, C) VALUES (-1)");
        ASSERT_NE(listed.statement, nullptr) << sv_message();
        ASSERT_EQ(listed->values.size(), 1u);
        EXPECT_EQ(listed->values[0].column, "A");
        EXPECT_EQ(listed->values[0].value.text, "-1");
    }
    {
        Parsed parsed("CREATE UNIQUE INDEX BYNAME ON T (A, B)");
        ASSERT_NE(parsed.statement, nullptr) << sv_message();
        EXPECT_EQ(parsed->kind, SQLK_CREATE_UNIQUE_INDEX);
        EXPECT_EQ(parsed->values[0].value.text, "BYNAME");
        EXPECT_EQ(parsed->descriptors.size(), 2u);
        Parsed drop("DROP INDEX BYNAME");
        ASSERT_NE(drop.statement, nullptr) << sv_message();
        EXPECT_EQ(drop->kind, SQLK_DROP_INDEX);
    }
}

TEST(SqlParse, TextIsChangedInPlace) {
    std::string text = "DELETE FROM T WHERE A = \"x\" ;rest";
    SV_STATEMENT* statement = db4_parse(text.data());
    ASSERT_NE(statement, nullptr);
    sv_statement_free(statement);
    EXPECT_STREQ(text.c_str(), "DELETE FROM T WHERE A = 'x' ");
}
