// Running one prepared statement of the layer with its parameters, to its end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cells.h"
#include "com/variant.h"
#include "engine.h"
#include "session.h"

namespace ado::detail {

// A table or column name as the statements of the layer write it: in double quotes, so that a
// reserved word ("Table") or any other character is just a name.
std::string QuotedIdentifier(std::string_view utf8_name);

// Binds the parameters in order: a count that differs from the statement's placeholders fails
// with adErrParametersMismatch, a value of a type no column takes with adErrValueDoesNotFit.
void BindParameters(Session& session, const char* source, Statement& stmt, const std::vector<com::Variant>& parameters,
                    std::vector<Cell>& bound);

// Steps the bound statement to its end, keeping its result rows in rows when given (with the
// first column as the row's rowid when with_rowid). A statement that writes is refused after
// the engine ended the caller's transaction; a failure is raised with the engine's report.
void RunToEnd(Session& session, const char* source, Statement& stmt, std::vector<Row>* rows, bool with_rowid);

}  // namespace ado::detail
