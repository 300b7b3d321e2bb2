// The tag edit behind a change of an object row through the API.
#include "tags/obj_tag_edit.h"

#include "model/acmap.h"
#include "model/model.h"
#include "qvcfg.h"
#include "session/session.h"
#include "tags/tag_attributes.h"
#include "tags/tgedit.h"
#include "tags/tgedit_intent.h"

int32_t obj_tag_edit_context(const QVCFG_CDB* table, QVCFG_TGSESS& context) {
    const QVCFG_ACDEF* def = table->acdef;
    const QVCFG_AC* ac = def != nullptr ? def->map_entry : nullptr;
    const QVCFG_SESS* sess = ac != nullptr ? ac->session : nullptr;
    if (sess == nullptr || sess->install_dir == nullptr || sess->app_dir == nullptr || sess->ac_map == nullptr)
        return QVCFG_E_MEMORY;
    context = {sess->install_dir, sess->app_dir, sess->ac_map};
    return QVCFG_E_GOOD;
}

int32_t obj_tag_edit(QVCFG_TGSESS& context, const QVCFG_TAG& current, const QVCFG_TAG& wanted) {
    QVCFG_TGEDIT* edit = nullptr;
    if (tgedit_begin(&context, current.name, &edit) != 0) return QVCFG_E_TAGEDIT;
    tgedit_take_over(edit, wanted.name);
    const int32_t rc = tgedit_run(edit, &wanted, tag_change_mask(&current, &wanted));
    tgedit_free(&edit);
    return rc == 0 ? QVCFG_E_GOOD : QVCFG_E_TAGEDIT;
}
