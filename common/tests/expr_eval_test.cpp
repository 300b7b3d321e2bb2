/*
 * Runs the expression engine through its C interface: compile a text, evaluate it, then read the
 * result by type. failure_of joins the first two steps and names the phase that failed, and
 * expect_result checks type and value afterwards. SymbolTable and the custom reader stand in for
 * the caller's side of the callbacks. A context is reused within a test, so the tables also show
 * that one text leaves nothing behind that disturbs the next.
 */
#include "expr_eval.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace {

using Expected = std::variant<int32_t, double, std::string>;

// Owns a context and releases it with expr_free. The symbol table and reader are passed as plain
// pointers, so tests declare them before the Ctx; destruction runs in reverse order and the
// context goes first.
struct Ctx {
    explicit Ctx(EXPR_SYMBOLS* symbols = nullptr, EXPR_READER* reader = nullptr)
        : ctx(expr_new(symbols, reader), expr_free) {}
    std::unique_ptr<EXPR_CTX, void (*)(EXPR_CTX*)> ctx;
    EXPR_CTX* get() { return ctx.get(); }
};

// The error key of compiling and running text, or "" when both succeed.
std::string failure_of(EXPR_CTX* ctx, const char* text) {
    // The prefix pins the phase as well as the key: "1/0" must compile and fail in the run, while
    // "1 +" must not get past compiling.
    if (expr_compile(ctx, text) != 0) return std::string("compile:") + expr_compile_error(ctx);
    if (expr_evaluate(ctx) != 0) return std::string("run:") + expr_run_error(ctx);
    return "";
}

// The alternative held by want fixes the expected type too, so 7/2 must give the long 3 and 7.0/2
// the double 3.5. A failed ASSERT leaves this helper but not the calling test, which goes on with
// its next row.
void expect_result(EXPR_CTX* ctx, const Expected& want, const std::string& text) {
    if (auto* l = std::get_if<int32_t>(&want)) {
        ASSERT_EQ(expr_value_type(ctx), EXPR_LONG) << text;
        int32_t got = 0;
        expr_value_long(ctx, &got);
        EXPECT_EQ(got, *l) << text;
    } else if (auto* d = std::get_if<double>(&want)) {
        ASSERT_EQ(expr_value_type(ctx), EXPR_DOUBLE) << text;
        double got = 0;
        expr_value_double(ctx, &got);
        // Powers, roots and angles in degrees may carry rounding errors, so doubles are compared
        // within a tolerance.
        EXPECT_NEAR(got, *d, 1e-6) << text;
    } else {
        ASSERT_EQ(expr_value_type(ctx), EXPR_STRING) << text;
        char buf[256];
        expr_value_text(ctx, buf, sizeof buf);
        EXPECT_EQ(buf, std::get<std::string>(want)) << text;
    }
}

// Wraps the text depth times: depth 2 gives "1+(1+(1))". The value is depth + 1, hence 41 for a
// depth of 40.
std::string nested_sum(int depth) {
    std::string text = "1";
    for (int i = 0; i < depth; ++i) text = "1+(" + text + ")";
    return text;
}

struct ValueCase {
    std::string text;
    Expected want;
};

TEST(ExprEvaluate, ComputesValuesWithPrecedenceAndPromotion) {
    // Several rows fix choices that differ from C or common usage. Powers group from the left, so
    // 2**3**2 is 8**2 = 64, and unary minus binds tighter than the power, so -2**2 is 4. Long sums
    // wrap at 32 bits, but a literal that is too large stops at INT32_MAX. SUBSTR moves a start
    // beyond the end to the last character and takes a negative length as the rest of the text.
    // POSSTR answers the length of the text when nothing is found, here 3.
    const ValueCase cases[] = {
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"10 - 2 - 3", 5},
        {"100 / 10 / 5", 2},
        {"7/2", 3},
        {"7.0/2", 3.5},
        {"7 % 3", 1},
        {"7 mod 3", 1},
        {"7.5 % 2", 1.5},
        {"2**3**2", 64.0},
        {"-2**2", 4.0},
        {"0x10 + 010", 24},
        {"1e2 + .5", 100.5},
        {"\"12\" + 1", 13},
        {"\"1.5\" + \"2\"", 3.5},
        {"\"0x10\" * 2", 32},
        {"\"2.5\" * 2.0", 5.0},
        {"-\"2.5\"", -2.5},
        {"1 < 2", 1},
        {"2 <= 1", 0},
        {"2 == 2.0", 1},
        {"2 = 3", 0},
        {"2 <> 3", 1},
        {"\"abc\" < \"abd\"", 1},
        {"3 > 2 = 1", 1},
        {"1 = 1 & 0", 0},
        {"1 | 0 & 0", 1},
        {"0 OR 2", 1},
        {"\"7x\" and 1", 1},
        {"!0", 1},
        {"NOT 5", 0},
        {"not 0.0", 1},
        {"1 + 2; anything", 3},
        {"\"a\\\"b\"", std::string("a\"b")},
        {"SUBSTR(\"abcdef\", 2, 3)", std::string("cde")},
        {"SUBSTR(\"abc\", -5, 99)", std::string("abc")},
        {"substr(\"abc\", 10, 1)", std::string("c")},
        {"SUBSTR(\"abc\", 1, -1)", std::string("bc")},
        {"SUBSTR(\"\", 0, 1)", std::string("")},
        {"POSSTR(\"abc\", \"z\")", 3},
        {"POSSTR(\"abc\", \"c\")", 2},
        {"LENSTR(12345)", 5},
        {"ADDSTR(\"a\", 1.5)", std::string("a1.5")},
        {"ADDSTR(1, ADDSTR(2, \"x\"))", std::string("12x")},
        {"SQR(16)", 4.0},
        {"SIN(90)", 1.0},
        {"COS(0) + TAN(45)", 2.0},
        {"2147483647 + 1", INT32_MIN},
        {"(-2147483647-1)/-1", INT32_MIN},
        {"(-2147483647-1)%-1", 0},
        {"(-2147483647-1) MOD -1", 0},
        {"-(-2147483647-1)", INT32_MIN},
        {"99999999999", INT32_MAX},
        {nested_sum(40), 41},
    };
    Ctx ctx;
    for (const auto& c : cases) {
        ASSERT_EQ(failure_of(ctx.get(), c.text.c_str()), "") << c.text;
        expect_result(ctx.get(), c.want, c.text);
    }
}

TEST(ExprEvaluate, ReportsEachCompileAndRunErrorKey) {
    // NO_END means a complete expression is followed by more text, which is why "1 != 2" ends
    // there: != is no operator here. An empty or blank text compiles and fails in the run with
    // NOEXPR. Without a symbol table a name gives NOSYMBOL; with a table that lacks the name the
    // key is VARIABLE.
    const std::pair<const char*, const char*> cases[] = {
        {"1 2", "compile:NO_END"},
        {"1 != 2", "compile:NO_END"},
        {"1 +", "compile:VALUE"},
        {"IF 1", "compile:VALUE"},
        {"wend", "compile:VALUE"},
        {"#", "compile:VALUE"},
        {"SQR 4", "compile:OPENPAREN"},
        {"(1", "compile:CLOSEPAREN"},
        {"LENSTR(1", "compile:CLOSEPAREN"},
        {"SUBSTR(\"abc\", 1)", "compile:COMMA"},
        {"X + 1", "compile:NOSYMBOL"},
        {"1/0", "run:DIVZERO"},
        {"1.5/0", "run:DIVZERO"},
        {"1 % 0", "run:MODZERO"},
        {"1.5 MOD 0.0", "run:MODZERO"},
        {"", "run:NOEXPR"},
        {"   ", "run:NOEXPR"},
    };
    Ctx ctx;
    for (const auto& [text, key] : cases) {
        EXPECT_EQ(failure_of(ctx.get(), text), key) << text;
        // A failed compile or run leaves no value that a caller could take for a result.
        EXPECT_EQ(expr_value_type(ctx.get()), EXPR_NONE) << text;
    }
}

TEST(ExprEvaluate, RefusesNestingThatWouldExhaustTheMachineStack) {
    Ctx ctx;
    // The depth limit has to lie between the two texts: 100000 open parentheses must end in an
    // error, while 200 nested sums must still compile and run.
    const std::string deep(100000, '(');
    EXPECT_EQ(failure_of(ctx.get(), deep.c_str()), "compile:NOMEMORY");
    EXPECT_EQ(failure_of(ctx.get(), nested_sum(200).c_str()), "");
}

TEST(ExprEvaluate, ResetAndFailedCompileLeaveNoCodeToRun) {
    Ctx ctx;
    ASSERT_EQ(failure_of(ctx.get(), "1+1"), "");
    expr_reset(ctx.get());
    int32_t kept = 0;
    EXPECT_EQ(expr_value_long(ctx.get(), &kept), 0);  // the result outlives the code
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(expr_evaluate(ctx.get()), -1);
    EXPECT_STREQ(expr_run_error(ctx.get()), "NOEXPR");
    // The good compile comes first so that there is code to lose. If the failed compile kept it,
    // the next evaluate would answer 2 instead of failing.
    ASSERT_EQ(expr_compile(ctx.get(), "1+1"), 0);
    ASSERT_EQ(expr_compile(ctx.get(), "1+"), -1);
    EXPECT_EQ(expr_evaluate(ctx.get()), -1);
    EXPECT_STREQ(expr_run_error(ctx.get()), "NOEXPR");
}

TEST(ExprValue, ConvertsTheResultByTheCallersType) {
    Ctx ctx;
    // The 99 shows that the failing call itself stores 0 and does not leave the variable as it
    // was.
    int32_t l = 99;
    double d = 99;
    char buf[8] = "x";
    EXPECT_EQ(expr_value_long(ctx.get(), &l), -1);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(expr_value_double(ctx.get(), &d), -1);
    EXPECT_EQ(expr_value_text(ctx.get(), buf, sizeof buf), -1);
    EXPECT_STREQ(buf, "");

    // Conversion to long cuts toward zero, so -3.9 becomes -3 and not -4.
    ASSERT_EQ(failure_of(ctx.get(), "-3.9"), "");
    expr_value_long(ctx.get(), &l);
    EXPECT_EQ(l, -3);
    // The full text "-3.900000" has nine characters; eight bytes hold seven of them and the
    // terminator.
    expr_value_text(ctx.get(), buf, sizeof buf);
    EXPECT_STREQ(buf, "-3.9000");  // "%f" cut to the buffer

    ASSERT_EQ(failure_of(ctx.get(), "\"0x1F\""), "");
    expr_value_long(ctx.get(), &l);
    EXPECT_EQ(l, 31);
    expr_value_double(ctx.get(), &d);
    EXPECT_EQ(d, 0.0);  // as a decimal real the text is 0 followed by other characters

    // A double beyond the long range stops at the limit, unlike long arithmetic, which wraps.
    ASSERT_EQ(failure_of(ctx.get(), "1e20"), "");
    expr_value_long(ctx.get(), &l);
    EXPECT_EQ(l, INT32_MAX);
}

// A small symbol table: A is 3 by 4 and reads offset*10; S is a scalar; T a text.
class SymbolTable {
public:
    // The interface keeps a pointer to this object in data, and the callbacks cast it back. They
    // capture nothing, as they must convert to plain function pointers. A copied or moved table
    // would still point to the old object, so the tests keep it in one place.
    SymbolTable() {
        add("A", EXPR_LONG, {3, 4});
        add("S", EXPR_LONG, {}).value.l = 5;
        add("S.MEMBER", EXPR_LONG, {}).value.l = 8;
        add("PLC1:TAG", EXPR_DOUBLE, {}).value.d = 2.5;
        add("T", EXPR_STRING, {}).value.s = "text";
        add("NOVALUE", EXPR_NONE, {});
        add("FAILS", EXPR_LONG, {});
        iface_.lookup = [](EXPR_SYMBOLS* s, const char* name) -> EXPR_SYMBOL* {
            auto& table = static_cast<SymbolTable*>(s->data)->symbols_;
            auto it = table.find(name);
            // A null answer makes the compile fail with VARIABLE.
            return it == table.end() ? nullptr : &it->second.symbol;
        };
        // Called during evaluation. The offset is recorded for the test, a non-zero answer becomes
        // READVAR, and symbols other than A keep the value already stored in them.
        iface_.read = [](EXPR_SYMBOLS* s, EXPR_SYMBOL* sym, int32_t offset) -> int32_t {
            auto* self = static_cast<SymbolTable*>(s->data);
            self->last_offset = offset;
            if (std::strcmp(sym->name, "FAILS") == 0) return 1;
            if (std::strcmp(sym->name, "A") == 0) sym->value.l = offset * 10;
            return 0;
        };
        iface_.data = this;
    }
    EXPR_SYMBOLS* iface() { return &iface_; }
    // Uses at, so a misspelt name throws instead of adding an empty entry.
    EXPR_SYMBOL& operator[](const std::string& name) { return symbols_.at(name).symbol; }
    int32_t last_offset = -1;

private:
    struct Entry {
        std::string name;
        std::vector<int32_t> dims;
        EXPR_SYMBOL symbol{};
    };
    EXPR_SYMBOL& add(const std::string& name, int32_t type, std::vector<int32_t> dims) {
        // The symbol points into its own entry for the name and the dimensions. This holds because
        // map nodes do not move when further entries are added; a vector of entries would leave
        // these pointers dangling as it grows.
        Entry& e = symbols_[name];
        e.name = name;
        e.dims = std::move(dims);
        e.symbol.name = e.name.c_str();
        e.symbol.type = type;
        e.symbol.ndims = static_cast<int32_t>(e.dims.size());
        e.symbol.dims = e.dims.data();
        return e.symbol;
    }
    std::map<std::string, Entry> symbols_;
    EXPR_SYMBOLS iface_{};
};

TEST(ExprSymbols, SubscriptsBuildTheElementOffsetWithinBounds) {
    SymbolTable table;
    Ctx ctx(table.iface());
    // Elements are numbered row by row: in the 3 by 4 array A[1][2] is 1*4+2 = 6 and reads 60.
    // A[2][3] is 2*4+3 = 11, so with S the sum is 110+5 = 115.
    ASSERT_EQ(failure_of(ctx.get(), "A[1][2]"), "");
    EXPECT_EQ(table.last_offset, 6);
    expect_result(ctx.get(), int32_t{60}, "A[1][2]");
    ASSERT_EQ(failure_of(ctx.get(), "A[2][1+2] + S"), "");
    expect_result(ctx.get(), int32_t{115}, "A[2][3] + S");

    // Subscripts are checked against their own dimension, not just the total: A[0][4] would be
    // offset 4, well inside the twelve elements, yet is out of bounds. A wrong number of
    // subscripts is found while compiling, a wrong value in the run.
    const std::pair<const char*, const char*> errors[] = {
        {"A[3][0]", "run:ARRAYBOUNDS"},
        {"A[0][4]", "run:ARRAYBOUNDS"},
        {"A[-1][0]", "run:ARRAYBOUNDS"},
        {"A[1]", "compile:OPENBRACKET"},
        {"A", "compile:OPENBRACKET"},
        {"A[1][2", "compile:CLOSEBRACKET"},
        {"A[1][2][0]", "compile:SUBSCRIPT"},
        {"S[0]", "compile:SUBSCRIPT"},
        {"UNKNOWN", "compile:VARIABLE"},
        {"S.NOPE", "compile:VARIABLE"},
        {"NOVALUE + 1", "run:BADTYPE"},
        {"FAILS", "run:READVAR"},
    };
    for (const auto& [text, key] : errors) EXPECT_EQ(failure_of(ctx.get(), text), key) << text;
}

TEST(ExprSymbols, NamesTakeNodePrefixesMembersAndCurrentValues) {
    SymbolTable table;
    Ctx ctx(table.iface());
    ASSERT_EQ(failure_of(ctx.get(), "PLC1:TAG * 2"), "");
    expect_result(ctx.get(), 5.0, "PLC1:TAG * 2");
    // The dotted name is looked up as a whole, giving 8-5 = 3; S.NOPE fails although S exists.
    ASSERT_EQ(failure_of(ctx.get(), "S.MEMBER - S"), "");
    expect_result(ctx.get(), int32_t{3}, "S.MEMBER - S");
    ASSERT_EQ(failure_of(ctx.get(), "ADDSTR(T, S)"), "");
    expect_result(ctx.get(), std::string("text5"), "ADDSTR(T, S)");

    // Compiled once, each run reads the value the symbol has then.
    ASSERT_EQ(expr_compile(ctx.get(), "S * 2"), 0);
    table["S"].value.l = 21;
    ASSERT_EQ(expr_evaluate(ctx.get()), 0);
    expect_result(ctx.get(), int32_t{42}, "S * 2");

    std::string dotted = "S";
    for (int i = 0; i < 20; ++i) dotted += ".MEMBER";  // well past 79 characters
    EXPECT_EQ(failure_of(ctx.get(), dotted.c_str()), "compile:VARIABLE");
}

TEST(ExprReader, CompilesThroughTheCallersCharacterReader) {
    // A reader that shows every '#' as '+'.
    EXPR_READER reader{};
    // Gives the current character and steps on, but stays on the terminator, so reading again at
    // the end still answers 0. The cast keeps bytes above 127 from becoming negative.
    reader.consume = [](EXPR_READER* r) -> int {
        const int c = static_cast<unsigned char>(*r->pos);
        if (c) ++r->pos;
        return c == '#' ? '+' : c;
    };
    // Must translate exactly as consume does, or the compiler would look ahead at one character
    // and then read another.
    reader.peek = [](EXPR_READER* r) -> int {
        const int c = static_cast<unsigned char>(*r->pos);
        return c == '#' ? '+' : c;
    };
    Ctx ctx(nullptr, &reader);
    ASSERT_EQ(failure_of(ctx.get(), "40 # 2"), "");
    expect_result(ctx.get(), int32_t{42}, "40 # 2");
    EXPECT_STREQ(reader.token, "");  // the last token read was the end
}

}  // namespace
