// The tag element that every page of the process edits: the tag's name, the array subscript,
// the reference built from both (what a table's persistent-tag column holds), the subscript
// indices and the array's dimension sizes, with the operations that step through the elements.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace tageditor {

struct TagElement {
  std::string name;       // at most 32 characters
  std::string subscript;  // at most 16 characters, e.g. [2][0]
  std::string reference;
  std::map<int32_t, int32_t> indices;  // dimension (from 0) -> index
  std::map<int32_t, int32_t> sizes;    // dimension (from 0) -> size
  bool name_valid = true;
};

// The one element of the process.
TagElement &tag_element();

// True when text holds a "["; a "[" without any "]" also marks the name not valid.
bool HasSubscripts(const std::string &text);
// The indices from the reference: 0 when a "]" is missing, else 1.
int32_t ParseSubscriptIndices();
// The subscript from the indices, one "[i]" per dimension in order.
void FormatSubscript();
// The reference: the subscript inserted before the name's first ".", else its first ":", else
// appended.
void BuildTagRef();
// Sizes from a dimensions text "3, 4": each comma-separated part from dimension 0 on; the last
// part only when it is not blank. Higher dimensions keep their sizes.
void ParseDimensions(const std::string &dimensions);
// text without its complete bracketed groups; an unmatched "[" keeps the rest as it stands.
std::string StripSubscripts(const std::string &text);
// One step of the spin: a positive delta goes to the previous element, a negative one to the
// next, wrapping at both ends; then the subscript and reference follow.
void StepElement(int32_t delta);

}  // namespace tageditor
