/*
 * Writes small define files into a temporary directory, reads them with define_file_read and
 * checks what the define table then holds and which messages were shown. The table outlives a
 * single read, so the fixture empties it before and after each test. A bad line or include costs a
 * message and reading goes on with the next line, while a top file that cannot be opened makes the
 * read return 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "acfile/define_table.h"
#include "message_capture.h"
#include "temp_dir.h"

namespace {

class DefineFile : public MessageCapture {
protected:
    void SetUp() override {
        MessageCapture::SetUp();
        define_table_clear();
    }
    void TearDown() override {
        define_table_clear();
        MessageCapture::TearDown();
    }
    // -999 stands for a name that is not defined, so no test may give that value to a name it
    // looks up.
    static int32_t value_of(const char* name) {
        int32_t value = -999;
        return define_lookup(name, &value) == 0 ? value : -999;
    }
    TempDir dir;
};

TEST_F(DefineFile, ValuesAreExpressionsOverEarlierNames) {
    dir.write("ids.h",
              "#define A 4\n"
              "#define B A+1\n"
              "#define C (B*0x10)|0\n"
              "#define LATER NOTYET+1\n"
              "#define NOTYET 2\n"
              "  #define INDENTED 1\n"
              "#DEFINE CAPITALS 1\n"
              "#define ALONE\n"
              "#define\n");
    EXPECT_EQ(define_file_read((dir / "ids.h").c_str()), 0);
    EXPECT_EQ(value_of("A"), 4);
    EXPECT_EQ(value_of("B"), 5);
    // B is 5, so the product is 80; the 1 expected here is the truth value that | gives in these
    // expressions, not the 80 of C's bitwise operator.
    EXPECT_EQ(value_of("C"), 1);
    EXPECT_EQ(value_of("NOTYET"), 2);
    // LATER uses a name that is defined only on the line after it. The others fail on an indented
    // #, a directive in capitals, a missing value and a name in the wrong case, and none of these
    // draws a message.
    for (const char* absent : {"LATER", "INDENTED", "CAPITALS", "ALONE", "a"})
        EXPECT_EQ(value_of(absent), -999) << absent;
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "Define file error|cannot evaluate the value NOTYET+1",
                           "Define file error|a #define line without a name at line 9"}));
}

TEST_F(DefineFile, ARedefinitionKeepsTheFirstValue) {
    dir.write("ids.h", "#define A 4\n#define A 4\n#define A 5\n");
    define_file_read((dir / "ids.h").c_str());
    EXPECT_EQ(value_of("A"), 4);
    // Repeating the same value is silent: of the three lines only the one with 5 is reported.
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "Define file error|A is defined already with another value; the "
                           "first value stays"}));
}

TEST_F(DefineFile, IncludesAreTakenBesideTheIncludingFile) {
    dir.write("sub/main.h", "#define BASE 100\n#include \"more.h\"\n#define AFTER MORE+1\n");
    dir.write("sub/more.h", "#include <inner.h>\n#define MORE BASE+INNER\n");
    dir.write("sub/inner.h", "#define INNER 10\n");
    dir.write("more.h", "#define MORE 0\n");  // not the one beside main.h
    EXPECT_EQ(define_file_read((dir / "sub/main.h").c_str()), 0);
    // BASE 100 and INNER 10 give 110; the more.h of the parent directory would have given 0.
    EXPECT_EQ(value_of("MORE"), 110);
    EXPECT_EQ(value_of("AFTER"), 111);
    EXPECT_TRUE(shown().empty());
}

TEST_F(DefineFile, IncludeCyclesAndMissingFilesAreReportedNotFollowed) {
    dir.write("a.h", "#define A 1\n#include \"b.h\"\n#define A2 2\n");
    dir.write("b.h", "#include \"a.h\"\n#define B 3\n#include \"none.h\"\n");
    EXPECT_EQ(define_file_read((dir / "a.h").c_str()), 0);
    EXPECT_EQ(value_of("B"), 3);
    EXPECT_EQ(value_of("A2"), 2);
    // Going back to a.h is reported like a file that cannot be opened. The rest of b.h is still
    // read, so none.h follows as the second message.
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_NE(shown()[0].message.find("cannot open the define file"), std::string::npos);
    EXPECT_NE(shown()[0].message.find("a.h"), std::string::npos) << shown()[0].message;
    EXPECT_NE(shown()[1].message.find("none.h"), std::string::npos);

    shown().clear();
    EXPECT_EQ(define_file_read((dir / "missing.h").c_str()), 1);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].caption, "Define file error");
}

TEST_F(DefineFile, ADeepIncludeChainStopsAtSixteenFiles) {
    for (int i = 0; i < 20; ++i)
        dir.write("d" + std::to_string(i) + ".h", "#define D" + std::to_string(i) +
                                                      " 1\n#include \"d" + std::to_string(i + 1) +
                                                      ".h\"\n");
    define_file_read((dir / "d0.h").c_str());
    // d0.h to d15.h make sixteen files. d16.h is refused with one message, and as it is never
    // read, nothing asks for the files after it.
    EXPECT_EQ(value_of("D15"), 1);
    EXPECT_EQ(value_of("D16"), -999);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].message.find("d16.h"), std::string::npos);
}

TEST_F(DefineFile, TableAnswersNamesByValueAndTextsByExpression) {
    define_insert("ZED", 7);
    define_insert("ALPHA", 7);
    // ALPHA went in after ZED, so among names of equal value the answer is not simply the one
    // inserted first.
    EXPECT_STREQ(define_find_name(7), "ALPHA");
    EXPECT_EQ(define_find_name(8), nullptr);
    int32_t value = 0;
    EXPECT_EQ(define_value_of_text("ZED*2+ALPHA", &value), 0);
    EXPECT_EQ(value, 21);
    EXPECT_EQ(define_value_of_text("UNKNOWN", &value), -1);
    EXPECT_EQ(define_value_of_text("\"text\"", &value), 0);  // a string gives its C integer
    // An unknown name gives -2 here but -1 from define_value_of_text.
    EXPECT_EQ(define_lookup("zed", &value), -2);
}

}  // namespace
