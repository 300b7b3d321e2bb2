/*
 * Checks how val_field works with an external validation module: finding and loading it, following
 * its answer and using its texts. The fixture copies the test module into a temporary installation
 * and points the table at it by name. The first check loads the module, so tests of the unloaded
 * state must look before they validate. Other tests change the name, the files or the session to
 * make loading fail.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "bound_table_fixture.h"
#include "msg_catalogue.h"
#include "qvcfg_valmod.h"
#include "validation/validation.h"
#include "validation/valmod.h"

namespace {

// A table whose checks go to an external module, in an AC bound to a session on a temporary
// installation whose bin directory holds the test module as libqvtestval.so.
class ValMod : public BoundTableTest {
protected:
    void SetUp() override {
        BoundTableTest::SetUp();
        install_module("bin/libqvtestval.so");
        column_ = add_column("VALUE", FLD_NOBLANK);
        uses_module("QvTestVal");
    }

    // The copy fails if the target exists, so a test can install each path only once.
    void install_module(const std::string& rel) {
        install_.mkdir(std::filesystem::path(rel).parent_path());
        std::filesystem::copy_file(QV_TEST_VALMOD, install_ / rel);
    }
    void uses_module(const char* name) {
        table_->validate_kind = RULE_EXTERNAL;
        // The table owns its module name, so the old one is freed and the new one is a heap copy.
        std::free(table_->validate_module);
        table_->validate_module = strdup(name);
    }
    int32_t validate(char* value, int32_t* code) { return val_field(table_, column_, value, code); }

    QVCFG_FLD* column_ = nullptr;
};

// The module's -1, 0 and 1 are final; its 2 passes the value on to the built-in checks, which
// accept "other".
TEST_F(ValMod, TheModulesAnswersSteerValidation) {
    struct Case {
        const char* value;
        int32_t result;
        int32_t code;
        const char* after;
    } const cases[] = {
        {"BAD", -1, VBADNUM, "BAD"},
        {"GOOD", 0, VNOERR, "GOOD"},
        {"FILL", 1, VNOERR, "FILLED"},
        {"", -1, VREQBLNK, ""},  // handed on to the built-in blank rule
        {"other", 0, VNOERR, "other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Fresh for each case and large enough for FILLED, which the module writes over FILL.
        char value[9];
        std::snprintf(value, sizeof value, "%s", c.value);
        int32_t code = -99;
        EXPECT_EQ(validate(value, &code), c.result);
        EXPECT_EQ(code, c.code);
        EXPECT_STREQ(value, c.after);
    }
    EXPECT_TRUE(shown().empty());
}

TEST_F(ValMod, TheModulesTextReplacesTheCatalogueTextOnceItIsLoaded) {
    // Asking for a text does not load the module, so this must come before the first validation.
    EXPECT_STREQ(val_code_text(table_, VBADNUM), msg_text("VBADNUM"));  // not loaded yet
    char value[9] = "GOOD";
    int32_t code = 0;
    ASSERT_EQ(validate(value, &code), 0);
    EXPECT_STREQ(val_code_text(table_, VBADNUM), "the module refuses this number");
    EXPECT_STREQ(val_code_text(table_, VHI), msg_text("VHI"));  // the module gives none
    EXPECT_STREQ(val_code_text(table_, VNOERR), msg_text("VNOERR"));
    EXPECT_TRUE(shown().empty());
}

// A miss is not remembered: two checks give two messages. Once the file is there, the third check
// succeeds and the count stays at 2.
TEST_F(ValMod, AMissingModuleFailsEachCheckWithOneQuestionAndIsLookedForAgain) {
    uses_module("later");
    for (int round = 0; round < 2; ++round) {
        char value[9] = "GOOD";
        int32_t code = 0;
        EXPECT_EQ(validate(value, &code), -1);
        EXPECT_EQ(code, VNOMOD);
    }
    ASSERT_EQ(shown().size(), 2u);
    for (const ShownMessage& m : shown()) {
        EXPECT_EQ(m.caption, msg_text("noextmod"));
        EXPECT_EQ(m.message, "later");
        EXPECT_EQ(m.style, QVCFG_MBOX_OKCANCEL);
    }
    // The name "later" gets lib in front and .so behind, then matches without regard to case.
    install_module("bin/LibLater.so");  // any letter case
    char value[9] = "GOOD";
    int32_t code = 0;
    EXPECT_EQ(validate(value, &code), 0);
    EXPECT_EQ(shown().size(), 2u);
}

// The module itself loads here; only the entry asked for is absent. The message names the module,
// and the failure does not stop entry 1 from being found afterwards.
TEST_F(ValMod, AMissingEntryIsShownAndRefused) {
    void* entry = nullptr;
    EXPECT_EQ(valmod_entry(table_, 3, &entry), -1);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].caption, msg_text("noextmodaddr"));
    EXPECT_EQ(shown()[0].message, "QvTestVal");
    EXPECT_EQ(shown()[0].style, QVCFG_MBOX_OKCANCEL);
    EXPECT_EQ(valmod_entry(table_, 1, &entry), 0);
    EXPECT_NE(entry, nullptr);
    EXPECT_EQ(valmod_entry(table_, 6, &entry), -1);
}

TEST_F(ValMod, OnlyABareNameInTheInstallationsBinIsEverLoaded) {
    // These copies lie where sub/ and ../ would lead, so those names are refused for their form,
    // not for want of a file.
    install_module("bin/sub/libqvtestval.so");
    install_module("libqvtestval.so");
    for (const char* name : {"sub/qvtestval", "../qvtestval", "..", "qv testval", "qvtestval.so", ""}) {
        SCOPED_TRACE(name);
        // Drops the message of the previous name, so the count of one below holds for each name.
        shown().clear();
        uses_module(name);
        char value[9] = "GOOD";
        int32_t code = 0;
        EXPECT_EQ(validate(value, &code), -1);
        EXPECT_EQ(code, VNOMOD);
        EXPECT_FALSE(valmod_loaded(table_));
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].caption, msg_text("noextmod"));
    }
}

TEST_F(ValMod, ATableOfAnUnboundAcHasNoInstallationToLoadFrom) {
    // The module file is still in place from SetUp; the check fails only because the installation
    // is reached through the session.
    ac_.session = nullptr;
    char value[9] = "GOOD";
    int32_t code = 0;
    EXPECT_EQ(validate(value, &code), -1);
    EXPECT_EQ(code, VNOMOD);
}

}  // namespace
