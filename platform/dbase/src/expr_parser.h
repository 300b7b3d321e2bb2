// Builds the checked tree of an expression from its text.
#pragma once

#include "expr_lexer.h"
#include "expr_node.h"

#include <span>

namespace dbase::expr {

class Parser {
public:
    Parser(std::string_view source, std::span<const Column> columns, ScratchPlan& plan) noexcept
        : lexer_(source), columns_(columns), plan_(plan) {}

    // The whole text as one expression; null with `error` set to its e4 code when it is not one.
    NodePtr parse(int& error);

private:
    NodePtr disjunction();
    NodePtr conjunction();
    NodePtr negation();
    NodePtr relation();
    NodePtr sum();
    NodePtr signed_operand();
    NodePtr operand();
    NodePtr nested();
    NodePtr call(std::string_view name);
    NodePtr column(std::string_view name);

    template <class Build>
    NodePtr chain(bool (*joins)(TokenKind), NodePtr (Parser::*next)(), Build build);
    template <class Build>
    NodePtr prefixed(NodePtr (Parser::*next)(), Build build);
    // Keeps `node` unless the step that built it failed or made a text too wide.
    NodePtr checked(NodePtr node);
    NodePtr fail(int code);
    void advance() noexcept { token_ = lexer_.next(); }
    bool enter();

    Lexer lexer_;
    Token token_;
    std::span<const Column> columns_;
    ScratchPlan& plan_;
    int error_ = 0;
    int depth_ = 0;
};

}  // namespace dbase::expr
