/*
 * Checks where debug_log puts its text and what it refuses to write to. The fixture points
 * XDG_RUNTIME_DIR at a temporary directory; a case logs inside the child that EXPECT_EXIT starts,
 * and the parent then inspects the files left on disk. Return values cross back as an exit code,
 * so a child folds its checks into 0 or 1.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "debug_log.h"
#include "temp_dir.h"

namespace {

// The log is opened once per process, so each case runs in a child process.
class DebugLog : public ::testing::Test {
protected:
    void SetUp() override {
        ::chmod(dir.path().c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    }
    TempDir dir;
};

TEST_F(DebugLog, WritesFormattedLinesToAPrivateFileCreatedEmpty) {
    dir.write("idebug.out", "from an earlier run\n");
    // The return value is the number of characters written: "step 1 of load" and its newline make
    // 15, "done" and its newline 5.
    EXPECT_EXIT(
        {
            int32_t a = debug_log("step %d of %s\n", int32_t{1}, "load");
            int32_t b = debug_log("done\n");
            std::exit(a == 15 && b == 5 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(dir.read("idebug.out"), "step 1 of load\ndone\n");
    struct stat st;
    ASSERT_EQ(::stat((dir / "idebug.out").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DebugLog, LinkInPlaceOfTheFileIsRefused) {
    dir.write("target.txt", "keep");
    std::filesystem::create_symlink(dir / "target.txt", dir / "idebug.out");
    EXPECT_EXIT(std::exit(debug_log("x\n")), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(dir.read("target.txt"), "keep");
}

TEST_F(DebugLog, SharedRuntimeDirectoryFallsBackToThePrivateTmpDirectory) {
    ::chmod(dir.path().c_str(), 0777);
    EXPECT_EXIT(std::exit(debug_log("fallback\n") == 9 ? 0 : 1), ::testing::ExitedWithCode(0),
                "");
    EXPECT_FALSE(std::filesystem::exists(dir / "idebug.out"));
    const std::string fallback = "/tmp/qv-" + std::to_string(::geteuid());
    struct stat st;
    // lstat does not follow a link, so a link standing at this path would not pass with the mode
    // of its target.
    ASSERT_EQ(::lstat(fallback.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(std::filesystem::exists(fallback + "/idebug.out"));
}

}  // namespace
