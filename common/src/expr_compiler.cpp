// Recursive-descent compiler: each level compiles its operands first, then its operation, so
// the code list is in postfix order.
#include <cstring>
#include <new>
#include <string>

#include "expr_code.h"
#include "expr_lexer.h"
#include "expr_numbers.h"

namespace qv::expr {
namespace {

// Parentheses, subscripts and unary operators nest through recursion; a text nested deeper
// than this is refused rather than allowed to exhaust the machine stack.
constexpr int kMaxNesting = 256;
// A full dotted name is held to the length of a single token, although it is joined from several.
constexpr size_t kMaxName = sizeof(EXPR_READER::token) - 1;

// Ties an operator token to the operation it emits; each array below is one precedence level,
// whose members bind equally tightly.
struct Binary {
    Tok tok;
    Op op;
};

constexpr Binary kOrOps[] = {{Tok::Or, Op::Or}};
constexpr Binary kAndOps[] = {{Tok::And, Op::And}};
constexpr Binary kEqualityOps[] = {{Tok::Equal, Op::Equal}, {Tok::NotEqual, Op::NotEqual}};
constexpr Binary kRelationOps[] = {{Tok::Less, Op::Less},
                                   {Tok::LessEqual, Op::LessEqual},
                                   {Tok::Greater, Op::Greater},
                                   {Tok::GreaterEqual, Op::GreaterEqual}};
constexpr Binary kSumOps[] = {{Tok::Plus, Op::Add}, {Tok::Minus, Op::Subtract}};
constexpr Binary kProductOps[] = {
    {Tok::Times, Op::Multiply}, {Tok::Divide, Op::Divide}, {Tok::Modulo, Op::Modulo}};
constexpr Binary kPowerOps[] = {{Tok::Power, Op::Power}};

// arity is the exact number of arguments, as there are no optional ones.
struct Function {
    Tok tok;
    Op op;
    int arity;
};

constexpr Function kFunctions[] = {
    {Tok::Sqr, Op::Sqr, 1},       {Tok::Sin, Op::Sin, 1},       {Tok::Cos, Op::Cos, 1},
    {Tok::Tan, Op::Tan, 1},       {Tok::AddStr, Op::AddStr, 2}, {Tok::SubStr, Op::SubStr, 3},
    {Tok::PosStr, Op::PosStr, 2}, {Tok::LenStr, Op::LenStr, 1},
};

// Works with one token of lookahead: tok_ is the token not yet used, and its text is in the
// reader. Each parsing method starts on its first token and, on success, leaves tok_ on the first
// token after it. A false return means error_ is set and the whole compile stops.
class Compiler {
public:
    // ctx.reader must not be null here; expr_compile puts in the built-in reader when the caller
    // gave none.
    explicit Compiler(EXPR_CTX& ctx) : ctx_(ctx), reader_(*ctx.reader) {}

    const char* run() {
        advance();
        // Empty text, or text that starts with ';', succeeds with no code.
        if (tok_ == Tok::End) return nullptr;
        if (!expression()) return error_;
        // Something is left after a complete expression, as the second number in "1 2".
        if (tok_ != Tok::End) return "NO_END";
        return nullptr;
    }

private:
    void advance() { tok_ = expr_lex_token(reader_); }

    bool fail(const char* key) {
        error_ = key;
        return false;
    }

    void emit(Op op) { ctx_.code.push_back(Node{op, {}, {}, nullptr, nullptr}); }

    void emit_long(int32_t value) {
        Node node;
        node.constant.type = EXPR_LONG;
        node.constant.v.l = value;
        ctx_.code.push_back(node);
    }

    bool expression() { return level(0); }

    // The binary levels from "or" (0) to "power" (6); below them the unary terms.
    bool level(int depth) {
        // Ordered from loosest to tightest binding. For "1+2*3" the sum level asks the product
        // level for its right operand, so the code is 1, 2, 3, Multiply, Add.
        static constexpr struct {
            const Binary* ops;
            size_t count;
        } kLevels[] = {{kOrOps, 1}, {kAndOps, 1}, {kEqualityOps, 2}, {kRelationOps, 4},
                       {kSumOps, 2}, {kProductOps, 3}, {kPowerOps, 1}};
        constexpr int kLevelCount = sizeof kLevels / sizeof kLevels[0];
        // Both operands come from the next tighter level and the loop takes further operators of
        // this level, so every binary operator groups to the left. "8-3-2" becomes 8, 3, Subtract,
        // 2, Subtract, and "2**3**2" likewise raises 2**3 to the power 2.
        auto operand = [&] { return depth + 1 < kLevelCount ? level(depth + 1) : unary(); };
        if (!operand()) return false;
        for (;;) {
            const Binary* match = nullptr;
            for (size_t i = 0; i < kLevels[depth].count; ++i)
                if (kLevels[depth].ops[i].tok == tok_) match = &kLevels[depth].ops[i];
            if (!match) return true;
            advance();
            if (!operand()) return false;
            emit(match->op);
        }
    }

    // Recursion that the input text can deepen goes through here, so one counter bounds
    // parentheses, subscripts, arguments and runs of unary operators together. The count is not
    // undone on refusal, as the compile ends there.
    bool nested(bool (Compiler::*inner)()) {
        if (++nesting_ > kMaxNesting) return fail("NOMEMORY");
        const bool ok = (this->*inner)();
        --nesting_;
        return ok;
    }

    // Sits below the power level, so a sign binds tighter than "**": "-2**2" becomes 2, Negate, 2,
    // Power. A sign may also follow an operator, as in "2**-1".
    bool unary() {
        if (tok_ == Tok::Minus || tok_ == Tok::Not) {
            const Op op = tok_ == Tok::Minus ? Op::Negate : Op::Not;
            advance();
            if (!nested(&Compiler::unary)) return false;
            emit(op);
            return true;
        }
        return primary();
    }

    bool primary() {
        switch (tok_) {
            // The token text is converted before constant_long advances, because the next token
            // overwrites the same buffer.
            case Tok::Integer: return constant_long(c_integer(reader_.token));
            case Tok::Real: return constant_double(decimal_real(reader_.token));
            case Tok::String: return constant_string(reader_.token);
            case Tok::Name: return symbol();
            case Tok::OpenParen:
                advance();
                if (!nested(&Compiler::expression)) return false;
                if (tok_ != Tok::CloseParen) return fail("CLOSEPAREN");
                advance();
                return true;
            default:
                // Only function keywords are left to try. A reserved word, a stray operator or a
                // missing operand ends as "VALUE".
                for (const Function& f : kFunctions)
                    if (f.tok == tok_) return function(f);
                return fail("VALUE");
        }
    }

    bool constant_long(int32_t value) {
        emit_long(value);
        advance();
        return true;
    }

    bool constant_double(double value) {
        Node node;
        node.constant.type = EXPR_DOUBLE;
        node.constant.v.d = value;
        ctx_.code.push_back(node);
        advance();
        return true;
    }

    bool constant_string(const char* text) {
        Node node;
        node.constant.type = EXPR_STRING;
        // The text is copied into the node before advance reuses the token buffer. constant.v.s is
        // not set here, since a pointer into node.text could go stale when the node is moved into
        // the list or the list grows.
        node.text = text;
        ctx_.code.push_back(std::move(node));
        advance();
        return true;
    }

    bool function(const Function& f) {
        advance();
        if (tok_ != Tok::OpenParen) return fail("OPENPAREN");
        for (int i = 0; i < f.arity; ++i) {
            // Steps over the opening parenthesis on the first pass and over a comma on later ones.
            // Too few arguments fail with "COMMA", too many with "CLOSEPAREN".
            advance();
            if (!nested(&Compiler::expression)) return false;
            if (i + 1 < f.arity && tok_ != Tok::Comma) return fail("COMMA");
        }
        if (tok_ != Tok::CloseParen) return fail("CLOSEPAREN");
        advance();
        emit(f.op);
        return true;
    }

    EXPR_SYMBOL* lookup(const std::string& name) {
        return ctx_.symbols->lookup(ctx_.symbols, name.c_str());
    }

    // A name with one bracketed subscript per dimension, then any members; each subscript
    // is followed by its stride, the product of the sizes of the later dimensions.
    bool symbol() {
        // The symbol is resolved while compiling and the node keeps only its pointer, so the
        // symbols must stay in place as long as the code is run.
        if (!ctx_.symbols || !ctx_.symbols->lookup) return fail("NOSYMBOL");
        std::string name = reader_.token;
        EXPR_SYMBOL* base = lookup(name);
        if (!base) return fail("VARIABLE");
        advance();
        const int32_t ndims = base->ndims > 0 ? base->ndims : 0;
        for (int32_t d = 0; d < ndims; ++d) {
            if (tok_ != Tok::OpenBracket) return fail("OPENBRACKET");
            advance();
            if (!nested(&Compiler::expression)) return false;
            if (tok_ != Tok::CloseBracket) return fail("CLOSEBRACKET");
            advance();
            uint32_t stride = 1;  // wraps like the caller's own 32-bit element arithmetic
            // With dimensions 2, 3 and 4 the strides are 12, 4 and 1. They are emitted as
            // constants after their subscripts, so the code runs subscript, 12, subscript, 4,
            // subscript, 1, then the symbol.
            for (int32_t later = d + 1; later < ndims; ++later)
                stride *= static_cast<uint32_t>(base->dims[later]);
            emit_long(static_cast<int32_t>(stride));
        }
        // All declared dimensions have been read, so another bracket is one too many; for a symbol
        // without dimensions the first one already is.
        if (tok_ == Tok::OpenBracket) return fail("SUBSCRIPT");
        EXPR_SYMBOL* symbol = base;
        while (tok_ == Tok::Member) {
            // A member token includes its dot, and subscripts are not part of the name: "a[1].b"
            // looks up "a.b". Every longer name must exist in turn, so "a.b.c" needs "a.b" as
            // well.
            name += reader_.token;
            if (name.size() > kMaxName) return fail("VARIABLE");
            symbol = lookup(name);
            if (!symbol) return fail("VARIABLE");
            advance();
        }
        Node node;
        node.op = Op::Symbol;
        node.constant.type = EXPR_SYMREF;
        node.symbol = symbol;
        // The last member supplies the symbol, but the subscripts were counted against the first
        // name, so its dimensions are kept too.
        node.base = base;
        ctx_.code.push_back(node);
        return true;
    }

    EXPR_CTX& ctx_;
    EXPR_READER& reader_;
    Tok tok_ = Tok::End;
    const char* error_ = nullptr;
    int nesting_ = 0;
};

}  // namespace

const char* compile_code(EXPR_CTX& ctx) {
    // Growing the code list or a string can throw, and the flat API must not let that out. The
    // list may then be incomplete, which expr_compile clears.
    try {
        return Compiler(ctx).run();
    } catch (const std::bad_alloc&) {
        return "NOMEMORY";
    }
}

}  // namespace qv::expr
