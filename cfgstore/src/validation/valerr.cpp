// Validation error records: the caller's record of the first value that a row validation
// refused, four fixed text fields.
#include <cstdlib>
#include <cstring>

#include "qvcfg.h"

struct QVCFG_VALERR {
    char ctname[17];
    char fldname[17];
    char fldvalue[257];
    char valmsg[129];
};

namespace {

// Copies at most size - 1 characters and zero-fills the rest of the field, so a shorter text
// leaves no tail of the one before and the field always ends within its size.
template <size_t N>
const char* set_field(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    if (text != nullptr) std::memcpy(field, text, strnlen(text, N - 1));
    return field;
}

}  // namespace

extern "C" {

QVCFG_API int32_t qvCfgValErr_create(QVCFG_VALERR** valerr) {
    if (valerr == nullptr) return QVCFG_E_INVARG;
    // Cleared at once: the fields are terminated before any row operation touches them.
    *valerr = static_cast<QVCFG_VALERR*>(std::calloc(1, sizeof(QVCFG_VALERR)));
    return *valerr != nullptr ? QVCFG_E_GOOD : QVCFG_E_MEMORY;
}

QVCFG_API int32_t qvCfgValErr_clear(QVCFG_VALERR* valerr) {
    if (valerr == nullptr) return QVCFG_E_INVARG;
    std::memset(valerr, 0, sizeof *valerr);
    return QVCFG_E_GOOD;
}

QVCFG_API int32_t qvCfgValErr_destroy(QVCFG_VALERR** valerr) {
    if (valerr == nullptr || *valerr == nullptr) return QVCFG_E_INVARG;
    std::free(*valerr);
    *valerr = nullptr;
    return QVCFG_E_GOOD;
}

QVCFG_API const char* qvCfgValErr_get_ctname(QVCFG_VALERR* valerr) {
    return valerr != nullptr ? valerr->ctname : nullptr;
}

QVCFG_API const char* qvCfgValErr_get_fldname(QVCFG_VALERR* valerr) {
    return valerr != nullptr ? valerr->fldname : nullptr;
}

QVCFG_API const char* qvCfgValErr_get_fldvalue(QVCFG_VALERR* valerr) {
    return valerr != nullptr ? valerr->fldvalue : nullptr;
}

QVCFG_API const char* qvCfgValErr_get_valmsg(QVCFG_VALERR* valerr) {
    return valerr != nullptr ? valerr->valmsg : nullptr;
}

QVCFG_API const char* qvCfgValErr_set_ctname(QVCFG_VALERR* valerr, const char* text) {
    return valerr != nullptr ? set_field(valerr->ctname, text) : nullptr;
}

QVCFG_API const char* qvCfgValErr_set_fldname(QVCFG_VALERR* valerr, const char* text) {
    return valerr != nullptr ? set_field(valerr->fldname, text) : nullptr;
}

QVCFG_API const char* qvCfgValErr_set_fldvalue(QVCFG_VALERR* valerr, const char* text) {
    return valerr != nullptr ? set_field(valerr->fldvalue, text) : nullptr;
}

QVCFG_API const char* qvCfgValErr_set_valmsg(QVCFG_VALERR* valerr, const char* text) {
    return valerr != nullptr ? set_field(valerr->valmsg, text) : nullptr;
}

QVCFG_API const char* qvCfgValErr_set(QVCFG_VALERR* valerr, const char* ctname, const char* fldname,
                                      const char* fldvalue, const char* valmsg) {
    if (valerr == nullptr) return nullptr;
    qvCfgValErr_set_ctname(valerr, ctname);
    qvCfgValErr_set_fldname(valerr, fldname);
    qvCfgValErr_set_fldvalue(valerr, fldvalue);
    return qvCfgValErr_set_valmsg(valerr, valmsg);
}

}  // extern "C"
