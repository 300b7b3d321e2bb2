// The run of compiled code on the value stack. An error ends the run where it is: every
// operation answers null or an error key, and the loop stops at the first key.
#include <cmath>
#include <cstring>
#include <new>

#include "expr_code.h"
#include "expr_numbers.h"

namespace qv::expr {
namespace {

// Pi is given to seven decimals, so 180 degrees becomes 3.1415927 and its sine comes out near
// zero, not exactly zero.
constexpr double kDegrees = 3.1415927 / 180.0;

bool is_value_type(int32_t type) {
    return type == EXPR_LONG || type == EXPR_DOUBLE || type == EXPR_STRING;
}

EXPR_VALUE long_value(int32_t l) {
    EXPR_VALUE v{};
    v.type = EXPR_LONG;
    v.v.l = l;
    return v;
}

EXPR_VALUE double_value(double d) {
    EXPR_VALUE v{};
    v.type = EXPR_DOUBLE;
    v.v.d = d;
    return v;
}

// 32-bit integer arithmetic that wraps instead of overflowing; INT_MIN / -1 gives INT_MIN and
// INT_MIN % -1 gives 0, where the machine instruction would trap.
int32_t wrap(uint32_t u) { return static_cast<int32_t>(u); }

// Stack machine over the context's own stack: an operation takes its operands through operands()
// and pushes one result. Failures travel as a returned key, and operands already popped are not
// put back, so after an error the stack is good for nothing but being dropped.
class Machine {
public:
    explicit Machine(EXPR_CTX& ctx) : ctx_(ctx), stack_(ctx.stack) {}

    // Operators without a case of their own go to binary(), which takes whatever is not arithmetic
    // for a comparison. A new operator therefore needs its own case here, or it would silently run
    // as a comparison.
    const char* step(const Node& node) {
        switch (node.op) {
            case Op::Push: return push_constant(node);
            case Op::Symbol: return read_symbol(node);
            case Op::Not: return unary_not();
            case Op::Negate: return negate();
            // A scale of 1.0 leaves the operand as it is. The root of a negative number is pushed
            // as NaN and is no error key.
            case Op::Sqr: return math(std::sqrt, 1.0);
            case Op::Sin: return math(std::sin, kDegrees);
            case Op::Cos: return math(std::cos, kDegrees);
            case Op::Tan: return math(std::tan, kDegrees);
            case Op::AddStr: return add_str();
            case Op::SubStr: return sub_str();
            case Op::PosStr: return pos_str();
            case Op::LenStr: return len_str();
            case Op::Or:
            case Op::And: return logical(node.op);
            case Op::Power: return power();
            default: return binary(node.op);
        }
    }

private:
    // Does not test for an empty stack; operands() checks the depth before it calls this.
    EXPR_VALUE pop() {
        EXPR_VALUE v = stack_.back();
        stack_.pop_back();
        return v;
    }

    // Answers null, the success value, so that an operation can end with "return push(...)".
    const char* push(EXPR_VALUE v) {
        stack_.push_back(v);
        return nullptr;
    }

    // The value holds a bare pointer, so the string has to stay in the temporaries, unmoved, while
    // the value can still be read. A short string may keep its characters inside the string object
    // itself, so a container that relocates its elements on growth would leave such pointers
    // dangling.
    const char* push_text(std::string text) {
        ctx_.temporaries.push_back(std::move(text));
        EXPR_VALUE v{};
        v.type = EXPR_STRING;
        v.v.s = ctx_.temporaries.back().c_str();
        return push(v);
    }

    // Pops n operands into args (first operand first); BADTYPE when one has no value type.
    const char* operands(EXPR_VALUE* args, int n) {
        if (stack_.size() < static_cast<size_t>(n)) return "STACKERR";
        // The last operand lies on top, so args is filled from the end: for 7 - 2 the first pop
        // gives 2 for args[1], the next gives 7 for args[0].
        for (int i = n - 1; i >= 0; --i) {
            args[i] = pop();
            if (!is_value_type(args[i].type)) return "BADTYPE";
        }
        return nullptr;
    }

    // A string constant is taken from node.text, not from the pointer in node.constant, and copied
    // to the temporaries, so the value does not point into the code.
    const char* push_constant(const Node& node) {
        if (node.constant.type == EXPR_STRING) return push_text(node.text);
        return push(node.constant);
    }

    // Before this step the stack holds a subscript and a stride for each dimension, the last
    // dimension on top. Subscripts 2 and 3 with strides 10 and 1 give 3 * 1 + 2 * 10 = 23. A
    // symbol without dimensions pops nothing and has offset 0.
    const char* read_symbol(const Node& node) {
        int64_t offset = 0;
        for (int32_t d = node.base->ndims - 1; d >= 0; --d) {
            EXPR_VALUE pair[2];
            if (const char* e = operands(pair, 2)) return e;
            const int32_t subscript = as_long(pair[0]);
            const int32_t stride = as_long(pair[1]);
            // A negative subscript would hand the caller an offset before its first element.
            if (subscript < 0 || subscript >= node.base->dims[d]) return "ARRAYBOUNDS";
            // The product of two 32-bit values is formed in 64 bits, as it could overflow a 32-bit
            // multiplication; the sum is cut to 32 bits when it is handed to the callback.
            offset += static_cast<int64_t>(stride) * subscript;
        }
        EXPR_SYMBOLS* symbols = ctx_.symbols;
        // The callback runs before type and value are taken from the symbol, so what it stores
        // there is what gets pushed. Without a callback the symbol's present value is used.
        if (symbols->read &&
            symbols->read(symbols, node.symbol, wrap(static_cast<uint32_t>(offset))) != 0)
            return "READVAR";
        EXPR_VALUE v{};
        v.type = node.symbol->type;
        if (!is_value_type(v.type)) return "BADTYPE";
        v.v = node.symbol->value;
        // The caller may reuse its text buffer for the next element, so the text is copied.
        if (v.type == EXPR_STRING) return push_text(v.v.s ? v.v.s : "");
        return push(v);
    }

    // Long with double gives doubles; a string against a long is read as a C integer and
    // against a double as a decimal real; two strings stay strings.
    static void promote(EXPR_VALUE& a, EXPR_VALUE& b) {
        // The other operand's type picks the reading rule: "010" + 1 reads octal 8 and gives 9,
        // while "010" + 1.0 reads 10 and gives 11.
        auto lift = [](EXPR_VALUE& s, const EXPR_VALUE& other) {
            if (s.type != EXPR_STRING || other.type == EXPR_STRING) return;
            s = other.type == EXPR_LONG ? long_value(c_integer(s.v.s))
                                        : double_value(decimal_real(s.v.s));
        };
        // At most one of the two calls changes anything, since a lifted operand is no longer a
        // string. Lifting comes before the widening below, which looks at numeric types alone.
        lift(a, b);
        lift(b, a);
        if (a.type == EXPR_LONG && b.type == EXPR_DOUBLE) a = double_value(a.v.l);
        if (b.type == EXPR_LONG && a.type == EXPR_DOUBLE) b = double_value(b.v.l);
    }

    // Works on unsigned copies because signed overflow is undefined in C++. Division truncates
    // toward zero, so -7 / 2 is -3 and -7 % 2 is -1.
    static const char* long_arithmetic(Op op, int32_t a, int32_t b, int32_t& r) {
        const uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
        switch (op) {
            case Op::Add: r = wrap(ua + ub); return nullptr;
            case Op::Subtract: r = wrap(ua - ub); return nullptr;
            case Op::Multiply: r = wrap(ua * ub); return nullptr;
            case Op::Divide:
                if (b == 0) return "DIVZERO";
                r = b == -1 ? wrap(0u - ua) : a / b;
                return nullptr;
            default:
                if (b == 0) return "MODZERO";
                r = b == -1 ? 0 : a % b;
                return nullptr;
        }
    }

    static const char* double_arithmetic(Op op, double a, double b, double& r) {
        switch (op) {
            case Op::Add: r = a + b; return nullptr;
            case Op::Subtract: r = a - b; return nullptr;
            case Op::Multiply: r = a * b; return nullptr;
            case Op::Divide:
                if (b == 0.0) return "DIVZERO";
                r = a / b;
                return nullptr;
            default:
                if (b == 0.0) return "MODZERO";
                // The remainder keeps the sign of the dividend: -7.5 modulo 2 gives -1.5.
                r = std::fmod(a, b);
                return nullptr;
        }
    }

    // Looks at the type of a alone, so promote() must have brought both to one type. Two strings
    // compare byte by byte even when both hold digits: "10" sorts before "9".
    static int compare(const EXPR_VALUE& a, const EXPR_VALUE& b) {
        if (a.type == EXPR_STRING) return std::strcmp(a.v.s, b.v.s);
        if (a.type == EXPR_LONG) return a.v.l < b.v.l ? -1 : a.v.l > b.v.l;
        return a.v.d < b.v.d ? -1 : a.v.d > b.v.d;
    }

    static bool holds(Op op, int c) {
        switch (op) {
            case Op::Equal: return c == 0;
            case Op::NotEqual: return c != 0;
            case Op::Less: return c < 0;
            case Op::LessEqual: return c <= 0;
            case Op::Greater: return c > 0;
            default: return c >= 0;
        }
    }

    // Comparisons push a long 1 or 0. Arithmetic on two longs stays long; everything else is done
    // in doubles, including two strings, which promote() leaves alone: "2" + "3" gives the double
    // 5.
    const char* binary(Op op) {
        EXPR_VALUE args[2];
        if (const char* e = operands(args, 2)) return e;
        EXPR_VALUE& a = args[0];
        EXPR_VALUE& b = args[1];
        promote(a, b);
        const bool arithmetic = op == Op::Add || op == Op::Subtract || op == Op::Multiply ||
                                op == Op::Divide || op == Op::Modulo;
        if (!arithmetic) return push(long_value(holds(op, compare(a, b)) ? 1 : 0));
        if (a.type == EXPR_LONG) {
            int32_t r = 0;
            if (const char* e = long_arithmetic(op, a.v.l, b.v.l, r)) return e;
            return push(long_value(r));
        }
        double r = 0;
        if (const char* e = double_arithmetic(op, as_double(a), as_double(b), r)) return e;
        return push(double_value(r));
    }

    // Both operands were computed before this step, so there is no short circuit: an error in the
    // right one ends the run even if the left one decides the result. The string "0x10" counts as
    // false, because its leading decimal digits read as 0.
    const char* logical(Op op) {
        EXPR_VALUE args[2];
        if (const char* e = operands(args, 2)) return e;
        const bool a = as_logical(args[0]) != 0, b = as_logical(args[1]) != 0;
        return push(long_value((op == Op::Or ? (a || b) : (a && b)) ? 1 : 0));
    }

    // The result is a double even for two longs. A negative base with a fractional exponent pushes
    // NaN, not an error key.
    const char* power() {
        EXPR_VALUE args[2];
        if (const char* e = operands(args, 2)) return e;
        return push(double_value(std::pow(as_double(args[0]), as_double(args[1]))));
    }

    const char* unary_not() {
        EXPR_VALUE a;
        if (const char* e = operands(&a, 1)) return e;
        return push(long_value(as_logical(a) == 0 ? 1 : 0));
    }

    // A long stays a long, and INT_MIN wraps back to itself. A string goes through as_double, so
    // negating "5" gives the double -5.
    const char* negate() {
        EXPR_VALUE a;
        if (const char* e = operands(&a, 1)) return e;
        if (a.type == EXPR_LONG) return push(long_value(wrap(0u - static_cast<uint32_t>(a.v.l))));
        return push(double_value(-as_double(a)));
    }

    const char* math(double (*f)(double), double scale) {
        EXPR_VALUE a;
        if (const char* e = operands(&a, 1)) return e;
        return push(double_value(f(as_double(a) * scale)));
    }

    const char* add_str() {
        EXPR_VALUE args[2];
        if (const char* e = operands(args, 2)) return e;
        return push_text(as_text(args[0]) + as_text(args[1]));
    }

    // The start counts from 0 and is clamped into the text; a negative or too large length means
    // up to the end. From "abcdef", start 2 and length 3 give "cde", while start 10 and length 2
    // give start 5, length 1 and so "f".
    const char* sub_str() {
        EXPR_VALUE args[3];
        if (const char* e = operands(args, 3)) return e;
        const std::string text = as_text(args[0]);
        // An empty text has no last position to clamp to: size - 1 would make the start -1.
        if (text.empty()) return push_text({});
        const int64_t size = static_cast<int64_t>(text.size());
        int64_t start = as_long(args[1]);
        if (start < 0) start = 0;
        if (start > size - 1) start = size - 1;
        int64_t length = as_long(args[2]);
        if (length < 0 || start + length > size) length = size - start;
        return push_text(text.substr(static_cast<size_t>(start), static_cast<size_t>(length)));
    }

    // Positions count from 0, and a text not found answers the length of the searched text: "cd"
    // in "abcd" gives 2, "x" gives 4.
    const char* pos_str() {
        EXPR_VALUE args[2];
        if (const char* e = operands(args, 2)) return e;
        const std::string text = as_text(args[0]);
        const size_t at = text.find(as_text(args[1]));
        return push(long_value(static_cast<int32_t>(at == std::string::npos ? text.size() : at)));
    }

    // A number is measured by its text, so the long 120 has length 3.
    const char* len_str() {
        EXPR_VALUE a;
        if (const char* e = operands(&a, 1)) return e;
        return push(long_value(static_cast<int32_t>(as_text(a).size())));
    }

    EXPR_CTX& ctx_;
    std::vector<EXPR_VALUE>& stack_;
};

}  // namespace

// Null means success, with the result on top of ctx.stack. Nothing is cleared here, neither the
// stack nor the temporaries that string results point into.
const char* run_code(EXPR_CTX& ctx) {
    try {
        Machine machine(ctx);
        for (const Node& node : ctx.code)
            if (const char* e = machine.step(node)) return e;
        return ctx.stack.empty() ? "STACKERR" : nullptr;
    } catch (const std::bad_alloc&) {
        return "NOMEMORY";
    }
}

}  // namespace qv::expr
