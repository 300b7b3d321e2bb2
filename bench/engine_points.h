// The points table of the benchmarks as the bare engine holds it: domain, group, name,
// description and row identifier, with the first index on DOMAIN+GROUP+NAME and the unique
// row-id index; and the fresh directories the benchmarks write into.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_files.h"
#include "dbase/dbase.h"
#include "table/engine_start.h"

// Creates <dir>/raw.cdb with its index, ordered by the first index.
inline dbase::Data4* engine_points_create(const std::string& dir) {
    static const dbase::Field4Info fields[] = {{"DOMAIN", 'C', 8, 0}, {"GROUP", 'C', 8, 0},
                                               {"NAME", 'C', 12, 0},  {"DESCR", 'C', 30, 0},
                                               {"ROWID", 'C', 40, 0}, {nullptr, 0, 0, 0}};
    static const dbase::Tag4Info tags[] = {{"MAIN", "DOMAIN+GROUP+NAME", nullptr, 0, 0},
                                           {"ROWIDNDX", "ROWID", nullptr, dbase::e4unique, 0},
                                           {nullptr, nullptr, nullptr, 0, 0}};
    dbase::Data4* data = dbase::d4create(table_engine_start(), (dir + "/raw.cdb").c_str(), fields, tags);
    if (!data) std::abort();
    dbase::d4tag_select(data, dbase::d4tag(data, "MAIN"));
    return data;
}

// Appends the i-th point of the domain's group G (the record appended; the caller locks).
inline void engine_points_append(dbase::Data4* data, const char* domain, int i) {
    char name[16], rowid[48];
    std::snprintf(name, sizeof name, "N%06d", i);
    std::snprintf(rowid, sizeof rowid, "{%036d}", i);
    dbase::d4append_start(data);
    dbase::f4assign(dbase::d4field_j(data, 1), domain);
    dbase::f4assign(dbase::d4field_j(data, 2), "G");
    dbase::f4assign(dbase::d4field_j(data, 3), name);
    dbase::f4assign(dbase::d4field_j(data, 4), "a point of the bench");
    dbase::f4assign(dbase::d4field_j(data, 5), rowid);
    if (dbase::d4append(data) != 0) std::abort();
}
