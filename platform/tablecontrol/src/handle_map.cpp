/*
 * Translates between library pointers and the numbers a caller holds, using two maps that mirror
 * each other: one keyed by pointer and kind, one by value. Every change touches both under one
 * mutex. The counter only moves forward, even when a session's entries are dropped.
 */
#include "handle_map.h"

#include <algorithm>
#include <limits>

namespace tablecontrol {
namespace {

constexpr std::pair<std::string_view, Kind> kind_names[] = {
    {"session", Kind::session},     {"ac", Kind::ac},
    {"table", Kind::table},         {"field", Kind::field},
    {"selection", Kind::selection}, {"domain", Kind::domain},
    {"sequence", Kind::sequence},   {"keylist", Kind::key_list},
    {"text", Kind::text},           {"valerr", Kind::validation_error},
    {"tag", Kind::tag},             {"xref", Kind::xref},
};

bool caller_owned(Kind kind) { return kind == Kind::validation_error || kind == Kind::tag || kind == Kind::xref; }

}  // namespace

std::optional<Kind> kind_named(std::string_view name) {
  for (const auto &[text, kind] : kind_names) {
    // Only the caller's letters are folded, so the names in kind_names must stay lower case. The
    // sizes are compared first because std::equal reads as many characters of name as text has.
    if (text.size() == name.size() && std::equal(text.begin(), text.end(), name.begin(), [](char a, char b) {
          return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
        })) {
      return kind;
    }
  }
  return std::nullopt;
}

HandleMap &HandleMap::instance() {
  static HandleMap *map = new HandleMap;  // the library's pointers live as long as the process
  return *map;
}

int32_t HandleMap::value_of(const void *pointer, Kind kind) {
  if (pointer == nullptr) return 0;
  std::lock_guard lock(mutex_);
  // One lookup both finds and inserts; the 0 is a placeholder that is replaced below, or erased
  // when the values run out.
  auto [found, added] = by_pointer_.try_emplace({pointer, kind}, 0);
  if (!added) return found->second;
  if (next_ == std::numeric_limits<int32_t>::max()) {
    by_pointer_.erase(found);
    return 0;
  }
  found->second = next_++;
  by_value_.emplace(found->second, Entry{const_cast<void *>(pointer), kind});
  return found->second;
}

std::optional<void *> HandleMap::pointer_of(int32_t value, Kind kind) const {
  // This is a filled optional holding a null pointer, which callers accept; an empty optional
  // means refusal.
  if (value == 0) return nullptr;
  std::lock_guard lock(mutex_);
  auto found = by_value_.find(value);
  if (found == by_value_.end() || found->second.kind != kind) return std::nullopt;
  return found->second.pointer;
}

void HandleMap::forget(int32_t value) {
  std::lock_guard lock(mutex_);
  auto found = by_value_.find(value);
  if (found == by_value_.end()) return;
  // If this entry stayed, a new record at the same address would be given the stale value.
  by_pointer_.erase({found->second.pointer, found->second.kind});
  by_value_.erase(found);
}

void HandleMap::forget_session() {
  std::lock_guard lock(mutex_);
  std::erase_if(by_pointer_, [](const auto &entry) { return !caller_owned(entry.first.second); });
  std::erase_if(by_value_, [](const auto &entry) { return !caller_owned(entry.second.kind); });
}

int32_t HandleMap::count(std::optional<Kind> kind) const {
  std::lock_guard lock(mutex_);
  if (!kind) return static_cast<int32_t>(by_value_.size());
  int32_t live = 0;
  for (const auto &[value, entry] : by_value_) live += entry.kind == *kind ? 1 : 0;
  return live;
}

}  // namespace tablecontrol
