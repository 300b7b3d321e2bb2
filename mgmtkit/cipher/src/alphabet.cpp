// Part of the files' format: every installation that shares the security files has this same
// alphabet, and it never changes once chosen.
#include "alphabet.h"

namespace mgmtkit {

const std::string_view symbol_alphabet = "IJMOE85WQK97FYHTLXD01SU4VB2Z3RNG";

int SymbolValue(char symbol) {
  size_t found = symbol_alphabet.find(symbol);
  return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

}  // namespace mgmtkit
