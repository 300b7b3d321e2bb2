// Array lists of tags: subscript lists "[3][4]", dimension lists "10,20", element counts and
// element offsets. Every size and index is a 16-bit value and 65534 is the largest element
// count, so every running product is kept saturated above that limit instead of overflowing.
#include "tag_reference.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kLimit = 65534;  // largest size, product, offset or element index
constexpr uint32_t kSubscriptMax = 65533;

// A number being read digit by digit; anything past the limit stays "too big" however long.
void add_digit(uint32_t& number, char digit) {
  number = number * 10 + static_cast<uint32_t>(digit - '0');
  if (number > kLimit + 1) number = kLimit + 1;
}

uint32_t saturated_product(uint32_t a, uint32_t b) {
  uint64_t p = static_cast<uint64_t>(a) * b;
  return p > kLimit ? kLimit + 1 : static_cast<uint32_t>(p);
}

// Stores value at position count while the caller's array has room.
void keep(uint16_t* values, int32_t size, int32_t count, uint32_t value) {
  if (values != nullptr && count < size) values[count] = static_cast<uint16_t>(value);
}

void zero_rest(uint16_t* values, int32_t size, int32_t count) {
  for (int32_t i = count; values != nullptr && i < size; ++i) values[i] = 0;
}

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The digit runs of a text, in order; any other character separates them.
std::vector<uint32_t> digit_runs(const char* text) {
  std::vector<uint32_t> runs;
  bool in_run = false;
  for (const char* p = text; *p != '\0'; ++p) {
    if (!is_digit(*p)) {
      in_run = false;
      continue;
    }
    if (!in_run) runs.push_back(0);
    in_run = true;
    add_digit(runs.back(), *p);
  }
  return runs;
}

void set_failed(TAG_ADDRESS* out) {
  out->first = TAG_ADDRESS_FAILED_FIRST;
  out->element = TAG_ADDRESS_FAILED_ELEMENT;
}

// An element index past the limit would name storage beyond any array.
int32_t add_to_element(TAG_ADDRESS base, uint32_t offset, TAG_ADDRESS* out) {
  if (base.element + offset > kLimit) {
    set_failed(out);
    return TAGREF_E_RANGE;
  }
  out->first = base.first;
  out->element = static_cast<uint16_t>(base.element + offset);
  return TAGREF_OK;
}

// The offset of the record's subscripts in dims, checked, with the failure value on error.
int32_t offset_of(const TAGREF* ref, const char* dims, TAG_ADDRESS* out, uint16_t* offset) {
  if (out == nullptr) return TAGREF_E_NULL;
  int32_t rc = TAGREF_E_INVALID;
  if (ref != nullptr && ref->magic == TAGREF_MAGIC) rc = tagref_element_offset(ref->subscripts, dims, offset);
  if (rc != TAGREF_OK) set_failed(out);
  return rc;
}

}  // namespace

extern "C" {

int16_t tagref_parse_subscripts(const char* text, uint16_t* values, int32_t size) {
  if (text == nullptr) return TAGREF_E_NULL;
  int32_t count = 0;
  uint32_t product = 1;
  bool in_bracket = false;
  bool has_digits = false;
  uint32_t number = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (!in_bracket) {
      if (*p != '[') return TAGREF_E_LIST;
      in_bracket = true;
      has_digits = false;
      number = 0;
    } else if (is_digit(*p)) {
      add_digit(number, *p);
      has_digits = true;
    } else if (*p == ']' && has_digits) {
      if (number > kSubscriptMax) return TAGREF_E_RANGE;
      product = saturated_product(product, number + 1);
      if (product > kLimit) return TAGREF_E_RANGE;
      keep(values, size, count++, number);
      in_bracket = false;
    } else {
      return TAGREF_E_LIST;
    }
  }
  if (in_bracket) return TAGREF_E_LIST;
  zero_rest(values, size, count);
  return static_cast<int16_t>(count);
}

int16_t dims_parse(const char* text, uint16_t* values, int32_t size) {
  if (text == nullptr) return TAGREF_E_NULL;
  if (*text == '\0') {
    zero_rest(values, size, 0);
    return 0;
  }
  int32_t count = 0;
  uint32_t product = 1;
  bool has_digits = false;
  uint32_t number = 0;
  for (const char* p = text;; ++p) {
    if (is_digit(*p)) {
      add_digit(number, *p);
      has_digits = true;
      continue;
    }
    if (*p != ',' && *p != '\0') return TAGREF_E_LIST;
    if (!has_digits) return TAGREF_E_LIST;
    if (number > kLimit) return TAGREF_E_RANGE;
    product = saturated_product(product, number);
    if (product > kLimit) return TAGREF_E_RANGE;
    keep(values, size, count++, number);
    if (*p == '\0') break;
    has_digits = false;
    number = 0;
  }
  zero_rest(values, size, count);
  return static_cast<int16_t>(count);
}

int32_t dims_element_count(int32_t count, const uint16_t* sizes) {
  if (count > 0 && sizes == nullptr) return TAGREF_E_NULL;
  uint32_t product = 1;
  for (int32_t i = 0; i < count; ++i) {
    if (sizes[i] == 0xFFFF) return TAGREF_E_COUNT;
    product = saturated_product(product, sizes[i]);
    if (product > kLimit) return TAGREF_E_COUNT;
  }
  return product == 0 ? TAGREF_E_COUNT : static_cast<int32_t>(product);
}

int32_t dims_text_element_count(const char* text) {
  int16_t count = dims_parse(text, nullptr, 0);
  if (count < 0) return count;
  // As many sizes as the text holds: a list longer than any fixed array is still counted whole.
  std::vector<uint16_t> sizes(static_cast<size_t>(count));
  dims_parse(text, sizes.data(), count);
  return dims_element_count(count, sizes.data());
}

int32_t dims_element_address(TAG_ADDRESS base, int32_t count, const uint16_t* sizes,
                             const uint16_t* subscripts, TAG_ADDRESS* out) {
  if (out == nullptr) return TAGREF_E_NULL;
  if (count > 0 && (sizes == nullptr || subscripts == nullptr)) return TAGREF_E_NULL;
  uint32_t offset = 0;
  uint32_t stride = 1;  // product of the sizes before the current position
  for (int32_t i = 0; i < count; ++i) {
    if (sizes[i] == 0xFFFF || subscripts[i] >= sizes[i]) {
      set_failed(out);
      return TAGREF_E_RANGE;
    }
    offset += saturated_product(subscripts[i], stride);
    stride = saturated_product(stride, sizes[i]);
    if (offset > kLimit) {
      set_failed(out);
      return TAGREF_E_RANGE;
    }
  }
  return add_to_element(base, offset, out);
}

int32_t tagref_element_offset(const char* subscripts, const char* dims, uint16_t* offset) {
  if (subscripts == nullptr || dims == nullptr || offset == nullptr) return TAGREF_E_NULL;
  const std::vector<uint32_t> subs = digit_runs(subscripts);
  const std::vector<uint32_t> sizes = digit_runs(dims);
  uint32_t sum = 0;
  uint32_t stride = 1;  // product of the sizes after the current position
  size_t s = subs.size();
  size_t d = sizes.size();
  while (s > 0 || d > 0) {
    if (s == 0 || d == 0) return TAGREF_E_DIMENSIONS;
    const uint32_t sub = subs[--s];
    const uint32_t size = sizes[--d];
    if (size > kLimit || sub >= size) return TAGREF_E_RANGE;
    sum += saturated_product(sub, stride);
    if (sum > kLimit) return TAGREF_E_RANGE;
    stride = saturated_product(stride, size);
  }
  *offset = static_cast<uint16_t>(sum);
  return TAGREF_OK;
}

int32_t tagref_element_address(const TAGREF* ref, TAG_ADDRESS base, const char* dims, TAG_ADDRESS* out) {
  uint16_t offset = 0;
  int32_t rc = offset_of(ref, dims, out, &offset);
  if (rc != TAGREF_OK) return rc;
  return add_to_element(base, offset, out);
}

int32_t tagref_array_address(const TAGREF* ref, TAG_ADDRESS element, const char* dims, TAG_ADDRESS* out) {
  uint16_t offset = 0;
  int32_t rc = offset_of(ref, dims, out, &offset);
  if (rc != TAGREF_OK) return rc;
  if (offset > element.element) {
    set_failed(out);
    return TAGREF_E_RANGE;
  }
  out->first = element.first;
  out->element = static_cast<uint16_t>(element.element - offset);
  return TAGREF_OK;
}

}  // extern "C"
