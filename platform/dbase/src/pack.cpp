// Removing the records marked deleted, then rebuilding every open index.
#include <cstring>

#include "data_header.h"
#include "engine.h"
#include "report.h"

namespace dbase {

int d4pack(Data4* data) {
    int rc = settle(*data);
    if (rc != 0) return rc;
    WriteLock lock(*data);
    rc = lock.acquire();
    if (rc != 0) return rc;
    const int len = data->record_len;
    int32_t kept = 0;
    for (int32_t record = 1; record <= data->record_count; ++record) {
        rc = read_record(*data, record, data->before.data());
        if (rc != 0) return rc;
        if (data->before[0] == '*') continue;
        ++kept;
        if (kept != record &&
            !data->file.write_at(data->header_len + int64_t{kept - 1} * len, data->before.data(), len))
            return report(data->code, e4write, {data->path.c_str()});
    }
    const int64_t end = data->header_len + int64_t{kept} * len;
    const char mark = kFileEnd;
    data->record_count = kept;
    data->header_dirty = true;
    data->chunks.clear();
    if (!data->file.write_at(end, &mark, 1) || !data->file.truncate(end + 1))
        return report(data->code, e4write, {data->path.c_str()});
    rc = write_header(*data);
    for (auto& index : data->indexes)
        if (rc == 0) rc = rebuild_index(*index);
    set_eof(*data);
    data->recno = 0;
    data->eof = false;
    int released = lock.release();
    return rc != 0 ? rc : released;
}

}  // namespace dbase
