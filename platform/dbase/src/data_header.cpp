/*
 * Translates between the raw header bytes of a data file and a DataLayout with its Field4 list.
 * Reading has a fixed order: parse_file_facts fills in the lengths, and parse_descriptors then
 * relies on header_len and record_len in the same layout. Both store values before they check
 * them, so after e4data the layout is partly filled. build_header goes the other way, from columns
 * to bytes.
 */
#include "data_header.h"

#include <cstring>
#include <ctime>

#include "byte_order.h"

namespace dbase {
namespace {

// Version bytes of the dBASE III and IV family (with or without memo or SQL table).
bool known_version(unsigned char v) {
    switch (v) {
        case 0x03: case 0x04: case 0x30: case 0x31: case 0x43: case 0x63:
        case 0x83: case 0x8B: case 0x8E: case 0xCB: case 0xF5:
            return true;
        default:
            return false;
    }
}

bool width_fits(char type, int len) {
    switch (type) {
        case 'C': return len >= 1 && len <= 255;
        case 'N': case 'F': return len >= 1 && len <= 20;
        case 'L': return len == 1;
        case 'D': return len >= 1 && len <= 255;
        case 'M': return len == 10;
        default: return false;
    }
}

}  // namespace

int parse_file_facts(const char* facts, int64_t file_size, DataLayout& layout) {
    layout.version = static_cast<unsigned char>(facts[0]);
    layout.record_count = static_cast<int32_t>(get32(facts + 4));
    layout.header_len = get16(facts + 8);
    layout.record_len = get16(facts + 10);
    layout.production = facts[kProductionFlagAt] == 1;
    if (!known_version(layout.version)) return e4data;
    if (layout.record_count < 0) return e4data;
    if (layout.header_len < kFileFacts + kDescriptor + 1 || layout.record_len < 2) return e4data;
    // Computed in 64 bits because the count times the record length can exceed an int. Only a file
    // that is too short is refused; extra bytes, such as the end byte, pass.
    int64_t needed = layout.header_len + int64_t{layout.record_count} * layout.record_len;
    if (needed > file_size) return e4data;
    return 0;
}

int parse_descriptors(const char* header, DataLayout& layout) {
    layout.fields.clear();
    int offset = 1;
    // Ends at the terminator or at header_len. With a header_len of 65 and no terminator at byte
    // 64, a second descriptor would end at 96 and is refused.
    for (int at = kFileFacts; at < layout.header_len && header[at] != kHeaderEnd; at += kDescriptor) {
        if (at + kDescriptor > layout.header_len) return e4data;
        const char* d = header + at;
        Field4 field;
        field.name.assign(d, strnlen(d, 11));
        field.type = d[11];
        field.len = static_cast<unsigned char>(d[16]);
        field.dec = static_cast<unsigned char>(d[17]);
        field.offset = offset;
        if (field.name.empty() || !width_fits(field.type, field.len)) return e4data;
        offset += field.len;
        layout.fields.push_back(std::move(field));
    }
    // The offset began at 1 for the deletion flag, so it must end as the whole record length:
    // columns of 10 and 8 bytes give 19.
    if (layout.fields.empty() || offset != layout.record_len) return e4data;
    return 0;
}

// Also sets the offsets in the caller's vector. The image starts as zeros, so the record count and
// the production flag need no write.
std::string build_header(std::vector<Field4>& fields) {
    int header_len = kFileFacts + kDescriptor * static_cast<int>(fields.size()) + 1;
    std::string image(static_cast<size_t>(header_len), '\0');
    char* h = image.data();
    int offset = 1;
    for (size_t i = 0; i < fields.size(); ++i) {
        Field4& field = fields[i];
        field.offset = offset;
        char* d = h + kFileFacts + kDescriptor * static_cast<int>(i);
        std::memcpy(d, field.name.data(), field.name.size());
        d[11] = field.type;
        d[16] = static_cast<char>(field.len);
        d[17] = static_cast<char>(field.dec);
        offset += field.len;
    }
    h[0] = 0x03;
    stamp_date(h + 1);
    put16(h + 8, static_cast<uint32_t>(header_len));
    put16(h + 10, static_cast<uint32_t>(offset));
    h[29] = 0x57;  // language driver: Windows ANSI, the code page of the system's texts
    h[header_len - 1] = kHeaderEnd;
    return image;
}

void stamp_date(char* three_bytes) {
    std::time_t now = std::time(nullptr);
    std::tm parts {};
    localtime_r(&now, &parts);
    // tm_year counts from 1900, so 2024 is stored as 124.
    three_bytes[0] = static_cast<char>(parts.tm_year % 256);
    three_bytes[1] = static_cast<char>(parts.tm_mon + 1);
    three_bytes[2] = static_cast<char>(parts.tm_mday);
}

}  // namespace dbase
