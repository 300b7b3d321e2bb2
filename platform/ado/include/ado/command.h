// A statement with '?' placeholders and its parameters in order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/variant.h"

namespace ado {

class Command {
public:
    Command(const Connection& connection, std::string text);

    // The parameters, in the order of the placeholders: Null and Empty bind NULL; Boolean -1
    // or 0; Byte, Integer and Long whole numbers; Single and Double reals; String text. A value
    // of another type fails Execute with adErrValueDoesNotFit.
    std::vector<com::Variant>& Parameters() { return parameters_; }
    Command& Append(com::Variant value);

    // Runs the statement. A query gives a forward-only, read-only recordset holding its rows;
    // any other statement a closed recordset, and the count of rows it changed in
    // *records_affected. A text with a second statement fails (adErrEngine) and runs nothing;
    // a parameter count that does not match the placeholders fails with adErrParametersMismatch.
    Recordset Execute(int32_t* records_affected = nullptr);

private:
    Connection connection_;
    std::string text_;  // UTF-8
    std::vector<com::Variant> parameters_;
};

// The placeholders of n values: "?, ?, ?" for 3.
std::string Placeholders(size_t n);

}  // namespace ado
