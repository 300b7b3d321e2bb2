// The operators of the expression language. Each factory checks its operands' types and
// answers null with `error` set (e4type_sub, or e4overflow for a result or work area too large).
#pragma once

#include "expr_lexer.h"
#include "expr_node.h"

namespace dbase::expr {

// `+`: concatenation of two texts (the widths add up) or the sum of two numbers.
NodePtr make_plus(NodePtr left, NodePtr right, int& error);

// Unary `-` of a number.
NodePtr make_negate(NodePtr operand, int& error);

// `=`, `==`, `<>`/`#`, `<`, `>`, `<=`, `>=` between two texts, two numbers or two dates.
NodePtr make_comparison(TokenKind op, NodePtr left, NodePtr right, ScratchPlan& plan, int& error);

// `.AND.` and `.OR.` (op And or Or), and `.NOT.`, over logical operands.
NodePtr make_logical(TokenKind op, NodePtr left, NodePtr right, int& error);
NodePtr make_not(NodePtr operand, int& error);

}  // namespace dbase::expr
