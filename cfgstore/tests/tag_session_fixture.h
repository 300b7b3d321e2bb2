// A session over a copy of the sample with its object and cross-reference tables, records
// that the tests fill, and helpers that add tags and rows through the API.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "qvcfg.h"
#include "session_fixture.h"

using Names = std::vector<std::string>;

// A session over a copy of the sample, with its object and cross-reference tables and records
// that the tests fill.
class TagSessionTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        ASSERT_EQ(open(), 0);
        ASSERT_EQ(qvCfgObj_get_cdb(sess_, &object_), 0);
        ASSERT_EQ(qvCfgXREF_get_cdb(sess_, &xref_), 0);
        ASSERT_EQ(qvCfgTag_create(&tag_), 0);
        ASSERT_EQ(qvCfgXREF_create(&ref_), 0);
        ASSERT_EQ(qvCfgValErr_create(&valerr_), 0);
    }
    void TearDown() override {
        qvCfgTag_destroy(&tag_);
        qvCfgXREF_destroy(&ref_);
        qvCfgValErr_destroy(&valerr_);
        SessionTest::TearDown();
    }

    // A new tag of the sample's root domain.
    int32_t add(const char* name, const char* dimen = "", const char* domain = "SHARED", const char* type = "ANALOG") {
        qvCfgTag_clear_attrvals(tag_);
        qvCfgTag_set_attrval(tag_, QVCFGTAG_ATTR_NAME, name);
        qvCfgTag_set_attrval(tag_, QVCFGTAG_ATTR_TYPE, type);
        qvCfgTag_set_attrval(tag_, QVCFGTAG_ATTR_DOMAIN, domain);
        qvCfgTag_set_attrval(tag_, QVCFGTAG_ATTR_DIMEN, dimen);
        return qvCfgObj_add(object_, tag_, valerr_);
    }
    std::string attr(int32_t which) {
        const char* text = nullptr;
        qvCfgTag_get_attrvalp(tag_, which, &text);
        return text;
    }
    // The tag's row read through a selection; "" when there is none.
    std::string flags_of(const char* name) {
        EXPECT_EQ(qvCfgObj_select_begin(object_), 0);
        const int32_t rc = qvCfgObj_select_name(object_, name, tag_);
        qvCfgObj_select_end(object_);
        return rc == 0 ? attr(QVCFGTAG_ATTR_FLAGS) : "<missing>";
    }
    // Every tag name in key order.
    Names tag_names() {
        Names names;
        EXPECT_EQ(qvCfgObj_select_begin(object_), 0);
        for (int32_t rc = qvCfgObj_select_first(object_, tag_); rc == 0; rc = qvCfgObj_select_next(object_, tag_))
            names.push_back(attr(QVCFGTAG_ATTR_NAME));
        qvCfgObj_select_end(object_);
        return names;
    }
    QVCFG_AC* ac_of(const char* file) {
        for (int32_t i = 0; i < qvCfgSess_num_ac(sess_); ++i) {
            QVCFG_AC* ac = nullptr;
            qvCfgSess_nth_ac(sess_, i, &ac);
            if (std::string(qvCfgAC_get_filename(ac)) == file) return ac;
        }
        return nullptr;
    }
    // A logging row that names the tag, inserted through the row API.
    void log_row(const char* tag) {
        QVCFG_AC* ac = ac_of("logging.ac");
        ASSERT_NE(ac, nullptr);
        const int32_t opened = qvCfgAC_open_cdbs(ac, 1);
        ASSERT_TRUE(opened == 0 || opened == QVCFG_E_ISOPEN) << opened;
        QVCFG_CDB* logdef = nullptr;
        ASSERT_EQ(qvCfgAC_nth_hdrcdb(ac, 0, &logdef), 0);
        QVCFG_DOMFLD* domain = nullptr;
        QVCFG_SEQFLD* seq = nullptr;
        QVCFG_FLD* column = nullptr;
        qvCfgCDB_get_domfld(logdef, &domain);
        qvCfgCDB_get_seqfld(logdef, &seq);
        qvCfgDom_set_value(domain, "SHARED");
        qvCfgSeq_set_value(seq, 0);
        ASSERT_EQ(qvCfgCDB_find_fld(logdef, "TAGNAME", &column), 0);
        qvCfgFld_set_value(column, tag);
        ASSERT_EQ(qvCfgCDB_row_insert(logdef, valerr_), 0) << qvCfgValErr_get_valmsg(valerr_);
    }

    QVCFG_CDB* object_ = nullptr;
    QVCFG_CDB* xref_ = nullptr;
    QVCFG_TAG* tag_ = nullptr;
    QVCFG_XREF* ref_ = nullptr;
    QVCFG_VALERR* valerr_ = nullptr;
};
