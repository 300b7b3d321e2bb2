// Batch lines are outside text: whatever a line holds (as read, or with variables expanded into
// it), the parser answers one of its kinds, and a line it takes as a program names one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "batch/batch_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string expanded = batch::expand(text, [&](const std::string& name) -> std::optional<std::string> {
        if (name.size() % 2 == 0) return std::nullopt;
        return text;
    });
    for (const std::string& line : {text, expanded}) {
        batch::Line parsed = batch::parse_line(line);
        if ((parsed.kind == batch::Line::Kind::program || parsed.kind == batch::Line::Kind::program_find) &&
            parsed.argv.empty()) {
            std::abort();
        }
    }
    return 0;
}
