// The header of a dBASE IV data file: 32 bytes of file facts, one 32-byte descriptor per column,
// a 0x0D terminator; records follow, each led by its deletion flag, and a 0x1A ends the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine.h"

namespace dbase {

inline constexpr int kFileFacts = 32;
inline constexpr int kDescriptor = 32;
inline constexpr char kHeaderEnd = 0x0D;
inline constexpr char kFileEnd = 0x1A;
inline constexpr int kProductionFlagAt = 28;  // 1: a production index of the same name belongs to the file

struct DataLayout {
    unsigned char version = 0x03;
    int header_len = 0;
    int record_len = 0;
    int32_t record_count = 0;
    bool production = false;
    std::vector<Field4> fields;
};

// Checks the 32 bytes of file facts against the file's size. Answers 0 or e4data.
int parse_file_facts(const char* facts, int64_t file_size, DataLayout& layout);
// Reads the column descriptors of the whole header image. Answers 0 or e4data.
int parse_descriptors(const char* header, DataLayout& layout);
// The header image of a new file with these columns (offsets are set here).
std::string build_header(std::vector<Field4>& fields);
// Today's date as the header stores it (years since 1900, month, day).
void stamp_date(char* three_bytes);

}  // namespace dbase
