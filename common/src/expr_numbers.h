// Conversions between the evaluator's value types, with the reading rules of C on a platform
// whose long is 32 bits: out-of-range texts and reals saturate instead of being undefined.
#pragma once

#include <cstdint>
#include <string>

#include "expr_eval.h"

namespace qv::expr {

// A text read as a C integer with base prefixes (0x hexadecimal, leading 0 octal).
int32_t c_integer(const char* text);
// A text read by its leading decimal digits (optional sign).
int32_t decimal_integer(const char* text);
// A text read as a decimal real; 0 when it holds none.
double decimal_real(const char* text);
// A real truncated toward zero; saturates at the 32-bit range, NaN gives 0.
int32_t truncate_to_long(double value);

// The operand as a long, a double or a text, by the rules of each operation family.
int32_t as_long(const EXPR_VALUE& value);        // strings as C integers
int32_t as_logical(const EXPR_VALUE& value);     // strings by leading decimal digits
double as_double(const EXPR_VALUE& value);       // strings as decimal reals
std::string as_text(const EXPR_VALUE& value);    // long "%d", double "%g"

}  // namespace qv::expr
