// Reads the rows of a directory's catalogue sys_file.cdb in record order, as tests check them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "dbase/dbase.h"
#include "table/engine_start.h"

using CatalogueRow = std::map<std::string, std::string>;

inline std::string trimmed(const char* text) {
    std::string value = text;
    value.erase(value.find_last_not_of(' ') + 1);
    return value;
}

// Every live row, each column trimmed of its trailing blanks.
inline std::vector<CatalogueRow> catalogue_rows(const std::string& directory) {
    std::vector<CatalogueRow> rows;
    dbase::Data4* data = dbase::d4open(sv_engine_start(), (directory + "/sys_file.cdb").c_str());
    if (!data) return rows;
    for (int rc = dbase::d4top(data); rc == 0 && !dbase::d4eof(data); rc = dbase::d4skip(data, 1)) {
        if (dbase::d4deleted(data)) continue;
        CatalogueRow row;
        for (int j = 1; j <= dbase::d4num_fields(data); ++j) {
            dbase::Field4* field = dbase::d4field_j(data, j);
            row[dbase::f4name(field)] = trimmed(dbase::f4str(field));
        }
        rows.push_back(row);
    }
    dbase::d4close(data);
    return rows;
}
