// The file path of a text-file entry: its file pattern, with the domain filled in for
// "%s", taken in the application directory of the entry's session.
#pragma once

#include <cstdint>

#include "model/model.h"

// Builds the entry's path into its text path record; 0, or -11 without a session, -3 when
// memory runs out, -30 for an entry whose domain is still empty, -2 for a record that is no
// text entry, -1 when the path cannot be parsed or does not fit.
int32_t text_build_path(QVCFG_TEXT* entry);

// Writes the text path record as a native path into the entry's text name buffer; 0, or -1
// when it does not fit.
int32_t text_write_name(QVCFG_TEXT* entry);
