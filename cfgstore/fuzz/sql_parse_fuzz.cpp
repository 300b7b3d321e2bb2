// Parses an arbitrary text as an SQL statement: no input may crash the parser, leak the
// statement or write past the message buffer.
#include <cstdint>
#include <string>

#include "statement/sql_statement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    SV_STATEMENT* statement = db4_parse(text.data());
    sv_statement_free(statement);
    return 0;
}
