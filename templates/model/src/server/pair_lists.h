// The lists of pairs the server builds and hands round (children, descendants, the ID maps of
// a template copy): a two-dimensional array (0 To 2, 0 To n) whose column k from 1 holds one
// pair at (1, k) and (2, k); index 0 holds nothing.
#pragma once

#include "com/array.h"

namespace templatelib {

// A list without pairs, of elements of type element.
com::Array empty_pair_list(com::VarType element);
void append_pair(com::Array &list, const com::Variant &first, const com::Variant &second);

}  // namespace templatelib
