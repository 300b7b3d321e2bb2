// One table of an AC bound to a session on a temporary installation, without opening the
// session: what the library reaches through a table's session is only its directories.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "message_capture.h"
#include "model/acdef.h"
#include "model/acmap.h"
#include "model/model_build.h"
#include "session/session.h"
#include "temp_dir.h"

class BoundTableTest : public MessageCapture {
protected:
    void SetUp() override {
        MessageCapture::SetUp();
        bind(install_.path());
        def_ = acdef_new("bound.ac");
        def_->map_entry = &ac_;
        table_ = cdb_new(def_);
        ASSERT_EQ(cdb_begin(table_, "AlmGrp", "almgrp", "Alarm Groups", &fault_), 0);
    }
    void TearDown() override {
        acdef_free(def_);
        std::free(def_);
        MessageCapture::TearDown();
    }

    // Binds the AC to a session on that installation directory.
    void bind(const std::string& install) {
        install_dir_ = install;
        sess_.install_dir = install_dir_.data();
        ac_.session = &sess_;
    }
    // A text column of the table.
    QVCFG_FLD* add_column(const char* name, uint32_t flags) {
        FieldItems items;
        items.name = name;
        items.type = ct_char;
        items.width = 8;
        items.flags = flags;
        QVCFG_FLD* fld = cdb_add_field(table_, items, nullptr, &fault_);
        EXPECT_NE(fld, nullptr);
        return fld;
    }

    TempDir install_;
    std::string install_dir_;
    QVCFG_SESS sess_{};
    QVCFG_AC ac_{};
    QVCFG_ACDEF* def_ = nullptr;
    QVCFG_CDB* table_ = nullptr;
    ModelFault fault_;
};
