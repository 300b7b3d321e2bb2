// A validation module for the tests: its answers follow the value it is given.
#include <cstring>

#include "qvcfg_valmod.h"

extern "C" {

// "BAD" is invalid as a number; "GOOD" is valid; "FILL" is filled with a default; anything
// else goes on to the library's own checks.
QVCFG_API int32_t qvCfgValMod_validate(QVCFG_CDB*, QVCFG_FLD*, char* value, int8_t* code) {
    if (std::strcmp(value, "BAD") == 0) {
        *code = VBADNUM;
        return -1;
    }
    if (std::strcmp(value, "GOOD") == 0) return 0;
    if (std::strcmp(value, "FILL") == 0) {
        std::strcpy(value, "FILLED");
        return 1;
    }
    return 2;
}

// A text of its own for VBADNUM only.
QVCFG_API const char* qvCfgValMod_text(int32_t code) {
    return code == VBADNUM ? "the module refuses this number" : nullptr;
}

}  // extern "C"
