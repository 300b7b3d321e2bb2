// The tag check of field validation: a value that names a tag of the object table.
#pragma once

#include <cstdint>
#include <string>

struct QVCFG_CDB;
struct QVCFG_FLD;

struct TagCheck {
    int32_t code = 0;             // VNOERR or the code of the first failing step
    bool has_extension = false;   // the reference names a member extension
};

// Checks the reference (trailing blanks removed) in the column of the table's current row:
// syntax, existence, structure and member, domain, defining task, dimensions and type.
TagCheck val_tag(QVCFG_CDB* table, const QVCFG_FLD* column, const std::string& reference);
