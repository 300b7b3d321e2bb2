/*
 * Ties the registry's write level to an object's life; taken_ lets the destructor release only a
 * granted one.
 */
#include "rows/write_mode.h"

#include "session/lock_registry.h"
#include "table/msgbox.h"

RowWriteMode::RowWriteMode() {
    const int32_t code = cmlock_begin_write();
    taken_ = code == 0;
    if (!taken_) cfg_msg_error(cmlock_error_text(code));
}

RowWriteMode::~RowWriteMode() {
    if (taken_) cmlock_end_write(0);
}
