// The library functions whose method differs from a plain call: texts read through buffers
// (which grow until the text fits, so that none is cut), the session close that makes
// everything it reached stale, and the few whose answer the method turns into another kind.
#pragma once

#include <cstdint>
#include <string>

#include "qvcfg.h"

namespace tablecontrol {

int32_t close_session(QVCFG_SESS **session);
// GetDefineValue: True when the library knows the name.
bool define_value(const char *name, int32_t *value);
// The value getters: the status, with the whole value in *text.
int32_t field_value(QVCFG_FLD *field, std::string *text);
int32_t selection_value(QVCFG_SELFLD *selection, std::string *text);
int32_t domain_value(QVCFG_DOMFLD *domain, std::string *text);
int32_t row_id_value(QVCFG_FLD *row_id, std::string *text);
// Attribute texts and help texts ("" when there is none).
std::string tag_attribute(QVCFG_TAG *tag, int32_t attribute);
std::string xref_attribute(QVCFG_XREF *xref, int32_t attribute);
std::string field_help(QVCFG_CDB *table, QVCFG_FLD *field);
std::string table_help(QVCFG_CDB *table);
// The path of a text entry ("" when the library gives none).
const char *text_path(QVCFG_TEXT *entry);
// HandleCount: live handles of the kind named ("" for every kind); -2 for another name.
int32_t handle_count(const char *kind);

}  // namespace tablecontrol
