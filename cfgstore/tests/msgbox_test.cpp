/*
 * Checks the message functions with and without a registered handler. Without one, the caption and
 * message are printed to standard output and a default answer is returned; with one, the handler
 * gets the texts and a reduced style, and its answer is translated by the calling function. The
 * handler here records what it sees and returns g_answer, which each test sets beforehand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msg_catalogue.h"
#include "table/msgbox.h"
#include "qvcfg.h"

namespace {

struct Shown {
    std::string caption, message;
    int32_t style;
};
// Globals, because the handler is a plain function pointer and cannot carry a test object.
std::vector<Shown> g_shown;
int32_t g_answer = 0;

int32_t recording_handler(const char* caption, const char* message, int32_t style) {
    g_shown.push_back({caption, message, style});
    return g_answer;
}

class MsgBox : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        msg_set_base_dir(QV_SAMPLES_DIR "/install");
        msg_load_domain("qvcmlib");
    }
    void SetUp() override {
        g_shown.clear();
        g_answer = 0;
    }
    // The handler outlives a test, so it is removed here; the printing tests depend on there being
    // none.
    void TearDown() override { qvCfg_set_msgbox_handler(nullptr); }
};

TEST_F(MsgBox, WithoutHandlerPrintsCaptionAndMessageAndAnswersStyleBitZero) {
    // The answer is the lowest bit of the style: 34 is even and gives 0, 1 gives 1.
    const std::pair<int32_t, int32_t> styles[] = {{0, 0}, {32, 0}, {34, 0}, {1, 1}};
    for (auto [style, answer] : styles) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(cfg_msgbox("message", "Caption", style), answer) << style;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Caption: message\n");
    }
    testing::internal::CaptureStdout();
    // 10 is the number of characters printed, line end included.
    EXPECT_EQ(cfg_msg_info("abc", "Info"), 10);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Info: abc\n");
}

TEST_F(MsgBox, HandlerSeesOkCancelForStylesWithLowBitsAndItsAnswerMeansCancel) {
    EXPECT_EQ(qvCfg_set_msgbox_handler(recording_handler),
              reinterpret_cast<intptr_t>(&recording_handler));
    const std::pair<int32_t, int32_t> styles[] = {
        {0, QVCFG_MBOX_OK}, {32, QVCFG_MBOX_OKCANCEL}, {34, QVCFG_MBOX_OKCANCEL},
        {0x10000, QVCFG_MBOX_OK}};
    for (auto [style, seen] : styles) {
        g_shown.clear();
        g_answer = 0;
        EXPECT_EQ(cfg_msgbox("m", "c", style), 0);
        ASSERT_EQ(g_shown.size(), 1u);
        EXPECT_EQ(g_shown[0].style, seen) << style;
        EXPECT_EQ(g_shown[0].caption, "c");
        EXPECT_EQ(g_shown[0].message, "m");
        g_answer = 7;
        // cfg_msgbox reduces the answer 7 to 1, while cfg_msg_info below hands it back unchanged.
        EXPECT_EQ(cfg_msgbox("m", "c", style), 1);
    }
    g_answer = 7;
    EXPECT_EQ(cfg_msg_info("m", "c"), 7);
    EXPECT_EQ(g_shown.back().style, QVCFG_MBOX_OK);
    EXPECT_EQ(qvCfg_set_msgbox_handler(nullptr), 0);
}

TEST_F(MsgBox, CatalogueCaptionsAndQuestions) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(cfg_msg_error("x"), 0);
    EXPECT_EQ(cfg_msg_question("go on?", "Module"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: x\nModule: go on?\n");

    qvCfg_set_msgbox_handler(recording_handler);
    g_answer = 7;
    // A question gives -1 for a nonzero answer and 0 otherwise, not the 1 of cfg_msgbox.
    EXPECT_EQ(cfg_msg_question("go on?", "Module"), -1);
    EXPECT_EQ(g_shown.back().style, QVCFG_MBOX_OKCANCEL);
    EXPECT_EQ(cfg_msg_canceled("stopped"), 1);
    EXPECT_EQ(g_shown.back().caption, "Canceled");
    g_answer = 0;
    EXPECT_EQ(cfg_msg_question("go on?", "Module"), 0);
}

TEST_F(MsgBox, CatalogueFormatsTakeOnlyTheArgumentsTheyMatch) {
    qvCfg_set_msgbox_handler(recording_handler);
    // The text before the arguments lists their types, s for a string and d for a number, and is
    // compared with the conversions in the catalogue text.
    cfg_msg_format("DEFPARSER", CFG_STYLE_ERROR, "opendeffile", "s", "ids.h");
    EXPECT_EQ(g_shown.back().message, "cannot open the define file ids.h");
    EXPECT_EQ(g_shown.back().caption, "Define file error");
    // A text whose conversion wants a text gets a number: shown plainly, never formatted.
    cfg_msg_format("DEFPARSER", CFG_STYLE_ERROR, "opendeffile", "d", 5);
    EXPECT_EQ(g_shown.back().message, "cannot open the define file %s 5");
    cfg_msg_fatal_nomem("select");
    EXPECT_EQ(g_shown.back().caption, "Fatal error");
    EXPECT_EQ(g_shown.back().message, "Out of memory while building: select");
}

}  // namespace
