// Compiles arbitrary text as an expression over a small set of columns and, when it compiles,
// evaluates it on a record buffer made from the same input: neither step may crash, read out of
// bounds or write past the key length.
#include "expression.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

using dbase::expr::Column;

const std::vector<Column>& columns() {
    static const std::vector<Column> list = {
        {"NAME", 'C', 10, 0, 1},  {"DOMAIN", 'C', 8, 0, 11}, {"X", 'N', 5, 0, 19},
        {"PRICE", 'N', 8, 2, 24}, {"BIRTH", 'D', 8, 0, 32},  {"STAMP", 'D', 17, 0, 40},
        {"FLAG", 'L', 1, 0, 57},  {"WIDE", 'C', 255, 0, 58},
    };
    return list;
}

constexpr std::size_t kRecordLength = 58 + 255;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    int error = 0;
    auto expression = dbase::expr::Expression::compile(source, columns(), error);
    if (!expression) return 0;

    std::vector<char> record(kRecordLength, ' ');
    std::memcpy(record.data(), data, std::min(size, record.size()));
    std::vector<char> key(static_cast<std::size_t>(expression->length()));
    expression->eval_text(record.data(), key.data());
    (void)expression->eval_number(record.data());
    (void)expression->eval_logical(record.data());
    return 0;
}
