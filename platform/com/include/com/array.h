// Arrays with explicit bounds in every dimension, of Variants or of one element type. Elements
// are stored with the first index varying fastest, so that ReDim Preserve of the last dimension
// keeps every element where it was.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "com/variant.h"

namespace com {

struct Bounds {
  int32_t lower = 0;
  int32_t upper = -1;  // lower - 1 for an empty dimension
};

class Array {
 public:
  // An array of element type (Variant, String, Long, Integer, Byte, Boolean, Single, Double,
  // Date or Object) with the bounds of each dimension; elements start Empty, "", 0, False or
  // Nothing. 9 for an upper bound below lower - 1 or no dimension, 7 for more elements than
  // memory can hold, 13 for another element type.
  Array(VarType element, std::vector<Bounds> bounds);
  // A one-dimensional array (0 To n - 1) holding values converted to the element type.
  static Array of(VarType element, std::span<const Variant> values);
  static Array of(VarType element, std::initializer_list<Variant> values);
  static Array of_strings(std::vector<std::string> values);

  VarType element_type() const { return element_; }
  int dimensions() const { return static_cast<int>(bounds_.size()); }
  // The bounds of dimension (1-based, as LBound and UBound count); 9 for no such dimension.
  int32_t lbound(int dimension = 1) const;
  int32_t ubound(int dimension = 1) const;
  const std::vector<Bounds> &bounds() const { return bounds_; }
  int64_t size() const { return size_; }

  // The element at index (one index per dimension); 9 for a wrong count or an index outside.
  Variant get(std::span<const int32_t> index) const;
  Variant get(std::initializer_list<int32_t> index) const { return get(std::span(index.begin(), index.size())); }
  // Stores value converted to the element type (13 when it does not convert).
  void set(std::span<const int32_t> index, const Variant &value);
  void set(std::initializer_list<int32_t> index, const Variant &value) { set(std::span(index.begin(), index.size()), value); }
  // A by-reference Variant to the element, valid while the array keeps its size.
  Variant ref(std::span<const int32_t> index);
  Variant ref(std::initializer_list<int32_t> index) { return ref(std::span(index.begin(), index.size())); }

  // The elements in storage order, by position 0 .. size() - 1.
  Variant at(int64_t position) const;
  void set_at(int64_t position, const Variant &value);

  // ReDim Preserve: only the upper bound of the last dimension may change (9 otherwise, and for
  // a different number of dimensions); the elements kept keep their values.
  void redim_preserve(std::vector<Bounds> bounds);

  // The elements of a String array, for callers that walk many of them.
  const std::vector<std::string> &strings() const;

 private:
  using Storage = std::variant<std::vector<Variant>, std::vector<std::string>, std::vector<int32_t>,
                               std::vector<int16_t>, std::vector<uint8_t>, std::vector<float>,
                               std::vector<double>, std::vector<Ptr<IDispatch>>>;

  int64_t position(std::span<const int32_t> index) const;
  Variant ref_at(int64_t position);
  void resize(int64_t size);

  VarType element_;
  std::vector<Bounds> bounds_;
  int64_t size_ = 0;
  Storage storage_;
};

}  // namespace com
