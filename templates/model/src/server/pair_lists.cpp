/*
 * Builds pair lists that grow by one column for each pair: an empty list ends at column 0, so the
 * first pair goes into column 1 and the second into column 2.
 */
#include "server/pair_lists.h"

namespace templatelib {

com::Array empty_pair_list(com::VarType element) { return com::Array(element, {{0, 2}, {0, 0}}); }

void append_pair(com::Array &list, const com::Variant &first, const com::Variant &second) {
  const int32_t k = list.ubound(2) + 1;
  list.redim_preserve({{0, 2}, {0, k}});
  list.set({1, k}, first);
  list.set({2, k}, second);
}

}  // namespace templatelib
