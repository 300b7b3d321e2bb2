// tblpeek <file.ct>: one line per table of a run-time table file, "<name> <type> <record width>
// <record count>". Exit 1 when the file cannot be read.
#include <cstdio>
#include <cstring>
#include <string>

#include "ct_file.h"
#include "standin/standin.h"

namespace {

int peek(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    CT_FILE ct = {};
    if (ct_open(&ct, dir.c_str(), name.c_str()) != 0) {
        std::fprintf(stderr, "tblpeek: %s cannot be read\n", path.c_str());
        return 1;
    }
    for (uint32_t i = 0; i < ct.table_count; ++i) {
        if (ct_select_table(&ct, static_cast<int32_t>(i)) != 0) continue;
        std::string table(ct.table.name, strnlen(ct.table.name, sizeof ct.table.name));
        std::printf("%s %u %u %u\n", table.c_str(), ct.table.type, ct.table.record_length, ct.table.record_count);
    }
    ct_close(&ct);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    standin::record_call(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tblpeek <file.ct>\n");
        return standin::finish(1);
    }
    return standin::finish(peek(standin::native(argv[1])));
}
