// The text form shared by the two settings records: a tag, then ";Name=Value" for each member
// that differs from a new record's. Each record lists its members once, in their order.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace objects::settings_text {

// A member of record type S under its name in the text form.
template <class S>
struct Member {
  std::string_view name;
  std::variant<std::string S::*, int16_t S::*, int32_t S::*> field;
};

// "%", ";", "=" and bytes below 0x20 as "%XX"; every other byte as it is.
std::string escape(std::string_view text);

// The items of a text form after its tag, unescaped, in order; nothing when the text does not
// begin with the tag, an item has no "=" or an escape is not "%" and two hex digits.
std::optional<std::vector<std::pair<std::string, std::string>>> read_items(std::string_view tag,
                                                                           std::string_view text);

// A decimal whole number from min to max: an optional "-" and digits, nothing else.
std::optional<int32_t> read_number(std::string_view text, int32_t min, int32_t max);

template <class S>
std::string write(std::string_view tag, std::span<const Member<S>> members, const S &settings) {
  const S defaults{};
  std::string text(tag);
  for (const Member<S> &m : members) {
    std::visit(
        [&](auto field) {
          if (settings.*field == defaults.*field) return;
          text += ';';
          text += m.name;
          text += '=';
          if constexpr (std::is_same_v<decltype(field), std::string S::*>) {
            text += escape(settings.*field);
          } else {
            text += std::to_string(settings.*field);
          }
        },
        m.field);
  }
  return text;
}

template <class S>
std::optional<S> read(std::string_view tag, std::span<const Member<S>> members, std::string_view text) {
  S settings{};
  if (text.empty()) return settings;
  const auto items = read_items(tag, text);
  if (!items) return std::nullopt;
  for (const auto &item : *items) {
    const std::string &value = item.second;
    for (const Member<S> &m : members) {
      if (m.name != item.first) continue;
      bool read_ok = std::visit(
          [&](auto field) {
            using Field = std::remove_reference_t<decltype(settings.*field)>;
            if constexpr (std::is_same_v<Field, std::string>) {
              settings.*field = value;
              return true;
            } else {
              const auto number = read_number(value, std::numeric_limits<Field>::min(), std::numeric_limits<Field>::max());
              if (number) settings.*field = static_cast<Field>(*number);
              return number.has_value();
            }
          },
          m.field);
      if (!read_ok) return std::nullopt;
    }
  }
  return settings;
}

}  // namespace objects::settings_text
