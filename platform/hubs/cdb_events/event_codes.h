// How the table-change hub turns a change into the event its sinks receive.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "com/variant.h"
#include "hubs/delivery.h"

namespace cdb_events {

// The event of a single change: record events carry the path object, its text (value 1) and,
// but for a deletion, value 2; tag events values 1 and 2. Nothing for a code the hub does not
// know.
std::optional<hubs::Event> change_event(int32_t code, const com::Variant &path,
                                        const std::array<com::Variant, 5> &values);

// BlockEvent with the block's identifier, its number of events and its seven arrays.
hubs::Event block_event(const com::Variant &block_identifier, int32_t number_of_events,
                        const std::array<com::Variant, 7> &arrays);

}  // namespace cdb_events
