/*
 * Keeps the process's one tag element and converts between its forms: reference text to indices,
 * indices to subscript, name and subscript back to reference. A step needs indices and sizes
 * parsed beforehand; it changes the indices and then rebuilds both texts.
 */
#include "pages/tag_element.h"

#include <cstdlib>

#include "sheet/tag_name.h"

namespace tageditor {

TagElement &tag_element() {
  static TagElement element;
  return element;
}

bool HasSubscripts(const std::string &text) {
  if (text.find('[') == std::string::npos) return false;
  if (text.find(']') == std::string::npos) tag_element().name_valid = false;
  return true;
}

// Each round reads the first bracket group and erases it, so the next group becomes the first:
// "A[2][5]" gives index 2 for dimension 0, then "A[5]" gives 5 for dimension 1. Indices read
// before a malformed group stay stored.
int32_t ParseSubscriptIndices() {
  TagElement &element = tag_element();
  std::string rest = element.reference;
  for (int32_t dimension = 0;; ++dimension) {
    size_t open = rest.find('[');
    if (open == std::string::npos) return 1;
    size_t close = rest.find(']');
    // A "]" only before the "[" closes nothing either: the reference is malformed.
    if (close == std::string::npos || close < open) return 0;
    element.indices[dimension] = std::atoi(rest.substr(open + 1, close - open - 1).c_str());
    rest.erase(open, close - open + 1);
  }
}

void FormatSubscript() {
  TagElement &element = tag_element();
  element.subscript.clear();
  for (const auto &[dimension, index] : element.indices) element.subscript += "[" + std::to_string(index) + "]";
}

void BuildTagRef() {
  TagElement &element = tag_element();
  element.reference = InsertSubscript(element.name, element.subscript);
}

// For "3, 4" the loop stores 3 for dimension 0 and the rest gives 4 for dimension 1; atoi skips
// the blank.
void ParseDimensions(const std::string &dimensions) {
  if (dimensions.empty()) return;
  std::map<int32_t, int32_t> &sizes = tag_element().sizes;
  int32_t dimension = 0;
  size_t start = 0;
  for (size_t comma; (comma = dimensions.find(',', start)) != std::string::npos; start = comma + 1)
    sizes[dimension++] = std::atoi(dimensions.substr(start, comma - start).c_str());
  std::string last = dimensions.substr(start);
  if (last.find_first_not_of(" \t") != std::string::npos) sizes[dimension] = std::atoi(last.c_str());
}

std::string StripSubscripts(const std::string &text) {
  std::string result = text;
  for (size_t open; (open = result.find('[')) != std::string::npos;) {
    size_t close = result.find(']', open);
    if (close == std::string::npos) break;
    result.erase(open, close - open + 1);
  }
  return result;
}

// Counts like an odometer with the last dimension fastest. With sizes 3 and 4, a positive delta
// turns [1][0] into [0][3], and a negative one turns it back. Only the sign of delta matters, and
// zero acts as negative.
void StepElement(int32_t delta) {
  TagElement &element = tag_element();
  if (element.indices.empty()) return;
  int32_t last = element.indices.rbegin()->first;
  for (int32_t dimension = last; dimension >= 0; --dimension) {
    int32_t &index = element.indices[dimension];
    int32_t size = element.sizes.count(dimension) != 0 ? element.sizes[dimension] : 0;
    if (delta > 0) {
      if (index > 0) {
        --index;
        break;
      }
      // Wrapping carries on to the next dimension to the left; an unknown size counts as 0 and
      // keeps the index at 0.
      index = size > 0 ? size - 1 : 0;
    } else {
      if (index + 1 < size) {
        ++index;
        break;
      }
      index = 0;
    }
  }
  FormatSubscript();
  BuildTagRef();
}

}  // namespace tageditor
