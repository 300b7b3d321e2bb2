#include "com/array.h"
#include "sessions/cQorv6.h"

namespace cdbserver {
namespace {

com::Variant empty_queue_array() { return com::Variant(com::Array(com::VarType::Variant, {{0, 0}})); }

}  // namespace

void cQorv6::ClearPendingEvents() {
  Pending.EventTypes = empty_queue_array();
  Pending.RecordPaths = empty_queue_array();
  for (com::Variant &values : Pending.Values) values = empty_queue_array();
}

}  // namespace cdbserver
