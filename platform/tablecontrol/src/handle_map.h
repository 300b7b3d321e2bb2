// The handles of the control: the library's pointers as positive 32-bit values, one process-wide
// map for every control. 0 is null both ways; one pointer of one kind always gives the same
// value while it lives; a value is never given twice, so an old value never reaches a new
// object. A value is only ever turned back into a pointer of its own kind.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace tablecontrol {

enum class Kind : uint8_t {
  session,
  ac,
  table,
  field,
  selection,
  domain,
  sequence,
  key_list,
  text,
  validation_error,
  tag,
  xref,
};

// The kind a name gives ("session", "ac", "table", "field", "selection", "domain", "sequence",
// "keylist", "text", "valerr", "tag", "xref"), any case; nothing for another name.
std::optional<Kind> kind_named(std::string_view name);

class HandleMap {
 public:
  static HandleMap &instance();

  // The value of a pointer (0 for null), made on first sight; 0 as well once 31 bits of values
  // have been given out.
  int32_t value_of(const void *pointer, Kind kind);
  // The pointer of a live value of that kind (nullptr for 0); nothing for a value that was never
  // given, is stale or is of another kind.
  std::optional<void *> pointer_of(int32_t value, Kind kind) const;
  // A record the library freed: its value goes stale.
  void forget(int32_t value);
  // The session closed: everything reached from it goes stale (the caller's own records, the
  // validation-error, tag and cross-reference records, stay).
  void forget_session();
  // Live values of a kind, or of every kind.
  int32_t count(std::optional<Kind> kind) const;

 private:
  struct Entry {
    void *pointer;
    Kind kind;
  };

  mutable std::mutex mutex_;
  std::map<std::pair<const void *, Kind>, int32_t> by_pointer_;
  std::unordered_map<int32_t, Entry> by_value_;
  int32_t next_ = 1;
};

}  // namespace tablecontrol
