// A copy of the sample whose installation has the AC bench.ac of five tables BENCH1 .. BENCH5,
// each row of which names one tag of the object table: 1,000 cross references of one tag unless
// told how many rows each table holds.
#pragma once

#include <string>
#include <vector>

#include "qvcfg.h"

constexpr int kReferenceTables = 5;
constexpr int kReferencesPerTable = 200;

// Ends the benchmark program with what failed in its setup.
void bench_check(bool ok, const char* what);

// The copy under root (install and app), with the session open on it until the end.
struct TagReferences {
    explicit TagReferences(const std::string& root, int per_table = kReferencesPerTable);
    ~TagReferences();
    TagReferences(const TagReferences&) = delete;
    TagReferences& operator=(const TagReferences&) = delete;

    QVCFG_FLD* column(QVCFG_CDB* table);

    std::string root;
    QVCFG_SESS* sess = nullptr;
    QVCFG_CDB* object = nullptr;
    std::vector<QVCFG_CDB*> tables;
    QVCFG_TAG* tag = nullptr;
    QVCFG_VALERR* valerr = nullptr;
    std::string name = "BENCH";
    int per_table;
};
