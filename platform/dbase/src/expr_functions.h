// The functions of the expression language: UPPER, TRIM, RTRIM, LTRIM, SUBSTR, STR, VAL, DTOS,
// IIF and DELETED.
#pragma once

#include "expr_node.h"

#include <string_view>
#include <vector>

namespace dbase::expr {

// The call of `name` (any letter case) on `args`; null with `error` set: e4unrec_function for
// an unknown name, e4num_parms for a wrong number of arguments, e4type_sub for an argument of
// the wrong type, e4unrec_value for a width or position argument that is not a usable constant,
// e4overflow for a result too wide.
NodePtr make_call(std::string_view name, std::vector<NodePtr> args, ScratchPlan& plan, int& error);

}  // namespace dbase::expr
