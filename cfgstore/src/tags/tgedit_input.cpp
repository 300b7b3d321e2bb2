// Writing and reading the input files of the tag-edit programs.
#include "tags/tgedit_input.h"

#include <cstring>
#include <new>

#include "tags/tgedit_files.h"

namespace {

// The terminator is part of the magic, so all eight bytes are written and compared.
constexpr char kMagic[8] = {'T', 'A', 'G', 'e', 'd', 'i', 't', '\0'};
// The magic takes 8 bytes and the five 16-bit fields after it take 10, so the old tag starts at
// 18. A tag has 269 bytes, so the new one starts at 287 and ends at 556, the header size.
constexpr size_t kTagOffset = 18;
constexpr size_t kXrefBytes = sizeof(QVCFG_XREF);

// Low byte first whatever the machine's own order: 0x0102 is stored as 02 01.
void put16(unsigned char* at, uint16_t value) {
    at[0] = static_cast<unsigned char>(value & 0xFF);
    at[1] = static_cast<unsigned char>(value >> 8);
}
void put32(unsigned char* at, int32_t value) {
    // Shifting the unsigned value keeps negative numbers well defined: -1 is stored as four FF
    // bytes and get32 turns it back into -1.
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}
uint16_t get16(const unsigned char* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }
int32_t get32(const unsigned char* at) {
    uint32_t v = 0;
    // Starts at the highest byte, so each shift makes room for the next lower one.
    for (int i = 3; i >= 0; --i) v = (v << 8) | at[i];
    return static_cast<int32_t>(v);
}

// Every field of the records is text, so a record's bytes are its fields one after the other.
// A file read from outside may lack a terminator: the last character of each field gets one.
constexpr size_t kTagFields[] = {33, 9, 9, 81, 81, 17, 17, 6, 7, 4, 5};
// These sizes must follow the order of the record's fields, because terminate_fields steps through
// the record by them.
constexpr size_t kXrefFields[] = {33, 17, 9, 9, 17, 17, 17, 17, 17};

template <size_t N>
constexpr size_t total(const size_t (&sizes)[N]) {
    size_t sum = 0;
    for (size_t size : sizes) sum += size;
    return sum;
}
// The sums are 269 and 153. The records are copied as raw bytes, so a field added or resized
// without its table entry, or padding in a record, must stop the build instead of shifting the
// file layout.
static_assert(total(kTagFields) == sizeof(QVCFG_TAG) && total(kXrefFields) == sizeof(QVCFG_XREF));

template <size_t N>
void terminate_fields(void* record, const size_t (&sizes)[N]) {
    // Steps from field to field and overwrites the last character of each. In a 9-byte field that
    // is index 8, so up to 8 characters survive.
    char* field = static_cast<char*>(record);
    for (size_t size : sizes) {
        field[size - 1] = '\0';
        field += size;
    }
}

void put_tag(unsigned char* at, const QVCFG_TAG& tag) { std::memcpy(at, &tag, sizeof tag); }
void get_tag(const unsigned char* at, QVCFG_TAG& tag) {
    std::memcpy(&tag, at, sizeof tag);
    terminate_fields(&tag, kTagFields);
}

// Lays the header out at fixed offsets. The stream, path and read offset of TGEF_HEADER belong to
// the running process and are not written.
void encode_header(const TGEF_HEADER& h, unsigned char (&bytes)[TGEF_HEADER_SIZE]) {
    std::memset(bytes, 0, sizeof bytes);
    std::memcpy(bytes, h.magic, sizeof h.magic);
    put16(bytes + 8, h.version);
    put16(bytes + 10, h.header_size);
    put16(bytes + 12, h.item_size);
    put16(bytes + 14, h.flags);
    put16(bytes + 16, h.change_mask);
    put_tag(bytes + kTagOffset, h.old_tag);
    put_tag(bytes + kTagOffset + sizeof(QVCFG_TAG), h.new_tag);
}

// The mirror of encode_header, with the same offsets. It accepts any content; tgef_open checks the
// magic, version and sizes afterwards.
void decode_header(const unsigned char (&bytes)[TGEF_HEADER_SIZE], TGEF_HEADER& h) {
    std::memcpy(h.magic, bytes, sizeof h.magic);
    h.version = get16(bytes + 8);
    h.header_size = get16(bytes + 10);
    h.item_size = get16(bytes + 12);
    h.flags = get16(bytes + 14);
    h.change_mask = get16(bytes + 16);
    get_tag(bytes + kTagOffset, h.old_tag);
    get_tag(bytes + kTagOffset + sizeof(QVCFG_TAG), h.new_tag);
}

void show_failure(const char* key, const std::string& path) {
    tgedit_box_error_with(tgedit_text(key), path.c_str());
}

// A write that ended short leaves no file behind.
int32_t write_failed(TGEF_HEADER* header) {
    tgedit_box_error(tgedit_text("tgef_write"));
    // The stream is closed before the file is deleted, and the pointer is cleared so that a later
    // tgef_close does not close it again.
    std::fclose(header->file);
    header->file = nullptr;
    tgedit_file_delete(header->path);
    return -1;
}

}  // namespace

// The flags record which tags were given; a tag left out stays empty. change_mask is 0 here, so a
// caller that needs it must set it before tgef_create writes the header.
TGEF_HEADER* tgef_new(const QVCFG_TAG* new_tag, const QVCFG_TAG* old_tag) {
    TGEF_HEADER* header = new (std::nothrow) TGEF_HEADER;
    if (header == nullptr) {
        tgedit_box_error(tgedit_text("nomem"));
        return nullptr;
    }
    std::memcpy(header->magic, kMagic, sizeof kMagic);
    header->version = TGEF_VERSION;
    header->header_size = TGEF_HEADER_SIZE;
    header->item_size = TGEF_ITEM_SIZE;
    if (new_tag != nullptr) {
        header->new_tag = *new_tag;
        header->flags |= TGEF_HAS_NEW;
    }
    if (old_tag != nullptr) {
        header->old_tag = *old_tag;
        header->flags |= TGEF_HAS_OLD;
    }
    return header;
}

int32_t tgef_create(TGEF_HEADER* header, const std::string& path) {
    if (header == nullptr || header->file != nullptr) return -1;
    header->file = tgedit_file_open(path, "wb");
    if (header->file == nullptr) {
        show_failure("tgef_create", path);
        return -1;
    }
    // Stored before the first write, because write_failed deletes the file by this path.
    header->path = path;
    unsigned char bytes[TGEF_HEADER_SIZE];
    encode_header(*header, bytes);
    if (std::fwrite(bytes, 1, sizeof bytes, header->file) != sizeof bytes) return write_failed(header);
    return 0;
}

int32_t tgef_write_item(TGEF_HEADER* header, const TGEF_ITEM& item) {
    if (header == nullptr || header->file == nullptr) return -1;
    // The reference fills bytes 0 to 152 and the table id starts at 154. Zeroing the buffer gives
    // the gap at byte 153 a fixed value.
    unsigned char bytes[TGEF_ITEM_SIZE] = {};
    std::memcpy(bytes, &item.xref, kXrefBytes);
    put32(bytes + 154, item.table_id);
    put32(bytes + 158, item.resource_id);
    put16(bytes + 162, static_cast<uint16_t>(item.member));
    // After a short write the file stays open, and the caller still has to close it.
    if (std::fwrite(bytes, 1, sizeof bytes, header->file) != sizeof bytes) {
        tgedit_box_error(tgedit_text("tgef_write"));
        return -1;
    }
    return 0;
}

int32_t tgef_close(TGEF_HEADER* header) {
    if (header == nullptr || header->file == nullptr) return 0;
    // Closing flushes buffered data, so a write error may first show up here; a caller that needs
    // the file complete must check the result. The pointer is cleared even on failure, since the
    // stream cannot be used after fclose.
    const int rc = std::fclose(header->file);
    header->file = nullptr;
    return rc == 0 ? 0 : -1;
}

// A null header is fine, and an open file is closed first; the result of closing is dropped.
void tgef_free(TGEF_HEADER* header) {
    tgef_close(header);
    delete header;
}

// On success the header owns the stream, which stands at byte 556, the first item. Every failure
// closes the stream before it returns null.
TGEF_HEADER* tgef_open(const std::string& path) {
    std::FILE* file = tgedit_file_open(path, "rb");
    if (file == nullptr) {
        show_failure("tgef_open", path);
        return nullptr;
    }
    unsigned char bytes[TGEF_HEADER_SIZE];
    if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) {
        std::fclose(file);
        show_failure("tgef_read_inpf", path);
        return nullptr;
    }
    TGEF_HEADER* header = new (std::nothrow) TGEF_HEADER;
    if (header == nullptr) {
        std::fclose(file);
        tgedit_box_error(tgedit_text("nomem"));
        return nullptr;
    }
    decode_header(bytes, *header);
    // The sizes must match exactly, because the items are read at fixed offsets and with a fixed
    // length.
    if (std::memcmp(header->magic, kMagic, sizeof kMagic) != 0 || header->version != TGEF_VERSION ||
        header->header_size != TGEF_HEADER_SIZE || header->item_size != TGEF_ITEM_SIZE) {
        std::fclose(file);
        delete header;
        show_failure("tgef_ver_inpf", path);
        return nullptr;
    }
    header->file = file;
    header->path = path;
    return header;
}

int32_t tgef_read_item(TGEF_HEADER* reader, TGEF_ITEM& item) {
    if (reader == nullptr || reader->file == nullptr) return -1;
    // With an offset set, each read seeks first. Item n, counted from 0, starts at 556 + 164 * n,
    // so item 2 is at 884. With -1 the items are simply read one after the other.
    if (reader->offset >= 0 && std::fseek(reader->file, reader->offset, SEEK_SET) != 0) {
        tgedit_box_error(tgedit_text("tgef_read"));
        return -1;
    }
    unsigned char bytes[TGEF_ITEM_SIZE];
    const size_t got = std::fread(bytes, 1, sizeof bytes, reader->file);
    // Only an end with no bytes at all is the normal end of the items. A partial item, say 100 of
    // 164 bytes, is reported as a read error.
    if (got == 0 && std::feof(reader->file)) return -2;
    if (got != sizeof bytes) {
        tgedit_box_error(tgedit_text("tgef_read"));
        return -1;
    }
    // The offset moves on only after a complete item, so after a failure it still points at the
    // same one.
    if (reader->offset >= 0) reader->offset += TGEF_ITEM_SIZE;
    std::memcpy(&item.xref, bytes, kXrefBytes);
    terminate_fields(&item.xref, kXrefFields);
    item.table_id = get32(bytes + 154);
    item.resource_id = get32(bytes + 158);
    item.member = static_cast<int16_t>(get16(bytes + 162));
    return 0;
}
