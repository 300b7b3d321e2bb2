// File-system operations on path records: status, access, creation and deletion, time texts.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <ctime>
#include <string>

#include "path.h"
#include "path_internal.h"
#include "qvfs/fs.h"

namespace {

// A two-digit field, zero-filled.
void put2(char* at, unsigned value) {
    // Only the last two decimal digits are written: 7 gives "07" and 123 gives "23".
    at[0] = static_cast<char>('0' + (value / 10) % 10);
    at[1] = static_cast<char>('0' + value % 10);
}

int64_t write_three(const PATHREC* rec, char* buf, int32_t len, unsigned a, unsigned b,
                    unsigned c) {
    // Three two-digit fields at offsets 0, 3 and 6 plus the terminator at 8 need nine bytes.
    if (buf == nullptr || len < 9) return -1;
    put2(buf, a);
    put2(buf + 3, b);
    put2(buf + 6, c);
    buf[8] = '\0';
    return rec->time;
}

}  // namespace

// Packs UTC time, from the lowest bit: seconds 6 bits, minutes 6, hours 5, day 5, month 4, years
// since 1980 6. Six year bits hold 0 to 63, hence the limits 1980 and 2043. Later times compare as
// larger numbers because the year is on top. A result of 0 means out of range, since a real date
// has month and day of at least 1.
extern "C" uint32_t path_pack_time(time_t t) {
    struct tm tm;
    if (gmtime_r(&t, &tm) == nullptr || tm.tm_year < 80 || tm.tm_year > 80 + 63) return 0;
    return static_cast<uint32_t>(tm.tm_sec & 63) | static_cast<uint32_t>(tm.tm_min) << 6 |
           static_cast<uint32_t>(tm.tm_hour) << 12 | static_cast<uint32_t>(tm.tm_mday) << 17 |
           static_cast<uint32_t>(tm.tm_mon + 1) << 22 |
           static_cast<uint32_t>(tm.tm_year - 80) << 26;
}

// Returns 1 for a directory, 0 for a file and -1 when nothing is found, and stores the same in the
// record. The fields are reset first so that a failure leaves no values from an earlier call.
extern "C" int32_t path_status(PATHREC* rec) {
    if (!qvpath::valid(rec)) return -1;
    rec->status = -1;
    rec->time = 0;
    rec->size = 0;
    char form[512];
    if (path_to_string(rec, form, sizeof form) == nullptr) return -1;
    std::string_view f(form);
    if (f == "\\" || f == ".") {
        rec->status = 1;
        return 1;
    }
    // A bare drive root such as "C:\" is answered by the drive test alone; its time and size stay
    // 0.
    if (f.size() == 3 && std::isalpha(static_cast<unsigned char>(f[0])) && f[1] == ':' &&
        f[2] == '\\') {
        rec->status = qvfs::drive_exists(f[0]) ? 1 : -1;
        return rec->status;
    }
    std::string native;
    if (!qvfs::to_native(f, native)) return -1;
    qvfs::FileInfo info = qvfs::file_info(native);
    if (info.kind == qvfs::Kind::missing) return -1;
    rec->status = info.kind == qvfs::Kind::directory ? 1 : 0;
    rec->time = path_pack_time(static_cast<time_t>(info.mtime));
    rec->size = static_cast<uint32_t>(info.size);
    return rec->status;
}

// Gives 0 for a directory, 1 for a file that is not writable, 3 for a writable one and -1 for a
// missing one. Nothing is stored in the record.
extern "C" int32_t path_access(PATHREC* rec) {
    std::string native;
    if (!qvpath::native_of(rec, native)) return -1;
    qvfs::FileInfo info = qvfs::file_info(native);
    if (info.kind == qvfs::Kind::missing) return -1;
    if (info.kind == qvfs::Kind::directory) return 0;
    return info.writable ? 3 : 1;
}

extern "C" int32_t path_mkdir(PATHREC* rec) {
    if (!qvpath::valid(rec)) return -1;
    // Work on a copy without the file name, so that the name does not become a directory level and
    // the caller's record stays as it is. The scan remains with the original.
    PATHREC dir = *rec;
    dir.file[0] = '\0';
    dir.scan = nullptr;
    std::string native;
    if (!qvpath::native_of(&dir, native)) return -1;
    // Each level in turn; a level that exists already, or that cannot be made on the way
    // (a share root), is no failure as long as the last one exists at the end.
    for (size_t pos = native.find('/', 1); pos != std::string::npos;
         pos = native.find('/', pos + 1)) {
        ::mkdir(native.substr(0, pos).c_str(), 0777);
    }
    ::mkdir(native.c_str(), 0777);
    return qvfs::file_info(native).kind == qvfs::Kind::directory ? 0 : -1;
}

extern "C" int32_t path_rmdir(PATHREC* rec) {
    std::string native;
    if (!qvpath::native_of(rec, native)) return -1;
    return ::rmdir(native.c_str()) == 0 ? 0 : -1;
}

extern "C" int32_t path_create_file(PATHREC* rec) {
    std::string native;
    if (!qvpath::native_of(rec, native)) return -1;
    // An existing file is emptied, not refused. The process umask still narrows the 0666 mode.
    int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    // Some file systems report an error only on close, so its result counts.
    return ::close(fd) == 0 ? 0 : -1;
}

extern "C" int32_t path_delete(PATHREC* rec) {
    std::string native;
    if (!qvpath::native_of(rec, native)) return -1;
    return ::unlink(native.c_str()) == 0 ? 0 : -1;
}

extern "C" FILE* path_fopen(const PATHREC* rec, const char* mode) {
    std::string native;
    if (mode == nullptr || !qvpath::native_of(rec, native)) return nullptr;
    return std::fopen(native.c_str(), mode);
}

namespace qvpath {

FILE* fopen_file(const PATHREC* rec, const char* mode) {
    FILE* f = path_fopen(rec, mode);
    struct stat st;
    // The check runs on the open stream, not on the path, so it describes the very object that
    // will be read.
    if (f != nullptr && (::fstat(::fileno(f), &st) != 0 || S_ISDIR(st.st_mode))) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

}  // namespace qvpath

extern "C" int64_t path_time_string(const PATHREC* rec, char* buf, int32_t len) {
    if (!qvpath::valid(rec)) return -1;
    uint32_t t = rec->time;
    return write_three(rec, buf, len, (t >> 12) & 31, (t >> 6) & 63, t & 63);
}

extern "C" int64_t path_date_string(const PATHREC* rec, char* buf, int32_t len) {
    if (!qvpath::valid(rec)) return -1;
    uint32_t t = rec->time;
    // The stored year offset goes back to a calendar year before it is cut to two digits: 25
    // becomes 2005 and prints as "05".
    return write_three(rec, buf, len, (t >> 22) & 15, (t >> 17) & 31, (1980 + (t >> 26)) % 100);
}
