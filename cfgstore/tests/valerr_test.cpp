/*
 * Checks the validation error record through its C functions: layout, truncation, clearing and
 * null handling. The fixture creates a record for each test and destroys it afterwards, unless the
 * test has done so. A table of getter and setter pairs puts the four text fields through the same
 * steps.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qvcfg.h"

namespace {

using Getter = const char* (*)(QVCFG_VALERR*);
using Setter = const char* (*)(QVCFG_VALERR*, const char*);

struct Field {
    const char* name;
    Getter get;
    Setter set;
    // Most characters the field keeps, without the closing NUL.
    size_t kept;
};

const Field kFields[] = {
    {"ctname", qvCfgValErr_get_ctname, qvCfgValErr_set_ctname, 16},
    {"fldname", qvCfgValErr_get_fldname, qvCfgValErr_set_fldname, 16},
    {"fldvalue", qvCfgValErr_get_fldvalue, qvCfgValErr_set_fldvalue, 256},
    {"valmsg", qvCfgValErr_get_valmsg, qvCfgValErr_set_valmsg, 128},
};

class ValErr : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(qvCfgValErr_create(&err_), QVCFG_E_GOOD); }
    void TearDown() override {
        // NullArgumentsAreRefused destroys the record itself, which leaves err_ null; destroying
        // again would be refused.
        if (err_ != nullptr) qvCfgValErr_destroy(&err_);
    }
    QVCFG_VALERR* err_ = nullptr;
};

TEST_F(ValErr, ANewRecordIsClearedAndItsFieldsFollowEachOther) {
    // Each field takes its length plus a NUL: 0 + 17 = 17, 17 + 17 = 34, 34 + 257 = 291, and the
    // record ends at 291 + 129 = 420. Changing one length moves the fields after it.
    const char* base = qvCfgValErr_get_ctname(err_);
    EXPECT_EQ(static_cast<const void*>(base), static_cast<const void*>(err_));
    EXPECT_EQ(qvCfgValErr_get_fldname(err_), base + 17);
    EXPECT_EQ(qvCfgValErr_get_fldvalue(err_), base + 34);
    EXPECT_EQ(qvCfgValErr_get_valmsg(err_), base + 291);
    for (int i = 0; i < 17 + 17 + 257 + 129; ++i) ASSERT_EQ(base[i], '\0') << i;
}

TEST_F(ValErr, EachSetterKeepsAtMostItsLengthAndLeavesNoOldTail) {
    const std::string long_text(300, 'x');
    for (const Field& f : kFields) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.set(err_, long_text.c_str()), f.get(err_));
        EXPECT_EQ(std::string(f.get(err_)), long_text.substr(0, f.kept));
        f.set(err_, "ab");
        EXPECT_STREQ(f.get(err_), "ab");
        // The 300 x's filled the field before, so a setter that only wrote "ab" and a NUL would
        // leave x from index 3 on.
        for (size_t i = 2; i <= f.kept; ++i) ASSERT_EQ(f.get(err_)[i], '\0') << i;
        EXPECT_STREQ(f.set(err_, nullptr), "");
        EXPECT_EQ(f.set(nullptr, "a"), nullptr);
        EXPECT_EQ(f.get(nullptr), nullptr);
    }
}

TEST_F(ValErr, SetFillsTheFourFieldsAndAnswersTheMessage) {
    EXPECT_EQ(qvCfgValErr_set(err_, "ALMGRP", "PRIORITY", "1000", "above"), qvCfgValErr_get_valmsg(err_));
    EXPECT_STREQ(qvCfgValErr_get_ctname(err_), "ALMGRP");
    EXPECT_STREQ(qvCfgValErr_get_fldname(err_), "PRIORITY");
    EXPECT_STREQ(qvCfgValErr_get_fldvalue(err_), "1000");
    EXPECT_STREQ(qvCfgValErr_get_valmsg(err_), "above");
    EXPECT_EQ(qvCfgValErr_set(nullptr, "a", "b", "c", "d"), nullptr);
    EXPECT_EQ(qvCfgValErr_clear(err_), QVCFG_E_GOOD);
    EXPECT_STREQ(qvCfgValErr_get_fldvalue(err_), "");
}

TEST_F(ValErr, NullArgumentsAreRefused) {
    EXPECT_EQ(qvCfgValErr_create(nullptr), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgValErr_clear(nullptr), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgValErr_destroy(nullptr), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgValErr_destroy(&err_), QVCFG_E_GOOD);
    EXPECT_EQ(err_, nullptr);
    // The first destroy set the pointer to null, so a repeated call is refused and frees nothing
    // twice.
    EXPECT_EQ(qvCfgValErr_destroy(&err_), QVCFG_E_INVARG);
}

}  // namespace
