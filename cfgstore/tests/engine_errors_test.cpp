/*
 * Calls the two error hooks directly with a code and a list of texts and compares what they print
 * to standard error. The last test installs them in an engine context instead and lets a failed
 * open reach them. The code of the last error outlives the call that recorded it, which is why it
 * is cleared after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "table/engine_errors.h"
#include "msg_catalogue.h"

namespace {

class EngineErrors : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Only the library's own domain: the engine's texts come with the first error.
        msg_set_base_dir(QV_SAMPLES_DIR "/install");
        msg_load_domain("qvcmlib");
    }
    void TearDown() override { cfg_engine_clear_error(); }

    static std::string printed(int code, std::initializer_list<const char*> list,
                               bool severe = false) {
        std::vector<const char*> texts(list);
        // The hooks are given no count: the null pointer marks the end of the list.
        texts.push_back(nullptr);
        testing::internal::CaptureStderr();
        const int answer = severe ? cfg_engine_severe_hook(code, texts.data())
                                  : cfg_engine_error_hook(nullptr, code, texts.data());
        EXPECT_EQ(answer, code);
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(EngineErrors, PrintsTheCodeWithItsTextAndTheNamedFiles) {
    EXPECT_EQ(printed(-340, {"points.cdb"}),
              "Database error -340: Unique key violation points.cdb\n");
    EXPECT_EQ(cfg_engine_last_error(), -340);
    cfg_engine_clear_error();
    EXPECT_EQ(cfg_engine_last_error(), 0);
    // No text is found for this code, so only the listed names are printed, each after a blank.
    EXPECT_EQ(printed(-1234, {"a", "b"}), " a b\n");
    EXPECT_EQ(printed(-60, {}, true), "Severe database error: Database error -60: Opening a file\n");
}

TEST_F(EngineErrors, StopsAppendingAtTheFirstTextThatWouldOverrunTheBuffer) {
    const std::string t200(200, 'x'), t60(60, 'y'), t10(10, 'z');
    // The first two texts with their blanks take 201 + 11 = 212 characters, and the third would
    // make it 273. The "w" is shorter than the text that was refused but is left out too, since
    // nothing is appended after the first refusal.
    EXPECT_EQ(printed(-999, {t200.c_str(), t10.c_str(), t60.c_str(), "w"}),
              " " + t200 + " " + t10 + "\n");
}

TEST_F(EngineErrors, InstalledHooksReceiveTheEnginesOwnReports) {
    dbase::Code4 context;
    dbase::code4init(&context);
    context.error_hook = cfg_engine_error_hook;
    context.severe_hook = cfg_engine_severe_hook;
    testing::internal::CaptureStderr();
    EXPECT_EQ(dbase::d4open(&context, "/nonexistent/points.cdb"), nullptr);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.rfind("Database error -60: Opening a file", 0), 0u) << printed;
    EXPECT_EQ(cfg_engine_last_error(), dbase::e4open);
    dbase::code4init_undo(&context);
}

}  // namespace
