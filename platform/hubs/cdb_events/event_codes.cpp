/*
 * Translates a change code into the dispatch id and arguments of the sinks' call, through a table
 * that gives each known code an id and an argument shape. A block of changes bypasses the table:
 * it has one fixed id, and its arrays are passed on unopened.
 */
#include "event_codes.h"

#include "interfaces/event_hub.h"

namespace cdb_events {
namespace {

// Which of the path and the values a call takes. Values 3 to 5 are used by none of the shapes.
enum class Shape { record, record_without_value2, tag };

struct Route {
  int32_t code;
  com::DispId dispid;
  Shape shape;
};

// The dispatch ids of IQorvEventServerEvents, one table for every sink.
constexpr Route routes[] = {
    {qv::CDB_ADDED_RECORD, 1, Shape::record},   {qv::CDB_UPDATED_RECORD, 2, Shape::record},
    {qv::CDB_DELETED_RECORD, 3, Shape::record_without_value2},
    {qv::CDB_MOVED_RECORD, 4, Shape::record},   {qv::CDB_ADDED_TAG, 5, Shape::tag},
    {qv::CDB_UPDATED_TAG, 6, Shape::tag},       {qv::CDB_DELETED_TAG, 7, Shape::tag},
    {qv::CDB_UPDATED_FILE, 8, Shape::record},   {qv::CDB_DELETED_FILE, 9, Shape::record},
};

constexpr com::DispId block_dispid = 10;

}  // namespace

std::optional<hubs::Event> change_event(int32_t code, const com::Variant &path,
                                        const std::array<com::Variant, 5> &values) {
  for (const Route &route : routes) {
    if (route.code != code) continue;
    switch (route.shape) {
      case Shape::record: return hubs::Event{route.dispid, {path, values[0], values[1]}};
      // CDB_DELETED_RECORD, for example, becomes id 3 with the path and value 1.
      case Shape::record_without_value2: return hubs::Event{route.dispid, {path, values[0]}};
      case Shape::tag: return hubs::Event{route.dispid, {values[0], values[1]}};
    }
  }
  return std::nullopt;
}

hubs::Event block_event(const com::Variant &block_identifier, int32_t number_of_events,
                        const std::array<com::Variant, 7> &arrays) {
  hubs::Event event{block_dispid, {block_identifier, com::Variant(number_of_events)}};
  // The seven arrays follow the identifier and the count, which makes nine arguments.
  event.args.insert(event.args.end(), arrays.begin(), arrays.end());
  return event;
}

}  // namespace cdb_events
