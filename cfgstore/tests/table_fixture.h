// A table of the model over files in a temporary copy of the sample application:
// domain DOMAIN, select GROUP, columns GROUP, NAME, DESCRIPTION_TEXT and KIND (a key column),
// first index MAIN on DOMAIN+GROUP+NAME and the automatic ROWID column with ROWIDNDX.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dbase/dbase.h"
#include "model/keyfile.h"
#include "model_fixture.h"
#include "table/msgbox.h"
#include "qvcfg.h"
#include "table/table_layer.h"
#include "temp_dir.h"

struct TableMessage {
    std::string caption, message;
};
inline std::vector<TableMessage> g_shown_messages;

inline int32_t keep_message(const char* caption, const char* message, int32_t) {
    g_shown_messages.push_back({caption, message});
    return 0;
}

class TableTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        std::filesystem::copy(QV_SAMPLES_DIR "/app", app_.path(),
                              std::filesystem::copy_options::recursive);
        g_shown_messages.clear();
        qvCfg_set_msgbox_handler(keep_message);
        kinds_[0] = {"Analog", 1, "A", &kinds_[1]};
        kinds_[1] = {"Digital", 2, "D", nullptr};

        points_ = table("points");
        std::free(points_->file_spec);
        points_->file_spec = strdup("pointlist");
        ASSERT_EQ(cdb_set_domain(points_, "DOMAIN", 8, &fault_), 0);
        select(points_, "GROUP", 8);
        field(points_, "GROUP", 8);
        field(points_, "NAME", 12);
        field(points_, "DESCRIPTION_TEXT", 20);
        kind_ = field(points_, "KIND", 8, 0, ct_key);
        kind_->key_list = kinds_;
        ASSERT_NE(cdb_add_index(points_, "MAIN", "DOMAIN+GROUP+NAME", 0, &fault_), nullptr);
        ASSERT_EQ(end(points_), 0);
    }
    void TearDown() override {
        while (points_->open_count > 0) cdb_close(points_);
        kind_->key_list = nullptr;
        qvCfg_set_msgbox_handler(nullptr);
        ModelTest::TearDown();
    }

    const char* dir() const { return app_.path().c_str(); }
    std::string data_path() const { return app_ / "pointlist.cdb"; }

    QVCFG_FLD* column(const char* name) { return cdb_find_field(points_, name); }
    QVCFG_SELFLD* select_field(const char* name) { return cdb_find_selfld(points_, name); }
    void set(const char* name, const char* value) {
        QVCFG_FLD* fld = column(name);
        std::snprintf(fld->value, size_t(fld->width) + 1, "%s", value);
    }
    std::string value(const char* name) { return column(name)->value; }

    // Selects the rows of domain and group, whatever their names: the key-only NAME field
    // carries the truncation mark, as the row API's truncation sets it.
    void select_rows(const char* domain, const char* group) {
        std::snprintf(points_->domain_field->value, 9, "%s", domain);
        points_->domain_field->truncation = 0;
        for (QVCFG_SELFLD* sel = points_->first_select; sel; sel = sel->next) {
            sel->value[0] = '\0';
            sel->truncation = 0;
        }
        std::snprintf(select_field("GROUP")->value, 9, "%s", group);
        select_field("NAME")->truncation = 1;
    }

    // The buffers of a new row of that domain, group and name.
    void fill(const char* domain, const char* group, const char* name, const char* kind = "") {
        std::snprintf(points_->domain_field->value, 9, "%s", domain);
        std::snprintf(select_field("GROUP")->value, 9, "%s", group);
        set("GROUP", group);
        set("NAME", name);
        set("DESCRIPTION_TEXT", name);
        set("KIND", kind);
        set("ROWID", "");
    }

    // Appends a row under the table lock; the result of cdb_append_row.
    int32_t append(const char* domain, const char* group, const char* name,
                   const char* kind = "") {
        fill(domain, group, name, kind);
        EXPECT_EQ(cdb_lock_table(points_), 0);
        const int32_t rc = cdb_append_row(points_);
        EXPECT_EQ(cdb_flush_unlock(points_), 0);
        return rc;
    }

    // The names of the live rows in the order of the first index.
    std::vector<std::string> live_names() {
        std::vector<std::string> names;
        dbase::Data4* data = points_->dbfile->data;
        for (int rc = dbase::d4top(data); rc == 0 && !dbase::d4eof(data);
             rc = dbase::d4skip(data, 1)) {
            if (dbase::d4deleted(data)) continue;
            std::string name = dbase::f4str(dbase::d4field(data, "NAME"));
            names.push_back(name.erase(name.find_last_not_of(' ') + 1));
        }
        return names;
    }

    TempDir app_;
    QVCFG_CDB* points_ = nullptr;
    QVCFG_FLD* kind_ = nullptr;
    QVCFG_KEY kinds_[2];
};
