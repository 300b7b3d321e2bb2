// The process-wide budget of tables open through the SQL catalogue: a table of slots, each
// holding some units of a fixed total. The catalogue of a database holds 2 units and is never
// evicted; a user table holds 1 plus 1 per index and gives way, least recently used first.
#pragma once

#include <cstdint>

struct SV_DATABASE;
struct SV_TABLE;

// Reserves units for a table of requester about to open, closing tables used least recently
// when the free units fall short; the slot number, or -1 when no room can be made.
int16_t budget_reserve(int32_t units, SV_DATABASE* requester);
// Records that the slot's table was used now (the first use is kept too).
void budget_record_use(int16_t slot, SV_TABLE* table);
// Returns the slot's units; the slot is free again.
void budget_release(int16_t slot);
// Sets the number of slots and units before the first reservation (clamped to 40..200).
void budget_set_slots(int32_t count);
