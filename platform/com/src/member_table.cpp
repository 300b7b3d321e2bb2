// Finding and calling the members of an interface's table.
#include "com/member_table.h"

#include <algorithm>
#include <utility>

#include "com/late_binding.h"
#include "text_case.h"

namespace com {
namespace {

std::string folded(std::string_view name) {
  std::string text(name);
  for (char &c : text) c = lower_1252(c);
  return text;
}

// Arguments up to the count of parameters, the omitted ones Missing.
constexpr size_t inline_arguments = 8;

}  // namespace

InterfaceTable::InterfaceTable(std::string_view name, const Guid &iid, std::vector<Member> members)
    : name_(name), iid_(iid), members_(std::move(members)) {
  for (size_t i = 0; i < members_.size(); ++i) {
    by_id_.emplace_back(members_[i].dispid, i);
    by_name_.emplace(folded(members_[i].name), members_[i].dispid);
  }
  std::stable_sort(by_id_.begin(), by_id_.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
}

DispId InterfaceTable::id_of(std::string_view name, const std::string &source) const {
  // Late-bound calls look their member up by name on every call: the folded name is made in a
  // buffer of the thread's own instead of a new string each time.
  thread_local std::string key;
  key.assign(name);
  for (char &c : key) c = lower_1252(c);
  auto found = by_name_.find(key);
  if (found == by_name_.end()) raise(err::no_member, source);
  return found->second;
}

const Member *InterfaceTable::find(DispId id, uint16_t kind) const {
  auto first = std::lower_bound(by_id_.begin(), by_id_.end(), id, [](const auto &entry, DispId wanted) {
    return entry.first < wanted;
  });
  for (auto at = first; at != by_id_.end() && at->first == id; ++at) {
    const Member &candidate = members_[at->second];
    if ((candidate.kind & kind) != 0) return &candidate;
  }
  return nullptr;
}

Variant InterfaceTable::invoke(void *self, DispId id, uint16_t kind, std::span<Variant> args,
                               const std::string &source) const {
  const Member *target = find(id, kind);
  if (target == nullptr) raise(err::no_member, source);
  const std::vector<Param> &params = target->params;
  if (params.empty() && !args.empty() && target->kind == invoke_get) {
    Variant value = target->call(self, {});
    return invoke_default(value, kind, args);
  }
  if (args.size() > params.size() || args.size() < target->required) raise(err::wrong_arguments, source);
  for (size_t i = 0; i < args.size() && i < target->required; ++i) {
    if (args[i].is_missing()) raise(err::argument_not_optional, source);
  }
  if (args.size() == params.size()) return target->call(self, args);

  // Trailing optional arguments left out: the call sees them as Missing.
  Variant inline_buffer[inline_arguments];
  std::vector<Variant> heap_buffer;
  std::span<Variant> full;
  if (params.size() <= inline_arguments) {
    full = std::span<Variant>(inline_buffer, params.size());
  } else {
    heap_buffer.resize(params.size());
    full = heap_buffer;
  }
  for (size_t i = 0; i < full.size(); ++i) full[i] = i < args.size() ? args[i] : Variant::missing();
  Variant result = target->call(self, full);
  // By-reference values written into the copies go back into the caller's arguments.
  for (size_t i = 0; i < args.size(); ++i) {
    if (params[i].by_ref && !args[i].is_ref()) args[i] = full[i];
  }
  return result;
}

namespace detail {
namespace {
thread_local HResult success_code = S_OK;
}  // namespace

void set_success_code(HResult code) { success_code = code; }

HResult take_success_code() { return std::exchange(success_code, S_OK); }
}  // namespace detail

}  // namespace com
