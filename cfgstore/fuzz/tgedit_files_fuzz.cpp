// Reads an arbitrary file as the message file of the tag edits and as a tag-edit input file:
// no input may crash the readers, and every message shown is a text of at most one line piece.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "qvcfg.h"
#include "tags/tgedit_files.h"
#include "tags/tgedit_input.h"
#include "tags/tgedit_messages.h"
#include "temp_dir.h"

namespace {

const TempDir& scratch() {
    static const TempDir dir;
    return dir;
}

int32_t checking_handler(const char* caption, const char* message, int32_t) {
    if (std::strlen(message) > 255 || std::strlen(caption) > 49 + 4 + 200) std::abort();
    return 0;
}

void write_input(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvCfg_set_msgbox_handler(checking_handler);
    const char* dir = scratch().path().c_str();
    write_input(scratch() / "xxtgedit.teo", data, size);
    tgedit_msg_show(dir, TGEDIT_MESSAGES_NAME);
    std::string path;
    if (tgedit_file_path(dir, "fuzz", TGEF_KIND_INPUT, path) != 0) std::abort();
    write_input(scratch() / "fuzz.tei", data, size);
    if (TGEF_HEADER* reader = tgef_open(path)) {
        TGEF_ITEM item;
        while (tgef_read_item(reader, item) == 0)
            if (std::strlen(item.xref.subrid) >= sizeof item.xref.subrid) std::abort();
        tgef_free(reader);
    }
    return 0;
}
