// A tag's text as a client gives it: the name, and its bracketed subscripts taken out in order.
#pragma once

#include <string>

namespace tageditor {

struct TagNameParts {
  std::string name;
  std::string subscript;  // "[3][1]"; empty for none
};

// PUMP[3][1] gives PUMP and [3][1]. A "[" without a "]" after it cuts the name there and ends
// the parse: TANK[2 gives TANK and no subscript.
TagNameParts ParseTagName(const std::string &text);

// The name with the subscript inserted before its first ".", else its first ":", else at its
// end: A.B with [1] gives A[1].B, N:T gives N[1]:T.
std::string InsertSubscript(const std::string &name, const std::string &subscript);

// "[0]" once for every size of a dimensions text ("3,4" gives [0][0]); empty for an empty text.
std::string ZeroSubscript(const std::string &dimensions);

}  // namespace tageditor
