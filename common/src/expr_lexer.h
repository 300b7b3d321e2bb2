// Tokens of the expression language, read through the context's character reader.
#pragma once

#include "expr_eval.h"

namespace qv::expr {

enum class Tok {
    End, Or, And, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual,
    Plus, Minus, Times, Divide, Modulo, Power, Not,
    OpenParen, CloseParen, OpenBracket, CloseBracket, Comma,
    Integer, Real, String, Name, Member, Bad,
    // Function keywords, then the words kept for statements that expressions refuse.
    Sqr, Sin, Cos, Tan, AddStr, SubStr, PosStr, LenStr, Reserved
};

// Reads the next token; its text (at most 79 characters) is left in reader.token.
Tok expr_lex_token(EXPR_READER& reader);

// The built-in character pair over a terminated text.
int expr_builtin_consume(EXPR_READER* reader);
int expr_builtin_peek(EXPR_READER* reader);

}  // namespace qv::expr
