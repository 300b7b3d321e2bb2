// Display texts of a build-identification record, built from the catalogue domain "build_id".
#include <cstdlib>
#include <cstring>

#include "build_id_internal.h"
#include "format_checked.h"
#include "msg_catalogue.h"

namespace {

constexpr const char* kDefaultYears = "1994-2026";

// The catalogue format filled with the texts (kinds "s", "ss" ...) as a new heap string.
char* filled(const char* key, const char* kinds, const char* a, const char* b = "",
             const char* c = "") {
    build_id_load_texts();
    char text[1024];
    if (format_checked(text, sizeof text, msg_text(key), kinds, a, b, c) < 0) text[0] = '\0';
    return build_id::heap_copy(text);
}

}  // namespace

using build_id::valid;

extern "C" {

char* build_id_product_text(const BUILD_ID* id) {
    build_id_load_texts();
    const char* key = valid(id) ? id->product : "BID_QORVSYS";
    // The text is kept to 511 characters, as the product line of the notices has room for.
    char text[512];
    std::strncpy(text, msg_text(key), sizeof text - 1);
    text[sizeof text - 1] = '\0';
    return build_id::heap_copy(text);
}

char* build_id_release_text(const BUILD_ID* id) {
    build_id_load_texts();
    char release[26] = "?.?.?";
    const char* stage = msg_text("BID_PRODUCTION");
    const char* os = "????";
    if (valid(id)) {
        if (build_id_release_string(id, release, sizeof release) == nullptr) release[0] = '\0';
        stage = build_id_stage_name(id->stage);
        os = msg_text(id->os);
    }
    return filled("BID_RELEASE", "sss", stage, release, os);
}

char* build_id_cycle_text(const BUILD_ID* id) {
    char cycle[32] = "00.00";
    if (valid(id) && build_id_cycle_string(id, cycle, sizeof cycle) == nullptr) cycle[0] = '\0';
    return filled("BID_CS", "s", cycle);
}

char* build_id_years_text(const BUILD_ID* id) {
    return filled("BID_COPYRIGHT", "s", valid(id) ? id->years : kDefaultYears);
}

char* build_id_rights_text(void) {
    build_id_load_texts();
    return build_id::heap_copy(msg_text("BID_ARR"));
}

}  // extern "C"
