// The number and text-length checks of field validation.
#pragma once

#include <cstdint>

struct QVCFG_FLD;

// Checks value as a number of the column's base (hexadecimal, octal or decimal by its flags)
// and, with the range flag, against its limits; VNOERR, VBADNUM, VLOW or VHI.
int32_t val_number(const QVCFG_FLD* column, const char* value);

// Checks the length of a text constant (value without its leading quote) against the column's
// integer limits, unless both are 0; VNOERR, VSTRLOW or VSTRHI.
int32_t val_text_length(const QVCFG_FLD* column, const char* value);
