// The built-in texts: no catalogue holds the SQL keys here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "sql/sql_error_codes.h"

namespace {

// The tests share the message buffer and the category inside the library, and neither is reset
// between tests, so a test that depends on an earlier text has to produce it itself.
class SqlErrorText : public ::testing::Test {
protected:
    void SetUp() override {
        // No catalogue is found anywhere, so the built-in texts stay.
        unsetenv("QVPATH");
        unsetenv("QORV");
    }
};

}  // namespace

TEST_F(SqlErrorText, ExecutionCodesGiveTheirTextsAndCategories) {
    struct Case {
        int32_t code;
        const char* text;
        int16_t category;
    };
    const Case cases[] = {
        {-1209, "Index exists.", 17},
        {-1208, "Table exists.", 20},
        {-1207, "Table does not exist.", 22},
        {100, "No rows found or end of result table.", 8},
        {-1101, "Error in evaluating where clause.", 17},
        {-1227, "Table improperly closed.  Verify table before proceeding.", 17},
        {-1205, "Database directory does not exist.", 17},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(sv_error_text(nullptr, c.code), c.text) << c.code;
        // The category belongs to the code last passed to sv_error_text, so it has to be asked for
        // after the text.
        EXPECT_EQ(sv_error_category(), c.category) << c.code;
    }
}

TEST_F(SqlErrorText, CodeZeroEmptiesTheBufferAndAnUnknownCodeLeavesIt) {
    sv_error_text(nullptr, -1208);
    // An unknown code keeps the old text but still sets the category: it goes from the 20 of -1208
    // to 17.
    EXPECT_STREQ(sv_error_text(nullptr, -1299), "Table exists.");
    EXPECT_EQ(sv_error_category(), 17);
    EXPECT_STREQ(sv_error_text(nullptr, 0), "");
    EXPECT_EQ(sv_error_category(), 0);
}

TEST_F(SqlErrorText, ParseTextsNameTheWordOrTheEndOfLine) {
    EXPECT_STREQ(sv_parse_error_text(-1500, "SELEC"), "Invalid SQL syntax at word SELEC.");
    // A null word stands for the end of the line and is shown with those words.
    EXPECT_STREQ(sv_parse_error_text(-1503, nullptr),
                 "Expecting right parenthesis found : end of line.");
    // The same code has a different wording in the execution table, so the two tables cannot be
    // merged. A text without a place for the word ignores it, null or not.
    EXPECT_STREQ(sv_parse_error_text(-1101, nullptr), "Error in evaluation where clause.");
    EXPECT_STREQ(sv_parse_error_text(-1529, "x"), "Expecting search condition for WHERE clause.");
    // The parse table keeps -1523 behind -1526; both are found.
    EXPECT_STREQ(sv_parse_error_text(-1523, "NOT"), "Expecting AND or OR found : NOT.");
}

TEST_F(SqlErrorText, LongestWordFitsTheMessageBuffer) {
    const std::string word(256, 'W');
    const std::string text = sv_parse_error_text(-1530, word.c_str());
    EXPECT_EQ(text, "Invalid use of reserved word " + word + ".");
    // The text has 29 characters before the word, 256 in it and a full stop, 286 in all; the
    // strict comparison leaves room for the terminator.
    EXPECT_LT(text.size(), SV_MSG_SIZE);
}
