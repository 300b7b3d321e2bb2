// Arrays: bounds, element storage of the element type, conversion on store, ReDim Preserve.
#include "com/array.h"

#include <new>

#include <unistd.h>

#include "com/basic.h"
#include "com/error.h"

namespace com {
namespace {

// No array holds more than this many elements, far below what sizes in 64 bits can count, so
// a size computed from Long bounds never wraps and an impossible one is "Out of memory".
constexpr int64_t max_elements = int64_t{1} << 40;

// The bytes one element takes in the storage of an element type.
int64_t element_bytes(VarType element) {
  switch (element) {
    case VarType::Variant: return sizeof(Variant);
    // Counts the string object alone; characters it keeps on the heap are not part of the
    // estimate.
    case VarType::String: return sizeof(std::string);
    case VarType::Long: return sizeof(int32_t);
    case VarType::Integer:
    case VarType::Boolean: return sizeof(int16_t);
    case VarType::Byte: return 1;
    case VarType::Single: return sizeof(float);
    case VarType::Double:
    case VarType::Date: return sizeof(double);
    case VarType::Object: return sizeof(Ptr<IDispatch>);
    // Empty, Null and Error are value types that no array can be declared with.
    default: raise(err::type_mismatch);
  }
}

// An array larger than the machine's memory is refused before it is allocated: allocation on
// this system may succeed and fail only later, when the elements are first written.
void check_memory(VarType element, int64_t count) {
  // Asked of the system once and kept. An unknown page count comes back as -1 and makes the
  // product negative, so the test below is then skipped.
  static const int64_t memory = static_cast<int64_t>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
  if (memory > 0 && count > memory / element_bytes(element)) raise(err::out_of_memory);
}

// The product of the extents: 1 To 3 by 0 To 4 gives 3 * 5 = 15. An upper bound one below the
// lower is a valid empty dimension and makes the count 0; anything lower is a subscript error, as
// is a list without dimensions.
int64_t element_count(const std::vector<Bounds> &bounds) {
  if (bounds.empty()) raise(err::subscript);
  int64_t count = 1;
  for (const Bounds &dimension : bounds) {
    // Widened before subtracting, since a full Long range has 2^32 elements.
    int64_t extent = int64_t{dimension.upper} - dimension.lower + 1;
    if (extent < 0) raise(err::subscript);
    // Dividing first keeps the multiplication below from ever passing max_elements; a zero extent
    // is left out because it cannot divide.
    if (extent != 0 && count > max_elements / extent) raise(err::out_of_memory);
    count *= extent;
  }
  return count;
}

}  // namespace

// Chooses the vector type first, still empty, and sizes it only after the count has passed both
// limits. Integer and Boolean share one vector type, as do Double and Date, so element_ and not
// the storage tells them apart.
Array::Array(VarType element, std::vector<Bounds> bounds) : element_(element), bounds_(std::move(bounds)) {
  switch (element_) {
    case VarType::Variant: storage_ = std::vector<Variant>(); break;
    case VarType::String: storage_ = std::vector<std::string>(); break;
    case VarType::Long: storage_ = std::vector<int32_t>(); break;
    case VarType::Integer:
    case VarType::Boolean: storage_ = std::vector<int16_t>(); break;
    case VarType::Byte: storage_ = std::vector<uint8_t>(); break;
    case VarType::Single: storage_ = std::vector<float>(); break;
    case VarType::Double:
    case VarType::Date: storage_ = std::vector<double>(); break;
    case VarType::Object: storage_ = std::vector<Ptr<IDispatch>>(); break;
    default: raise(err::type_mismatch);
  }
  int64_t count = element_count(bounds_);
  check_memory(element_, count);
  resize(count);
}

// A zero-based array of one dimension: three values give 0 To 2, none gives 0 To -1. The size
// limit keeps the upper bound within a Long. Each value is converted to the element type as it is
// stored.
Array Array::of(VarType element, std::span<const Variant> values) {
  if (values.size() > static_cast<size_t>(INT32_MAX)) raise(err::out_of_memory);
  Array array(element, {Bounds{0, static_cast<int32_t>(values.size()) - 1}});
  for (size_t i = 0; i < values.size(); ++i) array.set_at(static_cast<int64_t>(i), values[i]);
  return array;
}

Array Array::of(VarType element, std::initializer_list<Variant> values) {
  return of(element, std::span(values.begin(), values.size()));
}

// Takes over the caller's vector instead of copying its strings, so bounds, size_ and storage_ are
// set by hand here and must agree.
Array Array::of_strings(std::vector<std::string> values) {
  if (values.size() > static_cast<size_t>(INT32_MAX)) raise(err::out_of_memory);
  Array array(VarType::String, {Bounds{0, -1}});
  array.bounds_.back().upper = static_cast<int32_t>(values.size()) - 1;
  array.size_ = static_cast<int64_t>(values.size());
  array.storage_ = std::move(values);
  return array;
}

// Elements that remain keep their positions; added ones start as zero, an empty string, Empty or
// Nothing. size_ changes only after the vector has, so a failed allocation leaves the two in step.
void Array::resize(int64_t size) {
  try {
    std::visit([size](auto &elements) { elements.resize(static_cast<size_t>(size)); }, storage_);
  } catch (const std::bad_alloc &) {
    raise(err::out_of_memory);
  } catch (const std::length_error &) {
    raise(err::out_of_memory);
  }
  size_ = size;
}

// Dimensions count from 1.
int32_t Array::lbound(int dimension) const {
  if (dimension < 1 || dimension > dimensions()) raise(err::subscript);
  return bounds_[static_cast<size_t>(dimension - 1)].lower;
}

int32_t Array::ubound(int dimension) const {
  if (dimension < 1 || dimension > dimensions()) raise(err::subscript);
  return bounds_[static_cast<size_t>(dimension - 1)].upper;
}

// The first index varies fastest. With bounds 0 To 2 and 1 To 4, index (2, 3) is at 2 * 1 + (3 -
// 1) * 3 = 8. redim_preserve depends on this order.
int64_t Array::position(std::span<const int32_t> index) const {
  if (index.size() != bounds_.size()) raise(err::subscript);
  int64_t position = 0;
  int64_t stride = 1;
  for (size_t i = 0; i < index.size(); ++i) {
    const Bounds &dimension = bounds_[i];
    if (index[i] < dimension.lower || index[i] > dimension.upper) raise(err::subscript);
    position += (int64_t{index[i]} - dimension.lower) * stride;
    stride *= int64_t{dimension.upper} - dimension.lower + 1;
  }
  return position;
}

Variant Array::at(int64_t position) const {
  if (position < 0 || position >= size_) raise(err::subscript);
  size_t i = static_cast<size_t>(position);
  switch (element_) {
    case VarType::Variant: return std::get<std::vector<Variant>>(storage_)[i];
    case VarType::String: return std::get<std::vector<std::string>>(storage_)[i];
    case VarType::Long: return std::get<std::vector<int32_t>>(storage_)[i];
    case VarType::Integer: return std::get<std::vector<int16_t>>(storage_)[i];
    // The bare int16_t would become an Integer; this keeps the Boolean type and the raw value.
    // Date below needs the same care against Double.
    case VarType::Boolean: return Variant::boolean(std::get<std::vector<int16_t>>(storage_)[i]);
    case VarType::Byte: return std::get<std::vector<uint8_t>>(storage_)[i];
    case VarType::Single: return std::get<std::vector<float>>(storage_)[i];
    case VarType::Double: return std::get<std::vector<double>>(storage_)[i];
    case VarType::Date: return Variant::date(std::get<std::vector<double>>(storage_)[i]);
    case VarType::Object: return std::get<std::vector<Ptr<IDispatch>>>(storage_)[i];
    default: raise(err::type_mismatch);
  }
}

void Array::set_at(int64_t position, const Variant &value) {
  // Tested here because ref_at does not check its position.
  if (position < 0 || position >= size_) raise(err::subscript);
  // Writing through a reference to the element converts the value to the element type.
  ref_at(position).assign(value);
}

// The result points into the vector's own memory, so it must not be used after a resize or once
// the array is gone. The position must already be in range.
Variant Array::ref_at(int64_t position) {
  size_t i = static_cast<size_t>(position);
  switch (element_) {
    case VarType::Variant: return Variant::ref(std::get<std::vector<Variant>>(storage_)[i]);
    case VarType::String: return Variant::ref(std::get<std::vector<std::string>>(storage_)[i]);
    case VarType::Long: return Variant::ref(std::get<std::vector<int32_t>>(storage_)[i]);
    case VarType::Integer: return Variant::ref(std::get<std::vector<int16_t>>(storage_)[i]);
    case VarType::Boolean: return Variant::ref_boolean(std::get<std::vector<int16_t>>(storage_)[i]);
    case VarType::Byte: return Variant::ref(std::get<std::vector<uint8_t>>(storage_)[i]);
    case VarType::Single: return Variant::ref(std::get<std::vector<float>>(storage_)[i]);
    case VarType::Double:
    case VarType::Date: return Variant::ref(std::get<std::vector<double>>(storage_)[i]);
    case VarType::Object: return Variant::ref(std::get<std::vector<Ptr<IDispatch>>>(storage_)[i]);
    default: raise(err::type_mismatch);
  }
}

Variant Array::get(std::span<const int32_t> index) const { return at(position(index)); }

void Array::set(std::span<const int32_t> index, const Variant &value) { set_at(position(index), value); }

Variant Array::ref(std::span<const int32_t> index) { return ref_at(position(index)); }

// Only the upper bound of the last dimension may change. The strides then stay the same and no
// element has to move: going from (0 To 1, 0 To 2) to (0 To 1, 0 To 4) keeps positions 0 to 5 and
// appends four new elements.
void Array::redim_preserve(std::vector<Bounds> bounds) {
  if (bounds.size() != bounds_.size()) raise(err::subscript);
  for (size_t i = 0; i + 1 < bounds.size(); ++i) {
    if (bounds[i].lower != bounds_[i].lower || bounds[i].upper != bounds_[i].upper) raise(err::subscript);
  }
  if (bounds.back().lower != bounds_.back().lower) raise(err::subscript);
  int64_t size = element_count(bounds);
  check_memory(element_, size);
  resize(size);
  // Replaced last, so that a refused size leaves the old bounds with the old elements.
  bounds_ = std::move(bounds);
}

// Gives the storage itself without a copy, for String arrays alone; a Variant array that holds
// strings is a type mismatch.
const std::vector<std::string> &Array::strings() const {
  const auto *strings = std::get_if<std::vector<std::string>>(&storage_);
  if (strings == nullptr) raise(err::type_mismatch);
  return *strings;
}

}  // namespace com
