// Opens arbitrary bytes as a database file a user picked and reads what opened: every table's
// rows and fields, a Find on each column, and an edit that is cancelled. Nothing may crash or
// read out of bounds; a damaged file fails with the layer's error.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "ado/command.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "temp_dir.h"

namespace {

const std::string& directory() {
    static const TempDir scratch;
    return scratch.path();
}

void read_table(const ado::Connection& db, const std::string& table) {
    ado::Recordset rs;
    rs.OpenTable(table, db, ado::adOpenKeyset, ado::adLockOptimistic);
    const int32_t fields = rs.Fields().Count();
    for (int rows = 0; !rs.IsEOF() && rows < 200; ++rows, rs.MoveNext()) {
        for (int32_t i = 0; i < fields; ++i) rs.Fields().Item(i).Value();
    }
    for (int32_t i = 0; i < fields && rs.RecordCount() > 0; ++i) {
        rs.MoveFirst();
        rs.Find(rs.Fields().Item(i).Name(), "B");
    }
    if (rs.RecordCount() > 0) {
        rs.MoveFirst();
        for (int32_t i = 0; i < fields; ++i) {
            try {
                rs.Fields().Item(i).SetValue("12");
            } catch (const com::Error&) {
            }
        }
        rs.CancelUpdate();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    const std::string path = directory() + "/import.mdb";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(input), static_cast<std::streamsize>(size));
    try {
        ado::Connection db;
        db.Open(path);
        ado::Recordset tables;
        tables.Open("SELECT name FROM sqlite_schema WHERE type = 'table'", db);
        std::vector<std::string> names;
        for (; !tables.IsEOF() && names.size() < 20; tables.MoveNext()) names.push_back(tables.Fields().Item(0).Value().str());
        for (const std::string& name : names) {
            try {
                read_table(db, name);
            } catch (const com::Error&) {
            }
        }
    } catch (const com::Error&) {
    }
    return 0;
}
