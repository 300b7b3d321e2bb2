/*
 * Tests build identification records: writing them as text files, reading them back, resolving
 * file names, and the status codes, error messages and display strings that go with them. The
 * fixture points QORV at the sample installation, clears QVPATH and detaches the error buffer
 * before each test, because this state lives outside the records and some tests change it. Input
 * files are made in a temporary directory and read through read_id, which yields null when the
 * read fails. Expected paths go through windows(), since the library reports native paths in that
 * form.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "build_id.h"
#include "path.h"
#include "temp_dir.h"

namespace {

using IdPtr = std::unique_ptr<BUILD_ID, void (*)(BUILD_ID*)>;

// The smart pointer hands the record to build_id_free, so a test that stops at a failed assertion
// still releases it.
IdPtr make_id() { return IdPtr(build_id_new(), build_id_free); }
// Passing null as the record asks the library for a new one, which the returned pointer owns.
IdPtr read_id(const std::string& name) {
    return IdPtr(build_id_read(nullptr, name.c_str()), build_id_free);
}

// The catalogue and the installation come from the sample installation.
class BuildId : public ::testing::Test {
protected:
    void SetUp() override {
        install_ = std::string(QV_SAMPLES_DIR) + "/install";
        setenv("QORV", install_.c_str(), 1);
        unsetenv("QVPATH");
        build_id_set_error_buffer(nullptr, 0);
    }
    // One test lends the library an array on its own stack as the error buffer. Detaching it here
    // keeps a later call from writing into a dead stack frame.
    void TearDown() override { build_id_set_error_buffer(nullptr, 0); }

    // The Windows form that the path layer gives a native path.
    static std::string windows(const std::string& native) {
        // The caller owns the parsed record, so it is freed once its text has been copied to the
        // local array.
        PATHREC* rec = path_parse(nullptr, native.c_str());
        char out[512] = "";
        path_to_string(rec, out, sizeof out);
        path_free(rec);
        return out;
    }

    std::string install_;
    TempDir dir_;
};

// The overlong values show the field widths: the OS name is cut to 20 characters and the years to
// 11. Stage 3 and type 7 are written as their keys, the cycle numbers get two digits each, and the
// last line has no line end.
TEST_F(BuildId, WrittenFileHasTheSevenLineLayoutAndReadsBack) {
    IdPtr id = make_id();
    build_id_set_product(id.get(), "BID_QORVSYS");
    build_id_set_os(id.get(), "Linux-with-a-very-long-name");
    build_id_set_stage(id.get(), 3);
    build_id_parse_release(id.get(), "7.12.3");
    build_id_set_cycle_major(id.get(), 4);
    build_id_set_cycle_minor(id.get(), 9);
    build_id_set_years(id.get(), "1994-2026-and-more");
    build_id_set_type(id.get(), 7);
    const std::string file = dir_ / "qvapp.id";
    ASSERT_EQ(build_id_write(id.get(), file.c_str()), 0);

    EXPECT_EQ(dir_.read("qvapp.id"),
              "Product: BID_QORVSYS\r\nOS: Linux-with-a-very-lo\r\nStage: BID_BETA\r\n"
              "Release: 7.12.3\r\nCycle: 04.09\r\nYears_Copyright: 1994-2026-a\r\n"
              "Build_Type: BID_QVAPP");

    IdPtr back = read_id(file);
    ASSERT_NE(back, nullptr);
    // Comparing the raw bytes also covers the magic number and whatever follows the end of each
    // text, so the record that was read must match the written one beyond its visible values.
    EXPECT_EQ(std::memcmp(back.get(), id.get(), sizeof(BUILD_ID)), 0);

    // A second write replaces the file as a whole.
    build_id_set_stage(id.get(), 4);
    ASSERT_EQ(build_id_write(id.get(), file.c_str()), 0);
    EXPECT_NE(dir_.read("qvapp.id").find("Stage: BID_PRODUCTION\r\n"), std::string::npos);
}

// When status is not 0, the read must return null and the expected fields after it are not looked
// at.
struct ReadCase {
    const char* content;
    int32_t status;
    int16_t stage, major, minor, patch, type;
    const char* product;
};

TEST_F(BuildId, LinesAreRecognisedByTheirFirstLetter) {
    // Fields no line sets are expected as 0 or empty. An unknown stage word leaves 0 without an
    // error, while an empty value or an unknown first letter is a parse error. "Release: 7" after
    // "Release: 6.5.4" gives 7.5.4, because parts that are not given keep their earlier values.
    // "Rollout" counts as a release line, since its first letter is R.
    const ReadCase cases[] = {
        {"release: 7.1.2\nproduct: QV\n", 0, 0, 7, 1, 2, 0, "QV"},
        {"Stage: BID_BETA\r\n", 0, 3, 0, 0, 0, 0, ""},
        {"Stage: beta\r\n", 0, 0, 0, 0, 0, 0, ""},
        {"Release: 6.5.4\nRelease: 7\n", 0, 0, 7, 5, 4, 0, ""},
        {"* comment\n\n   \nBuild_Type: BID_OPTION   \n", 0, 0, 0, 0, 0, 3, ""},
        {"Rollout: 9.9.9\n", 0, 0, 9, 9, 9, 0, ""},
        {"Build_Type:   \n", BID_S_PARSE, 0, 0, 0, 0, 0, ""},
        {"Zone: 1\n", BID_S_PARSE, 0, 0, 0, 0, 0, ""},
        {"Release:\n", BID_S_PARSE, 0, 0, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        dir_.write("x.id", c.content);
        IdPtr id = read_id(dir_ / "x.id");
        EXPECT_EQ(build_id_status(), c.status);
        if (c.status != 0) {
            EXPECT_EQ(id, nullptr);
            continue;
        }
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(build_id_get_stage(id.get()), c.stage);
        EXPECT_EQ(build_id_get_major(id.get()), c.major);
        EXPECT_EQ(build_id_get_minor(id.get()), c.minor);
        EXPECT_EQ(build_id_get_patch(id.get()), c.patch);
        EXPECT_EQ(build_id_get_type(id.get()), c.type);
        char product[21] = "";
        // The getter is told of 20 bytes while the array has 21 zeroed ones, so a product name
        // that fills all 20 would still be terminated.
        build_id_get_product(id.get(), product, 20);
        EXPECT_STREQ(product, c.product);
    }
}

TEST_F(BuildId, TailOfAnOverlongLineIsNotReadAsALine) {
    // Label and filler take 9 + 90 = 99 characters, so a reader that went on with the rest as a
    // new line could see "Stage: BID_BETA" and set stage 3. The OS line after it must still be
    // read.
    dir_.write("x.id", "Product: " + std::string(90, 'A') + "Stage: BID_BETA\nOS: L\n");
    IdPtr id = read_id(dir_ / "x.id");
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(build_id_get_stage(id.get()), 0);
    EXPECT_STREQ(id->product, std::string(20, 'A').c_str());
    EXPECT_STREQ(id->os, "L");
}

TEST_F(BuildId, ReadingIntoAGivenRecordKeepsFieldsNoLineSets) {
    IdPtr id = make_id();
    build_id_set_os(id.get(), "Kept");
    dir_.write("x.id", "Release: 1.2.3\n");
    // A record passed in is filled in place and the same pointer comes back, so ownership stays
    // with the caller.
    EXPECT_EQ(build_id_read(id.get(), (dir_ / "x.id").c_str()), id.get());
    EXPECT_STREQ(id->os, "Kept");
    EXPECT_EQ(build_id_get_minor(id.get()), 2);

    // Work on a copy, so that clearing the magic number leaves the record owned by id valid for
    // its release. With a wrong magic number, reading and the text getter give null, writing gives
    // -1 and the number getter gives 0.
    BUILD_ID stale = *id;
    stale.magic = 0;
    EXPECT_EQ(build_id_read(&stale, (dir_ / "x.id").c_str()), nullptr);
    EXPECT_EQ(build_id_write(&stale, (dir_ / "y.id").c_str()), -1);
    EXPECT_EQ(build_id_get_major(&stale), 0);
    EXPECT_EQ(build_id_get_os(&stale, stale.os, 5), nullptr);
}

TEST_F(BuildId, NamesResolveAgainstTheInstallation) {
    char out[128];
    // A bare name is lower-cased, gets ".id" and lies in the installation directory.
    ASSERT_NE(build_id_path(out, "MyApp", sizeof out), nullptr);
    EXPECT_EQ(out, windows(install_ + "/myapp.id"));
    // No name: the installation's own marker file.
    ASSERT_NE(build_id_path(out, nullptr, sizeof out), nullptr);
    EXPECT_EQ(out, windows(install_ + "/qvbuild.id"));
    // An existing directory named with single slashes means its qvbuild.id; its case stays.
    dir_.mkdir("Apps/One");
    ASSERT_NE(build_id_path(out, (dir_ / "Apps/One").c_str(), sizeof out), nullptr);
    EXPECT_EQ(out, windows(dir_ / "Apps/One/qvbuild.id"));
    // Names with a drive or two leading separators are taken as they stand.
    ASSERT_NE(build_id_path(out, "C:\\Qorv\\QVBUILD.ID", sizeof out), nullptr);
    EXPECT_STREQ(out, "C:\\Qorv\\QVBUILD.ID");
    // A path that does not fit is refused, never cut.
    EXPECT_EQ(build_id_path(out, "MyApp", 8), nullptr);
}

TEST_F(BuildId, BareNamesAndTheSearchPathFindTheirFiles) {
    // QORV now names the temporary directory, so the upper-case bare name must be found there as
    // myapp.id.
    setenv("QORV", dir_.path().c_str(), 1);
    dir_.write("myapp.id", "Release: 8.0.1\r\n");
    IdPtr app = read_id("MYAPP");
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(build_id_get_major(app.get()), 8);

    // The test put no file but myapp.id, with release 8, into the temporary directory, so release
    // 7 and type 1 show that the record came from the directory in QVPATH.
    setenv("QVPATH", install_.c_str(), 1);
    IdPtr install = read_id("");
    ASSERT_NE(install, nullptr);
    EXPECT_EQ(build_id_get_major(install.get()), 7);
    EXPECT_EQ(build_id_get_type(install.get()), 1);
}

TEST_F(BuildId, FailuresWriteTheTextOfTheirStatus) {
    char text[256];
    // The library keeps this pointer and writes the message of each later failure into it;
    // TearDown takes it back after the test.
    build_id_set_error_buffer(text, sizeof text);

    const std::string missing = dir_ / "none.id";
    EXPECT_EQ(read_id(missing), nullptr);
    EXPECT_EQ(build_id_status(), BID_S_NOFILE);
    EXPECT_EQ(std::string(text), "Cannot open the build identification file " + windows(missing));

    // The first line is valid, yet one bad line fails the whole read, and the message quotes that
    // line.
    dir_.write("bad.id", "Release: 1\nnonsense\n");
    EXPECT_EQ(read_id(dir_ / "bad.id"), nullptr);
    EXPECT_EQ(build_id_status(), BID_S_PARSE);
    EXPECT_EQ(std::string(text),
              "Bad line in the build identification file " + windows(dir_ / "bad.id") + ": nonsense");

    // A directory named with a drive is taken as it stands and cannot be read as a file.
    dir_.mkdir("adir");
    EXPECT_EQ(read_id("C:" + (dir_ / "adir")), nullptr);
    EXPECT_EQ(build_id_status(), BID_S_READERR);
    // rfind with position 0 looks at the start of the text only, so this checks the beginning of
    // the message and leaves the path after the drive open.
    EXPECT_EQ(std::string(text).rfind("Cannot read the build identification file C:", 0), 0u);

    IdPtr id = make_id();
    // A directory in the file's place cannot be written over; it stays as it was.
    EXPECT_EQ(build_id_write(id.get(), ("C:" + (dir_ / "adir")).c_str()), BID_S_WRITE);
    EXPECT_EQ(std::string(text).rfind("Cannot write the build identification file C:", 0), 0u);
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "adir"));

    // Here the parent directory is missing, which gives the create status, whereas a directory in
    // the file's place gave the write status above.
    const std::string nowhere = dir_ / "missing/dir/qvapp.id";
    EXPECT_EQ(build_id_write(id.get(), nowhere.c_str()), BID_S_CREATE);
    EXPECT_EQ(std::string(text), "Cannot create the build identification file " + windows(nowhere));
}

TEST_F(BuildId, KeysAndDisplayTexts) {
    EXPECT_STREQ(build_id_type_name(8), "Unknown");
    EXPECT_STREQ(build_id_type_name(-1), "Unknown");
    EXPECT_STREQ(build_id_type_name(2), "System");
    EXPECT_STREQ(build_id_stage_name(5), "Unknown release");

    IdPtr id = make_id();
    build_id_set_stage(id.get(), 9);
    char key[16];
    // The filler makes the end of the write visible: the key takes exactly 10 characters, and the
    // x after them shows that nothing was written past the given size.
    std::memset(key, 'x', sizeof key);
    ASSERT_EQ(build_id_stage_key(id.get(), key, 10), key);
    EXPECT_EQ(std::string(key, 11), "BID_UNKRELx");  // fills the buffer without a terminator

    build_id_set_stage(id.get(), 3);
    build_id_parse_release(id.get(), "7.1.2");
    build_id_set_os(id.get(), "Linux");
    build_id_set_years(id.get(), "2026");
    using Text = std::unique_ptr<char, void (*)(void*)>;
    // The text functions return memory the caller must release with free, which Text does at the
    // end of each statement. A null record is accepted and gives placeholder text.
    EXPECT_STREQ(Text(build_id_release_text(id.get()), std::free).get(), "Beta 7.1.2 for Linux");
    EXPECT_STREQ(Text(build_id_release_text(nullptr), std::free).get(), "Release ?.?.? for ????");
    EXPECT_STREQ(Text(build_id_cycle_text(nullptr), std::free).get(), "Build 00.00");
    EXPECT_STREQ(Text(build_id_years_text(id.get()), std::free).get(), "Copyright (c) 2026");
    EXPECT_STREQ(Text(build_id_product_text(nullptr), std::free).get(), "Quorvane");
    EXPECT_STREQ(Text(build_id_rights_text(), std::free).get(), "All rights reserved.");
}

}  // namespace
