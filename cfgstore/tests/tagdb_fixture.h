// The four reserved tables of the sample installation, created empty in a temporary
// application directory and bound to the tag database, with helpers that fill their rows.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "dbase/dbase.h"
#include "message_capture.h"
#include "model/model.h"
#include "model_fixture.h"
#include "model/reserved.h"
#include "table/table_layer.h"
#include "tags/tag_records.h"
#include "tags/tagdb.h"
#include "temp_dir.h"

class TagDbTest : public MessageCapture {
protected:
    void SetUp() override {
        MessageCapture::SetUp();
        reset_model_state();
        ASSERT_EQ(reserved_load(QV_SAMPLES_DIR "/install"), 0);
        for (ReservedAc which : {ReservedAc::object, ReservedAc::type, ReservedAc::xref, ReservedAc::domain}) {
            QVCFG_CDB* cdb = reserved_acdef(which)->first_cdb;
            // The table layer never creates a reserved table: it is made here as any other.
            const uint32_t mark = cdb->flags & CDB_RESERVED;
            cdb->flags &= ~CDB_RESERVED;
            ASSERT_EQ(cdb_open(app_.path().c_str(), cdb, 1), 0) << cdb->name;
            cdb_close(cdb);
            cdb->flags |= mark;
            ASSERT_EQ(cdb_open(app_.path().c_str(), cdb, 1), 0)
                << cdb->name << " " << cdb->engine_error << " " << (texts().empty() ? "" : texts().back());
            tables_.push_back(cdb);
        }
        object_ = tables_[0];
        type_ = tables_[1];
        xref_ = tables_[2];
        domain_ = tables_[3];
        ASSERT_EQ(tagdb_bind(object_, type_, xref_, domain_), 0);
    }
    void TearDown() override {
        tagdb_unbind();
        for (QVCFG_CDB* cdb : tables_)
            while (cdb->open_count > 0) cdb_close(cdb);
        reserved_free();
        MessageCapture::TearDown();
    }

    using Values = std::initializer_list<std::pair<const char*, const char*>>;

    // Appends a row with the column values straight through the engine.
    static void add_row(QVCFG_CDB* table, Values values) {
        dbase::Data4* data = table->dbfile->data;
        ASSERT_EQ(cdb_lock_table(table), 0);
        ASSERT_EQ(dbase::d4append_start(data), 0);
        ASSERT_EQ(cdb_set_rowid(table, nullptr), 0);
        for (const auto& [name, value] : values) dbase::f4assign(dbase::d4field(data, name), value);
        ASSERT_EQ(dbase::d4append(data), 0);
        ASSERT_EQ(cdb_flush_unlock(table), 0);
    }

    // A tag row with the usual attributes.
    void add_tag(const char* name, const char* flags = "", const char* dimen = "",
                 const char* type = "ANALOG", const char* domain = "SHARED") {
        ASSERT_EQ(tagdb_add_tag(object_, name, type, "", "", domain, dimen, "", "OFF", "NONE", flags, ""), 0);
    }

    // The value of a column of every live row in index order, trailing blanks removed.
    static std::vector<std::string> column(QVCFG_CDB* table, const char* name) {
        std::vector<std::string> values;
        dbase::Data4* data = table->dbfile->data;
        EXPECT_EQ(cdb_lock_table(table), 0);
        for (int rc = dbase::d4top(data); rc == 0 && !dbase::d4eof(data); rc = dbase::d4skip(data, 1)) {
            if (dbase::d4deleted(data)) continue;
            std::string value = dbase::f4str(dbase::d4field(data, name));
            values.push_back(value.erase(value.find_last_not_of(' ') + 1));
        }
        EXPECT_EQ(cdb_unlock_table(table), 0);
        return values;
    }

    // The value of a column of the current row of the object table.
    std::string object_column(const char* name) {
        std::string value = dbase::f4str(dbase::d4field(object_->dbfile->data, name));
        return value.erase(value.find_last_not_of(' ') + 1);
    }

    TempDir app_;
    std::vector<QVCFG_CDB*> tables_;
    QVCFG_CDB* object_ = nullptr;
    QVCFG_CDB* type_ = nullptr;
    QVCFG_CDB* xref_ = nullptr;
    QVCFG_CDB* domain_ = nullptr;
};
