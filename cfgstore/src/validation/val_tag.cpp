// The tag check: a value that names a tag must name one of the object table that fits the
// row's domain, the column's kind of tag, the tag's dimensions and the tag types the column
// allows.
#include "validation/val_tag.h"

#include <cstring>
#include <string>

#include "model/keyfile.h"
#include "model/model.h"
#include "model/model_text.h"
#include "qvcfg_valmod.h"
#include "table/table_errors.h"
#include "tag_reference.h"
#include "tags/tag_text.h"
#include "tags/tagdb.h"
#include "validation/val_text.h"

namespace {

constexpr int32_t kNameMax = 32;
constexpr int32_t kAttributeSize = 33;

int32_t parse_code(int32_t rc) {
    switch (rc) {
    case TAGREF_E_COUNT: return VBADDIMSIZ;
    case TAGREF_E_LIST: return VBADDIMSYN;
    case TAGREF_E_LENGTH: return VBADTAGSIZ;
    default: return VBADTAGCHR;
    }
}

// One attribute of the tag into value; false when it cannot be read.
bool attribute(QVCFG_CDB* object, int32_t id, const char* name, std::string& value) {
    char buffer[kAttributeSize] = "";
    if (tagdb_get_attr(object, id, name, buffer, sizeof buffer) != 0) return false;
    value = val_trimmed(buffer);
    return true;
}

// The tag's domain must be the row's domain or one of its ancestors; VNOERR, VINVDOMAIN or
// VTAGIOERR.
int32_t domain_code(QVCFG_CDB* table, QVCFG_CDB* object, const char* name) {
    std::string domain;
    if (!attribute(object, TAGDB_DOMAIN, name, domain)) return VTAGIOERR;
    const QVCFG_DOMFLD* field = table->domain_field;
    if (field == nullptr || field->value == nullptr) return VINVDOMAIN;
    return domain_reaches(val_trimmed(field->value).c_str(), domain.c_str()) == 0 ? VNOERR : VINVDOMAIN;
}

// The tag's type must be in the type table and, when the column lists the tag types it
// allows, one of them; VNOERR, VINVTYPE or VTAGIOERR.
int32_t type_code(const QVCFG_FLD* column, QVCFG_CDB* object, const char* name) {
    std::string type;
    if (!attribute(object, TAGDB_TYPE, name, type)) return VTAGIOERR;
    QVCFG_CDB* types = tagdb_type_table();
    if (types == nullptr) return VTAGIOERR;
    types->engine_error = ECM_ERROR;  // kept by an access that fails; a seek sets its own code
    if (type_exists(types, type.c_str()) != 1) {
        if (types->engine_error >= 0) return VINVTYPE;
        cdb_report_error(types);
        return VTAGIOERR;
    }
    if (column->key_list == nullptr) return VNOERR;
    for (const QVCFG_KEY* key = column->key_list; key != nullptr; key = key->next)
        if (text_equal_nocase(val_trimmed(key->label).c_str(), type.c_str())) return VNOERR;
    return VINVTYPE;
}

int32_t check(QVCFG_CDB* table, const QVCFG_FLD* column, const std::string& reference, bool& has_extension) {
    if (reference.empty()) return (column->flags & FLD_NOBLANK) != 0 ? VREQBLNK : VNOERR;

    TAGREF ref;
    tagref_clear(&ref);
    const int32_t rc = tagref_parse(&ref, reference.c_str());
    if (rc != TAGREF_OK) return parse_code(rc);
    has_extension = ref.extension[0] != '\0';
    char name[kNameMax + 1] = "";
    if (tagref_format(&ref, TAGREF_PARTS_NO_SUBSCRIPTS, name, kNameMax) > kNameMax) return VBADTAGSIZ;

    QVCFG_CDB* object = tagdb_object_table();
    if (object == nullptr) return VTAGIOERR;
    // Only a seek that ran sets the not-found code; an access that fails leaves an error.
    object->engine_error = ECM_ERROR;
    if (tagdb_find_tag(object, name) != 1) {
        if (object->engine_error != ECM_NOTFND) {
            cdb_report_error(object);
            return VTAGIOERR;
        }
        return column->type == ct_rtag ? VTAGREF : VTAGNOTDEF;
    }

    // A member is named by its structure's name and its extension, so the structure decides.
    if (!has_extension && tagdb_is_structure(object, name) == 1) return VINVMEMBER;
    if (has_extension) {
        char structure[kNameMax + 1] = "";
        tagref_format(&ref, TAGREF_PART_NODE | TAGREF_PART_NAME, structure, kNameMax);
        if (tagdb_is_structure(object, structure) != 1) return VBADTAGCHR;
    }

    if (const int32_t code = domain_code(table, object, name); code != VNOERR) return code;

    if (column->type == ct_dtag) {
        std::string task;
        if (!attribute(object, TAGDB_TASK, name, task)) return VTAGIOERR;
        const char* own = table->acdef != nullptr ? table->acdef->task : nullptr;
        if (!task.empty() && !text_equal_nocase(task.c_str(), val_trimmed(own).c_str())) return VTAGDEF;
    }

    std::string dimensions;
    if (!attribute(object, TAGDB_DIMEN, name, dimensions)) return VTAGIOERR;
    if (tagref_subscripts_fit(dimensions.c_str(), ref.subscripts) != 0) return VBADDIMSIZ;

    // The domain once more, on a fresh read of the row.
    if (const int32_t code = domain_code(table, object, name); code != VNOERR) return code;

    return type_code(column, object, name);
}

}  // namespace

TagCheck val_tag(QVCFG_CDB* table, const QVCFG_FLD* column, const std::string& reference) {
    TagCheck result;
    result.code = check(table, column, reference, result.has_extension);
    return result;
}
