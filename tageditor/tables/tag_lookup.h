// Looking a tag up in the session's object table.
#pragma once

#include "qvcfg.h"

namespace tageditor {

// The object table, a new tag record and, when name is given, a selection positioned on that
// tag with its attributes in the record: the status of the positioning (0 found, -9 not), else
// of getting the table and the record. End with EndTagLookup whatever it answered.
int32_t LookupTag(QVCFG_SESS *session, const char *name, QVCFG_CDB **objects, QVCFG_TAG **record);
// Ends the object selection and frees the record; either may be null.
void EndTagLookup(QVCFG_CDB *objects, QVCFG_TAG **record);

// The text of a tag attribute in record; empty when it has none.
const char *TagAttribute(QVCFG_TAG *record, int32_t attribute);

}  // namespace tageditor
