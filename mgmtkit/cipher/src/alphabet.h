// The 32 symbols of the cipher's text form.
#pragma once

#include <string_view>

namespace mgmtkit {

// Upper-case letters and digits only, so that no separator and no lower case is a symbol.
extern const std::string_view symbol_alphabet;

// The value 0 to 31 of a symbol, or -1 for a character outside the alphabet.
int SymbolValue(char symbol);

}  // namespace mgmtkit
