// Path texts and catalogue lines come from files and the environment: any bytes must parse,
// print and expand without reading or writing outside their buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "msg_internal.h"
#include "path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();  // the C functions see the text up to its first zero byte
    char out[512];
    if (PATHREC* rec = path_parse(nullptr, text.c_str())) {
        path_to_string(rec, out, sizeof out);
        path_set_ext(rec, "txt");
        path_append_dir(rec, text.c_str());
        path_free(rec);
    }
    if (PATHREC* rec = path_set_dir(nullptr, text.c_str())) {
        char* heap = path_to_string(rec, nullptr, 0);
        std::free(heap);
        path_free(rec);
    }
    path_stowmap_n(out, sizeof out, "C:\\base", text.c_str());
    env_expand(text.c_str(), out, sizeof out);
    char name[128], ext[128];
    path_split_name(text.c_str(), name, ext);

    std::string line = text.substr(0, 511);
    char* key = nullptr;
    char* value = nullptr;
    msg_parse_line(line.data(), &key, &value);
    return 0;
}
