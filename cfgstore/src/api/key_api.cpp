// The key-list family of the API: the entries of a loaded key file, by position.
#include "api/api_text.h"
#include "model/keyfile.h"
#include "qvcfg.h"

namespace {

// The entry at index, or null outside the list.
const QVCFG_KEY* nth_entry(const QVCFG_KEYLIST* keys, int32_t index) {
    if (index < 0) return nullptr;
    const QVCFG_KEY* entry = keys->first;
    for (int32_t i = 0; entry != nullptr && i < index; ++i) entry = entry->next;
    return entry;
}

// Stores the part of the entry at index; the address keeps its value outside the list.
template <typename Out, typename Take>
int32_t nth_part(const QVCFG_KEYLIST* keys, int32_t index, Out* out, Take take) {
    if (keys == nullptr || out == nullptr) return QVCFG_E_INVARG;
    const QVCFG_KEY* entry = nth_entry(keys, index);
    if (entry == nullptr) return QVCFG_E_NOTFOUND;
    *out = take(entry);
    return QVCFG_E_GOOD;
}

}  // namespace

extern "C" {

QVCFG_API const char* qvCfgKey_get_filename(QVCFG_KEYLIST* keys) {
    return api_text_of(keys, &QVCFG_KEYLIST::name);
}

QVCFG_API int32_t qvCfgKey_num(QVCFG_KEYLIST* keys) {
    return api_number_of(keys, &QVCFG_KEYLIST::count);
}

QVCFG_API int32_t qvCfgKey_nth_label(QVCFG_KEYLIST* keys, int32_t index, const char** label) {
    return nth_part(keys, index, label, [](const QVCFG_KEY* e) -> const char* { return e->label; });
}

QVCFG_API int32_t qvCfgKey_nth_token(QVCFG_KEYLIST* keys, int32_t index, const char** token) {
    return nth_part(keys, index, token, [](const QVCFG_KEY* e) -> const char* { return e->token; });
}

QVCFG_API int32_t qvCfgKey_nth_id(QVCFG_KEYLIST* keys, int32_t index, int32_t* id) {
    return nth_part(keys, index, id, [](const QVCFG_KEY* e) { return e->id; });
}

}  // extern "C"
