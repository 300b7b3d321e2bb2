// Reads arbitrary bytes as a help index: no input may crash the reader or make it allocate for
// a count that the bytes cannot hold, and a topic it hands out is one the bytes describe.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "help/help_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<HelpTable> tables;
    if (!help_index_parse(data, size, tables)) return 0;
    size_t entries = 0;
    for (const HelpTable& table : tables) {
        if (table.name.size() >= HELP_TABLE_NAME_SIZE) std::abort();
        for (const HelpColumn& column : table.columns)
            if (column.key.size() >= HELP_KEY_SIZE || column.file.size() >= HELP_FILE_SIZE) std::abort();
        entries += table.columns.size();
    }
    if (4 + tables.size() * HELP_TABLE_ENTRY_SIZE + entries * HELP_COLUMN_ENTRY_SIZE > size) std::abort();
    return 0;
}
