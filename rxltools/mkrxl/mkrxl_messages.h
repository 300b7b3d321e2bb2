// Catalogue texts of the "rxl" domain, used as formats with the arguments the caller states.
#pragma once

#include <string>

namespace mkrxl {

// The catalogue text of key formatted with the arguments that kinds describes ('s' text,
// 'd' int32_t); a text whose conversions ask for other arguments is shown with them appended.
std::string message(const char* key, const char* kinds = "", ...);

// Writes text and a line end to standard output, or to standard error for a trace.
void print_line(const std::string& text);
void print_trace(const std::string& text);

}  // namespace mkrxl
