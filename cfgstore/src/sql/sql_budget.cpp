/*
 * Rations a fixed stock of units among open tables. budget_reserve takes a slot and its units,
 * closing the longest unused tables until the request fits; budget_record_use then attaches the
 * table and stamps its use, and budget_release gives the units back. Eviction depends on
 * sv_table_close leading to budget_release, the only place where the free count grows.
 */
#include "sql/sql_budget.h"

#include <vector>

#include "sql/sql_connection.h"
#include "time_helpers.h"

namespace {

struct Slot {
    SV_TABLE* table = nullptr;
    int32_t last_use = 0;
    int32_t first_use = 0;
    int32_t units = -1;  // -1: free
};

constexpr int32_t kMinSlots = 40;
constexpr int32_t kMaxSlots = 200;

int32_t g_slot_count = kMinSlots;
std::vector<Slot> g_slots;  // made by the first reservation
int32_t g_free_units = 0;
int16_t g_most_recent = -1;

int32_t now_seconds() { return utc_seconds_now(nullptr); }

bool is_catalogue(const Slot& slot) {
    return slot.table && slot.table->kind == SV_KIND_CATALOGUE;
}

// The slot in use that has waited longest, leaving out the reservation just made and every
// catalogue; -1 when there is none.
int16_t least_recent_slot() {
    int16_t chosen = -1;
    for (size_t i = 0; i < g_slots.size(); ++i) {
        const Slot& slot = g_slots[i];
        if (slot.units < 0 || int16_t(i) == g_most_recent || is_catalogue(slot)) continue;
        // Times are whole seconds; on a tie the lower slot is kept.
        if (chosen < 0 || slot.last_use < g_slots[chosen].last_use) chosen = int16_t(i);
    }
    return chosen;
}

int16_t first_free_slot() {
    for (size_t i = 0; i < g_slots.size(); ++i)
        if (g_slots[i].units < 0) return int16_t(i);
    return -1;
}

}  // namespace

void budget_set_slots(int32_t count) {
    if (!g_slots.empty()) return;
    // 10 becomes 40 and 500 becomes 200.
    g_slot_count = count < kMinSlots ? kMinSlots : count > kMaxSlots ? kMaxSlots : count;
}

int16_t budget_reserve(int32_t units, SV_DATABASE* requester) {
    if (g_slots.empty()) {
        g_slots.assign(size_t(g_slot_count), Slot{});
        g_free_units = g_slot_count;
    }
    // With 40 units and requests of 3, thirteen fit and leave 1; the next one evicts a table of 3,
    // giving 4, and leaves 1 again.
    while (g_free_units < units) {
        const int16_t victim = least_recent_slot();
        if (victim < 0 || !g_slots[victim].table) return -1;
        const int32_t before = g_free_units;
        // Read before the close, after which the slot no longer names the table.
        SV_DATABASE* owner = g_slots[victim].table->database;
        sv_table_close(g_slots[victim].table, SV_CLOSE_EVICTED);
        if (g_free_units == before) return -1;  // the table could not be closed
        if (owner != requester) sv_database_close_idle(owner);
    }
    const int16_t slot = first_free_slot();
    if (slot < 0) return -1;
    g_slots[slot] = Slot{nullptr, now_seconds(), 0, units};
    g_free_units -= units;
    g_most_recent = slot;
    return slot;
}

void budget_record_use(int16_t slot, SV_TABLE* table) {
    if (slot < 0 || size_t(slot) >= g_slots.size()) return;
    Slot& entry = g_slots[slot];
    entry.last_use = now_seconds();
    if (!entry.table) entry.first_use = entry.last_use;
    entry.table = table;
}

void budget_release(int16_t slot) {
    // A free slot holds -1 units, so a second release must stop here or it would lower the free
    // count.
    if (slot < 0 || size_t(slot) >= g_slots.size() || g_slots[slot].units < 0) return;
    g_free_units += g_slots[slot].units;
    g_slots[slot] = Slot{};
    if (g_most_recent == slot) g_most_recent = -1;
}
