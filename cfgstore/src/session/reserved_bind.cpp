#include "session/reserved_bind.h"

#include "session/lock_registry.h"
#include "model/model.h"
#include "msg_catalogue.h"
#include "table/msgbox.h"
#include "model/qv6_compat.h"
#include "model/reserved.h"
#include "table/table_errors.h"
#include "table/table_layer.h"
#include "tags/tagdb.h"

namespace {

// The order in which the tables are opened and closed, with their bits in the bound set.
struct BindSlot {
    ReservedAc which;
    uint32_t bit;
};
constexpr BindSlot kBindOrder[] = {{ReservedAc::object, 1},
                                   {ReservedAc::type, 2},
                                   {ReservedAc::xref, 4},
                                   {ReservedAc::domain, 8}};

uint32_t bound = 0;

QVCFG_CDB* reserved_table(ReservedAc which) { return reserved_acdef(which)->first_cdb; }

// Opens one reserved table; 0, or the table layer's code of the failure. A failure is never
// answered as 0 or as -1, which the session takes for the tag database or the registry.
int32_t open_table(const char* app_dir, ReservedAc which) {
    QVCFG_CDB* table = reserved_table(which);
    if (table == nullptr) return ECM_OPNDB;
    table->buffer_size = static_cast<uint32_t>(table->field_count);
    if (cdb_open(app_dir, table, 0) == 0) return 0;
    int32_t code = table->engine_error;
    return code == 0 || code == -1 ? ECM_OPNDB : code;
}

}  // namespace

int32_t reserved_bind(const char* app_dir) {
    if (!reserved_loaded(ReservedAc::domain) || bound != 0) return -1;
    for (const BindSlot& slot : kBindOrder) {
        int32_t code = open_table(app_dir, slot.which);
        if (code != 0) {
            reserved_unbind();
            cfg_msg_error(msg_text("notag"));
            return code;
        }
        bound |= slot.bit;
    }
    if (tagdb_bind(reserved_table(ReservedAc::object), reserved_table(ReservedAc::type),
                   reserved_table(ReservedAc::xref), reserved_table(ReservedAc::domain)) != 0) {
        reserved_unbind();
        return -1;
    }
    int32_t code = cmlock_open(app_dir);
    if (code != 0) {
        cfg_msg_error(cmlock_error_text(code));
        reserved_unbind();
        return -1;
    }
    return 0;
}

int32_t reserved_unbind() {
    cmlock_close();
    tagdb_unbind();
    for (const BindSlot& slot : kBindOrder) {
        if ((bound & slot.bit) != 0) cdb_close(reserved_table(slot.which));
    }
    bound = 0;
    qv6_compat_set(0);
    return 0;
}
