// Opens arbitrary bytes as a data file with its production index and works on what opened:
// walks every order, seeks, appends, changes and packs. Nothing may crash or read out of bounds;
// a damaged file answers an error code.
//
// Input: two bytes (little-endian) give the length of the data file's bytes that follow; the
// rest of the input is the index file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "dbase/dbase.h"
#include "temp_dir.h"

namespace {

const std::string& directory() {
    static const TempDir scratch;
    return scratch.path();
}

void write(const std::string& path, const uint8_t* bytes, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes),
                                                                  static_cast<std::streamsize>(size));
}

void walk(dbase::Data4* data) {
    int steps = 0;
    for (int rc = dbase::d4top(data); rc == 0 && steps < 2000; rc = dbase::d4skip(data, 1), ++steps)
        for (int j = 1; j <= dbase::d4num_fields(data); ++j) dbase::f4str(dbase::d4field_j(data, j));
    for (int rc = dbase::d4bottom(data); rc == 0 && steps < 4000; rc = dbase::d4skip(data, -1)) ++steps;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    if (size < 2) return 0;
    size_t data_size = std::min<size_t>(input[0] | (input[1] << 8), size - 2);
    const std::string data_path = directory() + "/t.cdb";
    write(data_path, input + 2, data_size);
    write(directory() + "/t.mdx", input + 2 + data_size, size - 2 - data_size);

    dbase::Code4 code;
    dbase::code4init(&code);
    code.reports_off = true;
    code.lock_wait = false;
    code.default_unique = dbase::e4unique;
    if (dbase::Data4* data = dbase::d4open(&code, data_path.c_str())) {
        walk(data);
        for (dbase::Tag4* tag = dbase::d4tag_next(data, nullptr); tag != nullptr; tag = dbase::d4tag_next(data, tag)) {
            dbase::d4tag_select(data, tag);
            walk(data);
            dbase::d4seek(data, "B");
            dbase::d4seek_double(data, 1.5);
        }
        if (dbase::d4append_blank(data) == 0) {
            dbase::f4assign(dbase::d4field_j(data, 1), "ZZ");
            dbase::d4delete(data);
            dbase::d4update(data);
            dbase::d4remove_keys(data);
        }
        dbase::d4pack(data);
        walk(data);
    }
    dbase::code4init_undo(&code);
    return 0;
}
