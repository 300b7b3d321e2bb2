// The checks of a tag record against the object table.
#include "tags/obj_validate.h"

#include <string>
#include <strings.h>

#include "dbase/dbase.h"
#include "format_checked.h"
#include "model/model.h"
#include "msg_catalogue.h"
#include "qvcfg.h"
#include "table/cdb_selection.h"
#include "tag_reference.h"
#include "tags/tag_records.h"
#include "tags/tagdb.h"
#include "tags/tagdb_internal.h"

namespace {


// Fills the error record with the column and the record's value, and the key's text formatted
// with the value (a text without a conversion stays as it is); -17.
int32_t refuse(const QVCFG_CDB* table, QVCFG_VALERR* valerr, const char* column, const char* value,
               const char* key) {
    char text[512];
    const char* message = format_checked(text, sizeof text, msg_text(key), "s", value) >= 0 ? text : msg_text(key);
    qvCfgValErr_set(valerr, table->name, column, value, message);
    return QVCFG_E_VALERR;
}

int32_t check_tag(QVCFG_CDB* table, const QVCFG_TAG& tag, QVCFG_VALERR* valerr) {
    TAGREF ref;
    tagref_clear(&ref);
    if (tagref_parse(&ref, tag.name) != TAGREF_OK) return refuse(table, valerr, "TAGNAME", tag.name, "e_badtagsyn");
    uint16_t sizes[kMaxDimensions];
    const int16_t count = dims_parse(tag.dimen, sizes, kMaxDimensions);
    if (count < 0 || count > kMaxDimensions) return refuse(table, valerr, "TAGDIMEN", tag.dimen, "e_baddimsyn");
    if (dims_element_count(count, sizes) <= 0) return refuse(table, valerr, "TAGDIMEN", tag.dimen, "e_baddimsiz");
    if (type_exists(tagdb::bound().type, tag.type) != 1) return refuse(table, valerr, "TAGTYPE", tag.type, "e_invtype");
    if (ref.extension[0] == '\0') return QVCFG_E_GOOD;
    // A member lies in its structure's domain and has its dimensions.
    char structure_name[TAGREF_TEXT_MAX + 1];
    tagref_format(&ref, TAGREF_PART_NODE | TAGREF_PART_NAME | TAGREF_PART_SUBSCRIPTS, structure_name,
                  TAGREF_TEXT_MAX);
    QVCFG_TAG structure{};
    if (tagdb_read_tag(table, structure_name, &structure) != 0 || strcasecmp(structure.domain, tag.domain) != 0)
        return refuse(table, valerr, "TAGDOMAIN", tag.domain, "VDIFPARENT");
    if (std::string(structure.dimen) != tag.dimen) return refuse(table, valerr, "TAGDIMEN", tag.dimen, "VDIFPARENT");
    return QVCFG_E_GOOD;
}

}  // namespace

int32_t obj_validate(QVCFG_CDB* table, const QVCFG_TAG* tag, QVCFG_VALERR* valerr) {
    if (valerr != nullptr) qvCfgValErr_clear(valerr);
    if (table == nullptr || tag == nullptr || valerr == nullptr || (table->flags & CDB_RSVD_OBJECT) == 0)
        return QVCFG_E_INVARG;
    if (qvCfgCDB_lock(table, 1) != QVCFG_E_GOOD) return QVCFG_E_DBLOCK;
    int32_t rowno = -1;
    if ((table->flags & CDB_POSITIONED) != 0) qvCfgCDB_rowno(table, &rowno);
    tagdb_load_fields(table, tag);
    int32_t rc = qvCfgCDB_row_validate(table, valerr);
    if (rc == QVCFG_E_GOOD) rc = check_tag(table, *tag, valerr);
    if (rowno > 0) qvCfgCDB_select_rowno(table, rowno);
    qvCfgCDB_unlock(table, 1);
    return rc;
}
