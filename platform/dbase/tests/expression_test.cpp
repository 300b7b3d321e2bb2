// The expression language on hand-built record buffers: index keys, filters, widths and errors.
#include "dbase/error_codes.h"
#include "expression.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

// Counts heap allocations while `counting` is set, to show that evaluation allocates nothing.
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

}  // namespace

// The replacements pair malloc with free, which is sound; the compiler cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // The flag keeps allocations of the test framework and of compiling out of the count. The
    // standard array form of new calls this one, so arrays are counted too.
    if (counting) ++allocations;
    // malloc may answer null for a size of 0, which would look like memory running out; asking for
    // one byte avoids that.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
// The compiler may call this form when it knows the size, so it has to free malloc's memory just
// as the plain form does.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using dbase::expr::Column;
using dbase::expr::Expression;
using dbase::expr::Type;

// A record buffer of a small table, byte 0 being the deleted flag.
class Record {
public:
    // The order of the add calls fixes the layout: DOMAIN starts at byte 1, GROUP at 9, NAME at
    // 15, X at 25, PRICE at 30, BIRTH at 38, STAMP at 46 and FLAG at 63, for a record of 64 bytes.
    // The columns must exist before set can fill them.
    Record() {
        add("DOMAIN", 'C', 8);
        add("GROUP", 'C', 6);
        add("NAME", 'C', 10);
        add("X", 'N', 5, 0);
        add("PRICE", 'N', 8, 2);
        add("BIRTH", 'D', 8);
        add("STAMP", 'D', 17);
        add("FLAG", 'L', 1);
        set("DOMAIN", "SHARED");
        set("GROUP", "GRP1");
        set("NAME", "Motor");
        set("X", "42");
        set("PRICE", "12.50");
        set("BIRTH", "20000101");
        set("STAMP", "20240229123456789");
        set("FLAG", "T");
    }

    // Character columns are blank padded on the right, numbers aligned right, as files hold them.
    void set(const std::string& name, const std::string& value) {
        // Names must match exactly here, case included; an unknown name changes nothing.
        for (const Column& c : columns) {
            if (c.name != name) continue;
            std::string field(static_cast<std::size_t>(c.length), ' ');
            // A longer value is cut to the column's width, so the neighbouring columns keep their
            // bytes. An empty value leaves the column blank.
            const std::size_t n = std::min(value.size(), field.size());
            // For X, 5 wide, the value 42 goes in at position 3 and gives three blanks and then
            // 42.
            if (c.type == 'N') field.replace(field.size() - n, n, value, 0, n);
            else field.replace(0, n, value, 0, n);
            buffer.replace(static_cast<std::size_t>(c.offset), field.size(), field);
        }
    }

    std::vector<Column> columns;
    // Starts with the blank deleted flag of a live record; add appends the columns after it.
    std::string buffer = " ";

private:
    void add(const char* name, char type, int length, int decimals = 0) {
        // The offset is the buffer's size before the column's blanks are appended, so this line
        // has to come first.
        columns.push_back({name, type, length, decimals, static_cast<int>(buffer.size())});
        buffer.append(static_cast<std::size_t>(length), ' ');
    }
};

// The answer may be null, since a failed expectation does not end the test; callers check it
// before use. The error starts at 1 so that r4success can only come from compile itself.
std::unique_ptr<Expression> compile(const std::string& source, const Record& record) {
    int error = 1;
    auto expression = Expression::compile(source, record.columns, error);
    EXPECT_TRUE(expression) << source << " failed with " << error;
    if (expression) {
        EXPECT_EQ(error, dbase::r4success);
    }
    return expression;
}

// The key text, checking that exactly length() bytes are written.
std::string key_text(const Expression& expression, const Record& record) {
    // The four extra marks catch a write just past the key. A byte within the key that was never
    // written would show as a mark too and fail the caller's comparison.
    std::string out(static_cast<std::size_t>(expression.length()) + 4, '#');
    expression.eval_text(record.buffer.data(), out.data());
    EXPECT_EQ(out.substr(out.size() - 4), "####") << "wrote past the key length";
    return out.substr(0, out.size() - 4);
}

// The key carries its trailing blanks, because the test also takes the expected length from it.
struct KeyCase {
    const char* source;
    const char* key;
};

// The width of a key is fixed by the expression, not by the record. TRIM(NAME)+GROUP has 10+6=16
// characters, so the blanks taken from Motor turn up at the end. IIF takes the wider of its two
// texts, which pads N to three characters. SUBSTR(NAME,9,5) has just two characters left to take
// and is 2 wide.
TEST(ExpressionKeys, CharacterKeysHaveTheWidthsAndTextsOfDbase) {
    const KeyCase cases[] = {
        {"DOMAIN+GROUP+NAME", "SHARED  GRP1  Motor     "},
        {"UPPER(NAME)", "MOTOR     "},
        {"upper(domain)+Group", "SHARED  GRP1  "},
        {"STR(X,5,0)", "   42"},
        {"STR(X)", "        42"},
        {"GROUP+STR(PRICE,8,2)", "GRP1     12.50"},
        {"DTOS(BIRTH)", "20000101"},
        {"DTOS(STAMP)", "20240229"},
        {"TRIM(NAME)+GROUP", "MotorGRP1       "},
        {"RTRIM(DOMAIN)+'/'", "SHARED/  "},
        {"LTRIM(STR(X,5,0))+'|'", "42|   "},
        {"SUBSTR(NAME,2,3)", "oto"},
        {"SUBSTR(NAME,3)", "tor     "},
        {"SUBSTR(NAME,9,5)", "  "},
        {"IIF(FLAG,'1','0')", "1"},
        {"IIF(.NOT. FLAG,'YES','N')", "N  "},
        {"\"it's\"+'\"q\"'", "it's\"q\""},
        {"''", ""},
    };
    Record record;
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.source);
        auto expression = compile(c.source, record);
        if (!expression) continue;
        EXPECT_EQ(expression->type(), Type::Character);
        EXPECT_EQ(expression->length(), static_cast<int>(std::string(c.key).size()));
        EXPECT_EQ(key_text(*expression, record), c.key);
    }
}

// One compiled expression serves changing records, and its key stays 16 wide: a NAME of 10
// characters leaves nothing to trim, while a blank NAME lets GROUP move to the front.
TEST(ExpressionKeys, KeysFollowTheRecordEvenWhenTextsShrink) {
    Record record;
    auto expression = compile("TRIM(NAME)+GROUP", record);
    ASSERT_TRUE(expression);
    record.set("NAME", "Pump-Long1");
    EXPECT_EQ(key_text(*expression, record), "Pump-Long1GRP1  ");
    record.set("NAME", "");
    record.set("GROUP", "G");
    EXPECT_EQ(key_text(*expression, record), "G               ");
}

TEST(ExpressionKeys, SubstringWithComputedPositionsKeepsTheTextWidth) {
    Record record;
    // The start is 42-40=2 and the count 2, which picks "ot" from Motor. Both depend on
    // evaluation, so the key keeps NAME's full width of 10. The negative number is added because
    // the language has no binary minus.
    auto expression = compile("SUBSTR(NAME,X+(-40),VAL('2'))", record);
    ASSERT_TRUE(expression);
    EXPECT_EQ(expression->length(), 10);
    EXPECT_EQ(key_text(*expression, record), "ot        ");
}

TEST(ExpressionKeys, NumericAndDateKeysAnswerValues) {
    Record record;
    auto number = compile("X", record);
    auto sum = compile("PRICE+X", record);
    auto date = compile("BIRTH", record);
    auto stamp = compile("STAMP", record);
    ASSERT_TRUE(number && sum && date && stamp);
    EXPECT_EQ(number->type(), Type::Numeric);
    EXPECT_EQ(number->eval_number(record.buffer.data()), 42);
    EXPECT_EQ(sum->eval_number(record.buffer.data()), 54.5);
    EXPECT_EQ(date->type(), Type::Date);
    EXPECT_EQ(date->length(), 8);
    EXPECT_EQ(date->eval_number(record.buffer.data()), 2451545);  // Julian day of 1 January 2000
    EXPECT_EQ(key_text(*date, record), "20000101");
    // 2024 begins 8766 days after 1 January 2000, as 24 years with 6 leap days; 31 days of January
    // and 28 of February make it 8825. The time of day in STAMP does not count.
    EXPECT_EQ(stamp->eval_number(record.buffer.data()), 2451545 + 8825);  // 29 February 2024

    // A blank date, 29 February in a year without one, letters among the digits and a month 13 all
    // answer 0 instead of an error.
    for (const char* blank_or_invalid : {"", "20230229", "2024AB01", "20241301"}) {
        record.set("BIRTH", blank_or_invalid);
        EXPECT_EQ(date->eval_number(record.buffer.data()), 0) << blank_or_invalid;
    }
    record.set("X", "");
    EXPECT_EQ(number->eval_number(record.buffer.data()), 0);
    // The column is declared without decimals, yet the point in the stored text is honoured.
    record.set("X", "-7.5");
    EXPECT_EQ(number->eval_number(record.buffer.data()), -7.5);
}

struct StrCase {
    const char* source;
    const char* text;
};

// Halves round away from zero, so -2.5 gives -3. When the width is short, decimals go first:
// 3.14159 in 4 characters becomes 3.14, and 1234.5 in 4 becomes 1235. A whole part that still does
// not fit is shown as stars. A value that rounds to zero loses its minus sign.
TEST(ExpressionKeys, StrRoundsHalfUpAndGivesUpDecimalsBeforeDigits) {
    const StrCase cases[] = {
        {"STR(10.765,5,2)", "10.77"},  {"STR(10.765,5,1)", " 10.8"}, {"STR(2.5,1,0)", "3"},
        {"STR(-2.5,4,0)", "  -3"},     {"STR(-0.4,3,0)", "  0"},     {"STR(3.14159,4,3)", "3.14"},
        {"STR(99.96,5,1)", "100.0"},   {"STR(1234.5,4,1)", "1235"},  {"STR(123456,5)", "*****"},
        {"STR(0.001,5,2)", " 0.00"},   {"STR(-12,3)", "-12"},        {"STR(-123,3)", "***"},
        {"STR(.5,3,1)", "0.5"},
    };
    Record record;
    for (const StrCase& c : cases) {
        auto expression = compile(c.source, record);
        if (expression) {
            EXPECT_EQ(key_text(*expression, record), c.text) << c.source;
        }
    }
}

struct FilterCase {
    const char* source;
    bool expected;
};

// A single = compares no further than the right text, so DOMAIN="SHA" holds while "SHA"=DOMAIN
// does not, and an empty right side matches any text. The operators <> and > follow the same rule:
// NAME>"Mot" is false because the two count as equal. With == the shorter side is taken as blank
// padded, so DOMAIN=="SHA" fails but ''==' ' holds.
TEST(ExpressionFilters, TextComparisonsFollowDbase) {
    const FilterCase cases[] = {
        {"DOMAIN=\"SHARED\"", true},   {"DOMAIN=\"SHA\"", true},     {"DOMAIN=\"SHAREDX\"", false},
        {"DOMAIN=''", true},           {"DOMAIN=\"shared\"", false},  {"\"SHA\"=DOMAIN", false},
        {"DOMAIN==\"SHARED\"", true},  {"DOMAIN==\"SHA\"", false},    {"'SHARED'==DOMAIN", true},
        {"DOMAIN<>\"SHA\"", false},    {"DOMAIN#\"USER\"", true},     {"NAME>\"Mot\"", false},
        {"NAME>=\"Mot\"", true},       {"NAME<\"N\"", true},          {"NAME<=\"Motor\"", true},
        {"NAME>\"M\"+\"a\"", true},      {"UPPER(NAME)=\"MOTOR\"", true}, {"NAME=\"Motor     x\"", false},
        {"TRIM(NAME)==\"Motor\"", true}, {"DTOS(BIRTH)>=\"2000\"", true}, {"SUBSTR(GROUP,5)=''", true},
        {"''=''", true},               {"''==' '", true},
    };
    Record record;
    for (const FilterCase& c : cases) {
        auto expression = compile(c.source, record);
        if (!expression) continue;
        EXPECT_EQ(expression->type(), Type::Logical) << c.source;
        EXPECT_EQ(expression->eval_logical(record.buffer.data()), c.expected) << c.source;
    }
}

// In X=42.AND.PRICE the point after 42 belongs to the operator, while the one that ends X>41.
// belongs to the number. .NOT. takes in the whole comparison after it. VAL skips leading blanks,
// reads as far as the number goes and answers 0 where there is none.
TEST(ExpressionFilters, NumbersDatesLogicalsAndPrecedence) {
    const FilterCase cases[] = {
        {"X>41", true},
        {"X>=42 .AND. X<=42", true},
        {"X<42", false},
        {"X#42", false},
        {"PRICE=12.5", true},
        {"X+1=43", true},
        {"X>-1", true},
        {"-X<0", true},
        {"VAL('  -12.5kg')=-12.5", true},
        {"VAL('kg')=0", true},
        {"BIRTH<STAMP", true},
        {"FLAG", true},
        {".NOT. FLAG", false},
        {"DOMAIN=\"USER\" .OR. X=42 .AND. FLAG", true},
        {"(DOMAIN=\"USER\" .OR. X=42) .AND. .NOT. FLAG", false},
        {".NOT. DOMAIN=\"USER\" .and. x>40", true},
        {"DOMAIN=\"SHARED\".AND.GROUP=\"GRP\".AND.NAME=\"Mo\"", true},
        {"X=42.AND.PRICE=12.50.AND.X>41.", true},
        {"IIF(FLAG, X, PRICE)=42", true},
        {"IIF(X>50, BIRTH, STAMP)=STAMP", true},
        {"DELETED()", false},
        {".NOT. DELETED() .AND. DOMAIN=\"SHARED\"", true},
    };
    Record record;
    for (const FilterCase& c : cases) {
        auto expression = compile(c.source, record);
        if (expression) {
            EXPECT_EQ(expression->eval_logical(record.buffer.data()), c.expected) << c.source;
        }
    }
}

TEST(ExpressionFilters, DeletedAndLogicalColumnsReadTheRecordFlags) {
    Record record;
    auto deleted = compile("DELETED()", record);
    auto flag = compile("FLAG", record);
    ASSERT_TRUE(deleted && flag);
    // The deleted flag is not a column, so set cannot reach it and the byte is written directly.
    record.buffer[0] = '*';
    EXPECT_TRUE(deleted->eval_logical(record.buffer.data()));
    for (const char* value : {"T", "t", "Y", "y"}) {
        record.set("FLAG", value);
        EXPECT_TRUE(flag->eval_logical(record.buffer.data())) << value;
    }
    // Whatever is not a T or Y in either case counts as false, the question mark and the blank
    // included.
    for (const char* value : {"F", "N", "?", ""}) {
        record.set("FLAG", value);
        EXPECT_FALSE(flag->eval_logical(record.buffer.data())) << value;
    }
}

// The source is a std::string because the overflow cases are built at run time.
struct ErrorCase {
    std::string source;
    int code;
};

TEST(ExpressionErrors, BadExpressionsFailWithTheirCodes) {
    using namespace dbase;
    // X=1=1 fails because the first comparison gives a logical, which cannot be compared with a
    // number. DELETED without parentheses is looked up as a column. The width of STR must be a
    // constant, and 0 and 256 are out of range, as are 6 decimals in a width of 5. The last three
    // cases exceed limits on nesting, source length and the length of a constant.
    const ErrorCase cases[] = {
        {"", e4complete},
        {"   ", e4complete},
        {"DOMAIN+", e4complete},
        {"X>41 .AND.", e4complete},
        {"(DOMAIN", e4right_missing},
        {"SUBSTR(NAME,1", e4right_missing},
        {"SUBSTR(NAME 1)", e4comma_expected},
        {"UPPER()", e4num_parms},
        {"SUBSTR(NAME)", e4num_parms},
        {"DELETED(X)", e4num_parms},
        {"IIF(FLAG,1)", e4num_parms},
        {"DOMAIN+X", e4type_sub},
        {"X=DOMAIN", e4type_sub},
        {"BIRTH=\"20000101\"", e4type_sub},
        {"UPPER(X)", e4type_sub},
        {"DTOS(NAME)", e4type_sub},
        {"FLAG=FLAG", e4type_sub},
        {".NOT. X", e4type_sub},
        {"X .AND. FLAG", e4type_sub},
        {"-NAME", e4type_sub},
        {"IIF(FLAG,'a',1)", e4type_sub},
        {"IIF(X,'a','b')", e4type_sub},
        {"X=1=1", e4type_sub},
        {"NOSUCH", e4unrec_value},
        {"DELETED", e4unrec_value},
        {"@", e4unrec_value},
        {".T.", e4unrec_value},
        {"FOO(X)", e4unrec_function},
        {"DOMAIN='abc", e4unterminated},
        {"DOMAIN=\"abc'", e4unterminated},
        {"X*2", e4unrec_operator},
        {"X-1", e4unrec_operator},
        {"DOMAIN $ NAME", e4unrec_operator},
        {"FLAG .XOR. FLAG", e4unrec_operator},
        {"DOMAIN DOMAIN", e4unrec_operator},
        {"(X>1 X)", e4unrec_operator},
        {"X)", e4unrec_operator},
        {"STR(X,X)", e4unrec_value},
        {"STR(X,0)", e4unrec_value},
        {"STR(X,256)", e4unrec_value},
        {"STR(X,5,6)", e4unrec_value},
        {std::string(100, '(') + "X" + std::string(100, ')'), e4overflow},
        {std::string(5000, ' ') + "X", e4overflow},
        {"'" + std::string(4097, 'a') + "'", e4overflow},
    };
    Record record;
    for (const ErrorCase& c : cases) {
        // Reset for each case, so that a code left by the case before cannot pass for this one.
        int error = 0;
        EXPECT_EQ(Expression::compile(c.source, record.columns, error), nullptr) << c.source;
        EXPECT_EQ(error, c.code) << c.source;
    }
}

TEST(ExpressionErrors, TextsTooWideForTheWorkAreaAreRefused) {
    Record record;
    std::string source = "NAME";
    // The source is 2054 characters long, but the key would be 411 times the 10 characters of
    // NAME.
    for (int i = 0; i < 410; ++i) source += "+NAME";  // 4110 characters of key
    int error = 0;
    EXPECT_EQ(Expression::compile(source, record.columns, error), nullptr);
    EXPECT_EQ(error, dbase::e4overflow);
}

// The filter must come out true each time, so its parts are really evaluated: "SHA" matches the
// start of DOMAIN, characters 2 and 3 of NAME are "ot", and 43 is more than 12.50.
TEST(ExpressionEvaluation, EvaluatingAllocatesNothing) {
    Record record;
    auto key = compile("UPPER(TRIM(NAME))+STR(PRICE,8,2)+DTOS(BIRTH)+IIF(FLAG,'1','0')", record);
    auto filter = compile("(DOMAIN=\"SHA\" .OR. VAL(GROUP)>1) .AND. .NOT. DELETED() .AND. "
                          "SUBSTR(NAME,2,2)==\"ot\" .AND. X+1>PRICE", record);
    ASSERT_TRUE(key && filter);
    char out[64];
    int passed = 0;
    // Counting starts after compiling, which may allocate, and stops before the expectations,
    // which may do so as well; just the evaluations lie between.
    counting = true;
    for (int i = 0; i < 100; ++i) {
        key->eval_text(record.buffer.data(), out);
        passed += filter->eval_logical(record.buffer.data()) ? 1 : 0;
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(passed, 100);
    // The key is 10+8+8+1=27 wide. The five blanks trimmed from NAME stand at its end, after the 1
    // that IIF gave.
    EXPECT_EQ(std::string(out, 27), "MOTOR   12.50200001011     ");
}

}  // namespace
