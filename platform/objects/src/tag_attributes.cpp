/*
 * Turns tag attributes into item text and back, lists the differences between two sets, and
 * numbers type names. One ordered table drives reading, writing and comparing, so a column added
 * there takes part in all three. The type numbers live in one table for the process, guarded by a
 * mutex, and depend on the order in which names were first met.
 */
#include "objects/tag_attributes.h"

#include <cstdint>
#include <map>
#include <mutex>

#include "objects/string_processing.h"

namespace objects {
namespace {

// How the difference text compares an attribute's two values.
enum class Compare { text, any_case, leading_number };

// A null field stands for the change-bits flag, so code that uses field must test it before
// following it.
struct Item {
  const char *name;
  std::string TagAttributes::*field;  // nullptr for the change-bits flag
  Compare compare;
};

// The columns of the object table, in their order.
constexpr Item items_in_order[] = {
    {"TAGNAME", &TagAttributes::name, Compare::text},
    {"TAGDOMAIN", &TagAttributes::domain, Compare::any_case},
    {"TAGTYPE", &TagAttributes::type, Compare::any_case},
    {"TAGDIMEN", &TagAttributes::dimension, Compare::text},
    {"TAGDESCR", &TagAttributes::description, Compare::text},
    {"TAGPERWHEN", &TagAttributes::persist_when, Compare::text},
    {"TAGCHGBITS", nullptr, Compare::text},
    {"TAGDEFAULT", &TagAttributes::default_value, Compare::text},
    {"TAGMSGLEN", &TagAttributes::message_length, Compare::leading_number},
};

std::string without_trailing_blanks(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

// The decimal number text starts with, after blanks; 0 when it starts with none. Digits past
// what 32 bits hold leave the number as it was.
int64_t leading_number(std::string_view text) {
  // " 12abc" gives 12, while "abc" and an empty text give 0.
  size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos) return 0;
  bool negative = text[at] == '-';
  if (negative || text[at] == '+') ++at;
  int64_t number = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // The test comes before the multiplication, so the number stays below 22 thousand million and
    // cannot overflow 64 bits.
    if (number < INT32_MAX) number = number * 10 + (text[at] - '0');
  }
  return negative ? -number : number;
}

// Blanks at the end do not count in the two text comparisons. By leading number, "080" equals "80"
// and an empty length equals "0".
bool same_value(Compare compare, std::string_view existing, std::string_view proposed) {
  switch (compare) {
    case Compare::any_case: return same_text(without_trailing_blanks(existing), without_trailing_blanks(proposed));
    case Compare::leading_number: return leading_number(existing) == leading_number(proposed);
    case Compare::text: break;
  }
  return without_trailing_blanks(existing) == without_trailing_blanks(proposed);
}

std::string value_of(const TagAttributes &attributes, const Item &item) {
  return item.field != nullptr ? attributes.*item.field : std::string(attributes.change_bits ? "ON" : "OFF");
}

// The type names the process has met, with their numbers.
class TypeNumbers {
 public:
  TypeNumbers() {
    // Seeding in this order gives DIGITAL the number 1 and MESSAGE the number 5, before other
    // names are met.
    for (const char *known : {"DIGITAL", "ANALOG", "LONGANA", "FLOAT", "MESSAGE"}) number(known);
  }
  // Looks up and adds under one lock, so two threads bringing the same new name get the same
  // number. The match is by exact case; tag_type_number passes upper case.
  int32_t number(const std::string &name) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto found = by_name_.find(name);
    if (found != by_name_.end()) return found->second;
    // Entries are not removed, so size plus one is a free number and numbers already given out
    // stay valid.
    int32_t next = static_cast<int32_t>(by_name_.size()) + 1;
    by_name_.emplace(name, next);
    by_number_.emplace(next, name);
    return next;
  }
  // Returns a copy made under the lock, and an empty text for a number that was not given out,
  // such as 0.
  std::string name(int32_t number) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto found = by_number_.find(number);
    return found != by_number_.end() ? found->second : std::string();
  }

 private:
  std::mutex mutex_;
  std::map<std::string, int32_t> by_name_;
  std::map<int32_t, std::string> by_number_;
};

TypeNumbers &type_numbers() {
  // Built on first use, which C++ makes thread-safe.
  static TypeNumbers numbers;
  return numbers;
}

}  // namespace

std::string TagAttributes::text() const {
  std::vector<NameValue> items;
  for (const Item &item : items_in_order) {
    items.emplace_back(item.name, value_of(*this, item));
  }
  return items_text(items);
}

// The existing value stands on the left: a type going from ANALOG to DIGITAL is listed as
// "ANALOG<>DIGITAL", before any escaping. The name is left out, and an empty result means no
// difference.
std::string TagAttributes::difference(const TagAttributes &existing) const {
  std::vector<NameValue> items;
  for (const Item &item : items_in_order) {
    if (item.field == &TagAttributes::name) continue;
    const std::string was = value_of(existing, item), proposed = value_of(*this, item);
    if (same_value(item.compare, was, proposed)) continue;
    items.emplace_back(item.name, without_trailing_blanks(was) + "<>" + without_trailing_blanks(proposed));
  }
  return items_text(items);
}

// Column names match in any case and unknown ones are ignored. A column that is absent keeps its
// default, and a repeated one takes its last value.
TagAttributes TagAttributes::from_text(std::string_view text) {
  TagAttributes attributes;
  for (const auto &[name, value] : parse_items(text)) {
    for (const Item &item : items_in_order) {
      if (!same_text(name, item.name)) continue;
      if (item.field != nullptr) {
        attributes.*item.field = value;
      } else {
        // Any value other than ON, in any case, turns the flag off.
        attributes.change_bits = same_text(value, "ON");
      }
    }
  }
  return attributes;
}

// An empty name gets 0 and is not stored. Other names are put in upper case first, so "Analog" and
// "ANALOG" share a number.
int32_t tag_type_number(std::string_view type_name) {
  return type_name.empty() ? 0 : type_numbers().number(upper(type_name));
}

std::string tag_type_name(int32_t number) { return type_numbers().name(number); }

}  // namespace objects
