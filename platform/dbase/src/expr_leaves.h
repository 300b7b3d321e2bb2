// The leaves of an expression tree: columns of the record buffer and constants.
#pragma once

#include "expr_node.h"

#include <string_view>

namespace dbase::expr {

// A column read straight from the record buffer; null with `error` set (e4type_sub) for a
// column type the language does not read, or (e4overflow) for a character column too wide.
NodePtr make_column(const Column& column, int& error);

NodePtr make_text_constant(std::string_view text);
NodePtr make_number_constant(double value);

// The value of a numeric constant, for the functions whose widths must be known when compiling.
bool constant_value(const Node& node, double& value) noexcept;

}  // namespace dbase::expr
