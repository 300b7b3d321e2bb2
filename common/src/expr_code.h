// Compiled code and the evaluator context behind the flat API.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "expr_eval.h"

namespace qv::expr {

enum class Op {
    Push,  // the node's constant
    Symbol,
    Or, And, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual,
    Add, Subtract, Multiply, Divide, Modulo, Power,
    Not, Negate,
    Sqr, Sin, Cos, Tan, AddStr, SubStr, PosStr, LenStr
};

// One operation in postfix order. A string constant keeps its text in the node; a symbol
// node reads `symbol`, bounded by the dimensions of `base` (the name before any member).
struct Node {
    Op op = Op::Push;
    EXPR_VALUE constant{};
    std::string text;
    EXPR_SYMBOL* symbol = nullptr;
    const EXPR_SYMBOL* base = nullptr;
};

}  // namespace qv::expr

struct EXPR_CTX {
    EXPR_SYMBOLS* symbols = nullptr;
    EXPR_READER* reader = nullptr;

    bool compiled = false;  // an empty text compiles to no nodes, which runs as NOEXPR
    std::vector<qv::expr::Node> code;

    // The value stack grows as the code needs, so no expression can overrun it.
    std::vector<EXPR_VALUE> stack;
    // Strings made during one run; a deque keeps their addresses stable while it grows.
    std::deque<std::string> temporaries;

    EXPR_VALUE result{{0}, EXPR_NONE};
    std::string result_text;  // owns a string result

    const char* compile_error = nullptr;
    const char* run_error = nullptr;
};

namespace qv::expr {

// Compiles ctx.reader's text into ctx.code; null, or the compile error key.
const char* compile_code(EXPR_CTX& ctx);
// Runs ctx.code on ctx.stack; null, or the run error key.
const char* run_code(EXPR_CTX& ctx);

}  // namespace qv::expr
