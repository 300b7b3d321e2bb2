// The block event queue: cleared when a block begins, an entry per written row, and sent to the
// hub as one block event when the block ends.
#include "com/array.h"
#include "sessions/cQorv6.h"

namespace cdbserver {
namespace {

using com::Variant;

Variant empty_queue_array() { return Variant(com::Array(com::VarType::Variant, {{0, 0}})); }

void append(Variant &array, int32_t k, const Variant &value) {
  com::Array &elements = array.array();
  elements.redim_preserve({{0, k}});
  elements.set({k}, value);
}

}  // namespace

void cQorv6::ClearPendingEvents() {
  Pending.EventTypes = empty_queue_array();
  Pending.RecordPaths = empty_queue_array();
  for (Variant &values : Pending.Values) values = empty_queue_array();
}

void cQorv6::QueueEvent(int32_t event_type, const com::Ptr<qv::IRecordPath> &path, Variant value1, Variant value2,
                        Variant value3, Variant value4, Variant value5) {
  const int32_t k = Pending.EventTypes.array().ubound() + 1;
  append(Pending.EventTypes, k, Variant(event_type));
  append(Pending.RecordPaths, k, path ? Variant(path) : Variant());
  const std::array<Variant *, 5> values{&value1, &value2, &value3, &value4, &value5};
  for (size_t v = 0; v < values.size(); ++v) append(Pending.Values[v], k, std::move(*values[v]));
}

void cQorv6::FlushEvents(Variant block_identifier) {
  const int32_t k = Pending.EventTypes.array().ubound();
  // When the hub fails otherwise than by being gone, the entries stay queued and the error goes
  // to the caller.
  if (k > 0) {
    const bool named = block_identifier.type() == com::VarType::String;
    const std::string event = "block event" + (named ? " " + com::CStr(block_identifier) : std::string());
    ToHub(event + " of " + std::to_string(k) + " changes", [&] {
      EventHub->FireBlockEvent(block_identifier, k, Pending.EventTypes, Pending.RecordPaths, Pending.Values[0],
                               Pending.Values[1], Pending.Values[2], Pending.Values[3], Pending.Values[4]);
    });
  }
  ClearPendingEvents();
}

}  // namespace cdbserver
