// Reads an arbitrary file as an .ac definition: no input may crash the reader or the model, leak
// the definition's records or leave the reader's state behind for the next file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "acfile/ac_parse.h"
#include "model/acdef.h"
#include "qvcfg.h"
#include "temp_dir.h"

namespace {

// The input is written to a private directory, which is removed when the run ends.
const std::string& input_path() {
    static const TempDir scratch;
    static const std::string path = scratch / "input.ac";
    return path;
}

int32_t quiet_handler(const char*, const char*, int32_t) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(input_path().c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
    qvCfg_set_msgbox_handler(quiet_handler);
    QVCFG_ACDEF* def = acdef_new("fuzz.ac");
    if (def == nullptr) return 0;
    ac_parse(input_path().c_str(), def);
    acdef_free(def);
    std::free(def);
    return 0;
}
