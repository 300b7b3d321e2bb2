#include "objects/tag_attributes.h"

#include <map>
#include <mutex>

#include "objects/string_processing.h"

namespace objects {
namespace {

struct Item {
  const char *name;
  std::string TagAttributes::*field;  // nullptr for the change-bits flag
};

// The columns of the object table, in their order.
constexpr Item items_in_order[] = {
    {"TAGNAME", &TagAttributes::name},           {"TAGDOMAIN", &TagAttributes::domain},
    {"TAGTYPE", &TagAttributes::type},           {"TAGDIMEN", &TagAttributes::dimension},
    {"TAGDESCR", &TagAttributes::description},   {"TAGPERWHEN", &TagAttributes::persist_when},
    {"TAGCHGBITS", nullptr},                     {"TAGDEFAULT", &TagAttributes::default_value},
    {"TAGMSGLEN", &TagAttributes::message_length},
};

// The type names the process has met, with their numbers.
class TypeNumbers {
 public:
  TypeNumbers() {
    for (const char *known : {"DIGITAL", "ANALOG", "LONGANA", "FLOAT", "MESSAGE"}) number(known);
  }
  int32_t number(const std::string &name) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto found = by_name_.find(name);
    if (found != by_name_.end()) return found->second;
    int32_t next = by_name_.size() < 5 ? static_cast<int32_t>(by_name_.size()) + 1 : next_structure_++;
    by_name_.emplace(name, next);
    by_number_.emplace(next, name);
    return next;
  }
  std::string name(int32_t number) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto found = by_number_.find(number);
    return found != by_number_.end() ? found->second : std::string();
  }

 private:
  std::mutex mutex_;
  std::map<std::string, int32_t> by_name_;
  std::map<int32_t, std::string> by_number_;
  int32_t next_structure_ = 100;
};

TypeNumbers &type_numbers() {
  static TypeNumbers numbers;
  return numbers;
}

}  // namespace

std::string TagAttributes::text() const {
  std::vector<NameValue> items;
  for (const Item &item : items_in_order) {
    items.emplace_back(item.name, item.field != nullptr ? this->*item.field : std::string(change_bits ? "ON" : "OFF"));
  }
  return items_text(items);
}

TagAttributes TagAttributes::from_text(std::string_view text) {
  TagAttributes attributes;
  for (const auto &[name, value] : parse_items(text)) {
    for (const Item &item : items_in_order) {
      if (!same_text(name, item.name)) continue;
      if (item.field != nullptr) {
        attributes.*item.field = value;
      } else {
        attributes.change_bits = same_text(value, "ON");
      }
    }
  }
  return attributes;
}

int32_t tag_type_number(std::string_view type_name) {
  return type_name.empty() ? 0 : type_numbers().number(upper(type_name));
}

std::string tag_type_name(int32_t number) { return type_numbers().name(number); }

}  // namespace objects
