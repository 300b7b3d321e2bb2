// A session on a copy of the sample installation and application with the tables of an AC
// open, and helpers that fill a table's buffers by name the way a caller of the API does.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "model/acmap.h"
#include "model/model.h"
#include "model/model_text.h"
#include "qvcfg.h"
#include "session/session.h"
#include "session_fixture.h"
#include "table/table_layer.h"

class RowTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        qvCfgValErr_create(&err_);
    }
    void TearDown() override {
        qvCfgValErr_destroy(&err_);
        SessionTest::TearDown();
    }

    using Values = std::initializer_list<std::pair<const char*, const char*>>;

    // Opens the session and the tables of the AC of that .ac file, creating missing files.
    QVCFG_AC* open_ac(const char* file_name) {
        if (sess_ == nullptr) {
            EXPECT_EQ(open(), QVCFG_E_GOOD);
        }
        for (int32_t i = 0; i < qvCfgSess_num_ac(sess_); ++i) {
            QVCFG_AC* ac = nullptr;
            qvCfgSess_nth_ac(sess_, i, &ac);
            if (!text_equal_nocase(qvCfgAC_get_filename(ac), file_name)) continue;
            EXPECT_EQ(cfg_ac_ensure_loaded(ac), 0);
            for (QVCFG_CDB* cdb = ac->definition->first_cdb; cdb != nullptr; cdb = cdb->next)
                EXPECT_EQ(cdb_open(sess_->app_dir, cdb, 1), 0) << cdb->name;
            return ac;
        }
        ADD_FAILURE() << "no AC " << file_name;
        return nullptr;
    }
    static QVCFG_CDB* table(QVCFG_AC* ac, const char* name) {
        for (QVCFG_CDB* cdb = ac->definition->first_cdb; cdb != nullptr; cdb = cdb->next)
            if (text_equal_nocase(cdb->name, name)) return cdb;
        ADD_FAILURE() << "no table " << name;
        return nullptr;
    }

    // Sets every buffer of that name: the column, the select field and the domain field.
    static void set(QVCFG_CDB* cdb, const char* name, const char* value) {
        bool found = false;
        for (QVCFG_FLD* fld = cdb->first_field; fld != nullptr; fld = fld->next)
            if (fld->value != nullptr && text_equal(fld->name, name)) {
                std::snprintf(fld->value, size_t(fld->width) + 1, "%s", value);
                found = true;
            }
        for (QVCFG_SELFLD* sel = cdb->first_select; sel != nullptr; sel = sel->next)
            if (text_equal(sel->name, name)) {
                std::snprintf(sel->value, size_t(sel->width) + 1, "%s", value);
                found = true;
            }
        if (cdb->domain_field != nullptr && text_equal(cdb->domain_field->name, name)) {
            std::snprintf(cdb->domain_field->value, size_t(cdb->domain_field->width) + 1, "%s", value);
            found = true;
        }
        EXPECT_TRUE(found) << name;
    }
    static void set_all(QVCFG_CDB* cdb, Values values) {
        for (const auto& [name, value] : values) set(cdb, name, value);
    }
    static std::string column(QVCFG_CDB* cdb, const char* name) {
        QVCFG_FLD* fld = nullptr;
        EXPECT_EQ(qvCfgCDB_find_fld(cdb, name, &fld), 0) << name;
        return fld != nullptr && fld->value != nullptr ? fld->value : "";
    }

    // Inserts a row of those values (every other column blank, sequence 0); the result.
    int32_t insert(QVCFG_CDB* cdb, Values values) {
        for (QVCFG_FLD* fld = cdb->first_field; fld != nullptr; fld = fld->next)
            if (fld->value != nullptr) fld->value[0] = '\0';
        if (cdb->seq_field != nullptr) cdb->seq_field->value = 0;
        set_all(cdb, values);
        return qvCfgCDB_row_insert(cdb, err_);
    }

    // The value of a column of every row of the selection that begins with those values, in
    // index order; the domain field's name as the only value selects the whole table.
    std::vector<std::string> rows(QVCFG_CDB* cdb, const char* column_name, Values values = {}) {
        set_all(cdb, values);
        std::vector<std::string> out;
        EXPECT_EQ(qvCfgCDB_select_begin(cdb), 0);
        for (int32_t rc = qvCfgCDB_select_first(cdb); rc == 0; rc = qvCfgCDB_select_next(cdb))
            out.push_back(column(cdb, column_name));
        EXPECT_EQ(qvCfgCDB_select_end(cdb), 0);
        return out;
    }

    QVCFG_VALERR* err_ = nullptr;
};

// The sample's alarm groups and, for each group, its alarm definitions.
class AlarmTest : public RowTest {
protected:
    void SetUp() override {
        RowTest::SetUp();
        QVCFG_AC* alarm = open_ac("alarm.ac");
        ASSERT_NE(alarm, nullptr);
        groups_ = table(alarm, "ALMGRP");
        alarms_ = table(alarm, "ALMDEF");
    }
    QVCFG_CDB* groups_ = nullptr;
    QVCFG_CDB* alarms_ = nullptr;
};
