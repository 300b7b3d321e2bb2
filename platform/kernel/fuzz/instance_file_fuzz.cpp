// Instance files are written by other processes and may be cut short or damaged: the parser
// must answer nothing or a state that prints and parses back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "instance_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<kernel::detail::InstanceState> state = kernel::detail::parse_instance(text);
    if (!state) return 0;
    std::string printed = kernel::detail::print_instance(*state);
    std::optional<kernel::detail::InstanceState> again = kernel::detail::parse_instance(printed);
    if (!again || kernel::detail::print_instance(*again) != printed) std::abort();
    return 0;
}
