/*
 * Drives the definition file tokenizer with literal bytes and checks the codes, texts, line
 * numbers and messages it gives. The reader is one state for the whole process: acr_open starts a
 * file, acr_next returns a token's code, and acr_token and acr_line then describe that token. The
 * expect, raw and quoted calls move through the same position, so the order of calls within a test
 * matters. Opening a new file while another is open replaces it, which the loops rely on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acfile/ac_reader.h"
#include "message_capture.h"
#include "temp_dir.h"

namespace {

struct Token {
    int32_t code;
    std::string text;
    bool operator==(const Token& o) const { return code == o.code && text == o.text; }
};

// GoogleTest finds this through the namespace of Token, so it has to stay beside it; without it a
// failed comparison would not print tokens readably.
void PrintTo(const Token& t, std::ostream* os) { *os << t.code << ":\"" << t.text << '"'; }

class AcReader : public MessageCapture {
protected:
    void TearDown() override {
        acr_close();
        MessageCapture::TearDown();
    }
    void open(const std::string& bytes) {
        dir.write("t.ac", bytes);
        ASSERT_EQ(acr_open((dir / "t.ac").c_str()), 0);
    }
    // Every token up to the end of the file.
    std::vector<Token> tokens(const std::string& bytes) {
        open(bytes);
        std::vector<Token> out;
        // The text has to be taken before the next acr_next, which puts another token in its
        // place.
        for (int32_t code = acr_next(); code != ACT_EOF; code = acr_next())
            out.push_back({code, acr_token()});
        return out;
    }
    TempDir dir;
};

TEST_F(AcReader, SplitsWordsKeywordsNumbersAndPunctuation) {
    const std::string w300(300, 'w');
    // The reader sorts by shape only: 08 is a number token here although reading its value fails
    // later. A bar gives the same code as a comma, and # or * starts a comment even in the middle
    // of a word. A word is cut at 255 characters and its rest dropped, so 300 letters still make
    // one token.
    const std::pair<std::string, std::vector<Token>> cases[] = {
        {"Field FIELD field dialog", {{KW_FIELD, "Field"}, {KW_FIELD, "FIELD"},
                                      {KW_FIELD, "field"}, {KW_DIALOG, "dialog"}}},
        {"ct_char static linstyle desc", {{5, "ct_char"}, {5, "static"}, {21, "linstyle"},
                                          {KW_DESCRIPTION, "desc"}}},
        {"a,b|c;(d){e}", {{ACT_WORD, "a"}, {ACT_COMMA, ""}, {ACT_WORD, "b"}, {ACT_COMMA, ""},
                          {ACT_WORD, "c"}, {ACT_SEMICOLON, ""}, {ACT_OPEN_PAREN, ""},
                          {ACT_WORD, "d"}, {ACT_CLOSE_PAREN, ""}, {ACT_OPEN_BRACE, ""},
                          {ACT_WORD, "e"}, {ACT_CLOSE_BRACE, ""}}},
        {"12 -3 -x 0x1F 08 IDD+1", {{ACT_NUMBER, "12"}, {ACT_NUMBER, "-3"}, {ACT_WORD, "-x"},
                                    {ACT_NUMBER, "0x1F"}, {ACT_NUMBER, "08"},
                                    {ACT_WORD, "IDD+1"}}},
        {"a#comment, \"not\" read\n* star comment\nb*c", {{ACT_WORD, "a"}, {ACT_WORD, "b"}}},
        {w300 + " x", {{ACT_WORD, std::string(255, 'w')}, {ACT_WORD, "x"}}},
        {"word\"quoted\"'single'", {{ACT_WORD, "word"}, {ACT_STRING, "quoted"},
                                    {ACT_STRING, "single"}}},
    };
    for (const auto& [bytes, want] : cases) EXPECT_EQ(tokens(bytes), want) << bytes;
}

TEST_F(AcReader, QuotedTextsTakeEscapesAndContinuationLines) {
    const std::string q256(256, 'q');
    // In "\10145" the digits 1014 are octal for 524, of which the low 8 bits are 12, or 0x0c; the
    // 5 is left as text. Quoted texts are cut at 256 characters, one more than words, and one that
    // is never closed runs to the end of the file without an error.
    const std::pair<std::string, std::string> cases[] = {
        {R"("a\x41\101")", "aAA"},
        {R"("\x4a\x4Bz")", "JKz"},
        {R"("\b\n\t")", "\b\n\t"},
        {R"("\q\"\\")", "q\"\\"},
        {R"("\10145")", "\x0c" "5"},  // four digits at most, each taken as octal, low 8 bits
        {"\"ab\\\ncd\"", "abcd"},
        {"\"ab\\\r\ncd\"", "abcd"},
        {"\"\\x41\rB\\101\rC\"", "A\rBA\rC"},  // a lone carriage return after an escape
        {"\"two\nlines\"", "two\nlines"},
        {"'it\"s'", "it\"s"},
        {std::string("\"nul") + '\0' + "dropped\"", "nuldropped"},
        {"\"" + q256 + "\"", q256},
        {"\"" + q256 + "cut\"", q256},
        {"\"unterminated", "unterminated"},
    };
    for (const auto& [bytes, want] : cases) {
        const std::vector<Token> got = tokens(bytes);
        ASSERT_EQ(got.size(), 1u) << bytes;
        EXPECT_EQ(got[0], (Token{ACT_STRING, want})) << bytes;
    }
}

TEST_F(AcReader, CountsLineFeedsBetweenTokensAndInComments) {
    open("a\r\n\nb # note\n\"x\ny\" c\\\nd\n");
    // The line feed inside the quoted text is not counted: c stands on the fifth line of the file
    // but still reports 3. The one after the backslash is counted, so d reports 4.
    const std::pair<int32_t, int32_t> want[] = {{ACT_WORD, 0}, {ACT_WORD, 2}, {ACT_STRING, 3},
                                                {ACT_WORD, 3}, {ACT_WORD, 4}, {ACT_EOF, 5}};
    for (const auto& [code, line] : want) {
        EXPECT_EQ(acr_next(), code);
        EXPECT_EQ(acr_line(), line) << acr_token();
    }
}

TEST_F(AcReader, ReadsNumbersByTheNumberRuleAndIdsThroughDefines) {
    open("0x1F 017 0b101 -12 0 0d19 0n7 0o17 -0x10 08 1z");
    const int32_t want[] = {31, 15, 5, -12, 0, 19, 7, 15, -16};
    for (int32_t w : want) {
        int32_t value = 0;
        ASSERT_EQ(acr_expect_number(&value), 0);
        EXPECT_EQ(value, w);
    }
    int32_t value = 0;
    // 08 and 1z are each consumed by their failed call and each show one box, hence two.
    EXPECT_EQ(acr_expect_number(&value), -1);
    EXPECT_EQ(acr_expect_number(&value), -1);
    EXPECT_EQ(shown().size(), 2u);

    open("7 1+2 \"7\"");
    EXPECT_EQ(acr_expect_id(&value), 0);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(acr_expect_id(&value), 0);
    EXPECT_EQ(value, 3);
    // The quoted "7" is refused: an id has to be a bare number, name or sum.
    EXPECT_EQ(acr_expect_id(&value), -1);
}

TEST_F(AcReader, ReportsNameThePathLineMessageAndToken) {
    open("\n\nword");
    EXPECT_EQ(acr_expect_comma(), -1);
    const std::string long_message(200, 'm');
    // acr_error reads nothing, so it names the token that acr_expect_comma refused; the message is
    // cut to 128 characters, the path and token are not.
    acr_error(long_message.c_str());
    const std::string path = acr_path();
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "Definition file error|" + path + "(2) expected COMMA: word",
                           "Definition file error|" + path + "(2) " + std::string(128, 'm') +
                               ": word"}));
    EXPECT_EQ(shown()[0].style, QVCFG_MBOX_OKCANCEL);
}

TEST_F(AcReader, PushedBackTokenComesFirst) {
    open("a b");
    EXPECT_EQ(acr_next(), ACT_WORD);
    // The pushed code is given out once, before the file goes on at b.
    acr_push_back(KW_END);
    EXPECT_EQ(acr_next(), KW_END);
    EXPECT_EQ(acr_next(), ACT_WORD);
    EXPECT_STREQ(acr_token(), "b");
    EXPECT_EQ(acr_open((dir / "none.ac").c_str()), -1);
    // A failed open leaves no path behind, not even that of the file read before.
    EXPECT_STREQ(acr_path(), "");
}

TEST_F(AcReader, RawReadingTakesFieldsLinesAndPlacesToComeBackTo) {
    open("  raw text, next\n  \"q\" rest of line\nword\nlast");
    // Leading blanks are skipped and the length of the text, 8, is returned; the comma that ended
    // it is kept back for the next call.
    EXPECT_EQ(acr_raw_field(), 8);
    EXPECT_STREQ(acr_token(), "raw text");
    EXPECT_EQ(acr_next(), ACT_COMMA);  // the saved ending character
    const AcPosition place = acr_tell();
    EXPECT_EQ(acr_read_line(), 5);
    EXPECT_STREQ(acr_token(), " next");
    EXPECT_EQ(acr_line(), 1);
    EXPECT_EQ(acr_quoted_after_space(), ACT_STRING);
    EXPECT_STREQ(acr_token(), "q");
    acr_skip_line();
    EXPECT_EQ(acr_line(), 2);
    // When no quote follows, only the blanks are passed: the word is still there for acr_next.
    EXPECT_EQ(acr_quoted_after_space(), ACT_WORD);
    EXPECT_EQ(acr_next(), ACT_WORD);
    EXPECT_STREQ(acr_token(), "word");
    ASSERT_EQ(acr_restore(place), 0);
    EXPECT_EQ(acr_line(), 0);
    EXPECT_EQ(acr_next(), ACT_WORD);
    EXPECT_STREQ(acr_token(), "next");
    acr_skip_line();
    acr_skip_line();
    acr_skip_line();
    EXPECT_EQ(acr_read_line(), 4);
    EXPECT_EQ(acr_read_line(), -1);
}

}  // namespace
