/*
 * Parses by recursive descent, with one method for each level of precedence and one token of
 * lookahead in token_. From loosest to tightest the levels are .OR., .AND., .NOT., comparisons, +
 * and unary minus, down to operands, which return to the top for parentheses and call arguments.
 * Nodes are built bottom-up by the factories, and a null node means failure and is handed straight
 * up, with the code in error_. A Parser serves one parse, since its position and error are not
 * reset.
 */
#include "expr_parser.h"

#include "dbase/error_codes.h"
#include "expr_functions.h"
#include "expr_leaves.h"
#include "expr_operators.h"
#include "expr_values.h"

#include <vector>

namespace dbase::expr {

namespace {

// Parentheses, calls and prefix operators nest at most this deep, which bounds the parser's
// recursion whatever the text.
constexpr int kMaxDepth = 64;

bool is_or(TokenKind kind) noexcept { return kind == TokenKind::Or; }
bool is_and(TokenKind kind) noexcept { return kind == TokenKind::And; }
bool is_plus(TokenKind kind) noexcept { return kind == TokenKind::Plus; }

bool is_comparison(TokenKind kind) noexcept {
    switch (kind) {
    case TokenKind::Equal:
    case TokenKind::ExactEqual:
    case TokenKind::NotEqual:
    case TokenKind::Less:
    case TokenKind::Greater:
    case TokenKind::LessEqual:
    case TokenKind::GreaterEqual: return true;
    default: return false;
    }
}

// Nesting depth of the recursive parse, undone when a nested level is left.
class DepthGuard {
public:
    // Copying is disabled because a second destructor would take the same level off twice.
    explicit DepthGuard(int& depth) noexcept : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

}  // namespace

NodePtr Parser::parse(int& error) {
    // Loads the first token; the methods below expect token_ to hold the one they are to look at.
    advance();
    NodePtr root = disjunction();
    if (root && token_.kind != TokenKind::End)
        root = fail(token_.kind == TokenKind::Unterminated ? e4unterminated : e4unrec_operator);
    // The last choice covers a step that answered null without setting a code, so that a failed
    // parse never reports success.
    error = root ? r4success : (error_ != 0 ? error_ : e4complete);
    return root;
}

NodePtr Parser::fail(int code) {
    // The first error is kept, as it lies nearest the cause.
    if (error_ == 0) error_ = code;
    return nullptr;
}

NodePtr Parser::checked(NodePtr node) {
    // The factory has already written its code into error_, so this passes the code on unchanged.
    if (!node) return fail(error_);
    if (node->capacity() > kMaxTextWidth) return fail(e4overflow);
    return node;
}

bool Parser::enter() {
    // Callers create their DepthGuard first, so the level being entered is already counted: with
    // 63 open levels this still succeeds, and the 64th is refused.
    if (depth_ < kMaxDepth) return true;
    fail(e4overflow);
    return false;
}

// Operands joined left to right by the operators that `joins` accepts.
template <class Build>
NodePtr Parser::chain(bool (*joins)(TokenKind), NodePtr (Parser::*next)(), Build build) {
    // The loop makes operators group to the left, so A+B+C becomes (A+B)+C. A failed build leaves
    // `left` null, which ends the loop.
    NodePtr left = (this->*next)();
    while (left && joins(token_.kind)) {
        // Saved before advance() replaces token_.
        const TokenKind op = token_.kind;
        advance();
        NodePtr right = (this->*next)();
        if (!right) return nullptr;
        left = checked(build(op, std::move(left), std::move(right)));
    }
    return left;
}

NodePtr Parser::disjunction() {
    return chain(is_or, &Parser::conjunction, [this](TokenKind op, NodePtr l, NodePtr r) {
        return make_logical(op, std::move(l), std::move(r), error_);
    });
}

NodePtr Parser::conjunction() {
    return chain(is_and, &Parser::negation, [this](TokenKind op, NodePtr l, NodePtr r) {
        return make_logical(op, std::move(l), std::move(r), error_);
    });
}

// A prefix operator (the current token) applied to what `next` parses.
template <class Build>
NodePtr Parser::prefixed(NodePtr (Parser::*next)(), Build build) {
    DepthGuard guard(depth_);
    if (!enter()) return nullptr;
    advance();
    NodePtr operand = (this->*next)();
    if (!operand) return nullptr;
    return checked(build(std::move(operand)));
}

NodePtr Parser::negation() {
    // Since the operand is parsed by negation() again, .NOT. takes in a whole comparison: .NOT. A
    // = B means .NOT. (A = B).
    if (token_.kind != TokenKind::Not) return relation();
    return prefixed(&Parser::negation, [this](NodePtr n) { return make_not(std::move(n), error_); });
}

NodePtr Parser::relation() {
    return chain(is_comparison, &Parser::sum, [this](TokenKind op, NodePtr l, NodePtr r) {
        return make_comparison(op, std::move(l), std::move(r), plan_, error_);
    });
}

NodePtr Parser::sum() {
    return chain(is_plus, &Parser::signed_operand, [this](TokenKind, NodePtr l, NodePtr r) {
        return make_plus(std::move(l), std::move(r), error_);
    });
}

NodePtr Parser::signed_operand() {
    // The minus is a prefix only. In A-B the sum ends after A, and parse() then reports
    // e4unrec_operator at the minus.
    if (token_.kind != TokenKind::Minus) return operand();
    return prefixed(&Parser::signed_operand,
                    [this](NodePtr n) { return make_negate(std::move(n), error_); });
}

NodePtr Parser::operand() {
    // A copy is needed because advance() overwrites token_; its text remains a valid view of the
    // source.
    const Token token = token_;
    switch (token.kind) {
    case TokenKind::Number: advance(); return make_number_constant(token.number);
    case TokenKind::String:
        advance();
        return checked(make_text_constant(token.text));
    case TokenKind::Name:
        advance();
        // The next token alone decides, so a column may share its name with a function as long as
        // no parenthesis follows it.
        return token_.kind == TokenKind::LeftParen ? call(token.text) : column(token.text);
    case TokenKind::LeftParen: return nested();
    case TokenKind::End: return fail(e4complete);
    case TokenKind::Unterminated: return fail(e4unterminated);
    default: return fail(e4unrec_value);
    }
}

NodePtr Parser::nested() {
    DepthGuard guard(depth_);
    if (!enter()) return nullptr;
    advance();
    NodePtr inner = disjunction();
    if (!inner) return nullptr;
    if (token_.kind != TokenKind::RightParen)
        return fail(token_.kind == TokenKind::End ? e4right_missing : e4unrec_operator);
    advance();
    return inner;
}

NodePtr Parser::call(std::string_view name) {
    DepthGuard guard(depth_);
    if (!enter()) return nullptr;
    advance();  // the opening parenthesis
    std::vector<NodePtr> args;
    // An empty list is accepted here, and make_call judges the number of arguments. After a comma
    // another argument must follow: F(A,) fails in operand() with e4unrec_value.
    if (token_.kind == TokenKind::RightParen) {
        advance();
    } else {
        for (;;) {
            NodePtr arg = disjunction();
            if (!arg) return nullptr;
            args.push_back(std::move(arg));
            if (token_.kind == TokenKind::RightParen) {
                advance();
                break;
            }
            if (token_.kind != TokenKind::Comma)
                return fail(token_.kind == TokenKind::End ? e4right_missing : e4comma_expected);
            advance();
        }
    }
    return checked(make_call(name, std::move(args), plan_, error_));
}

NodePtr Parser::column(std::string_view name) {
    // The first match wins when names repeat.
    for (const Column& col : columns_)
        if (same_name(name, col.name)) return checked(make_column(col, error_));
    return fail(e4unrec_value);
}

}  // namespace dbase::expr
