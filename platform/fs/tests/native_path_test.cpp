/*
 * Tests how Windows paths become native ones. The first test runs a table of drive, relative and
 * UNC forms through to_native, the second checks that existing names are found in their stored
 * case, and the last covers the drive queries.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "qvfs/fs.h"
#include "temp_dir.h"

namespace {

struct NativeCase {
    const char* windows;
    bool ok;
    const char* native;
};

TEST(NativePath, DriveDroppedAndForeignFormsRefused) {
    // The call gets one byte less than the zeroed array holds, so the name stays terminated even
    // when it is cut.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    // Kept in a named string because the table below stores only its c_str pointer.
    std::string own_unc = std::string("\\\\") + host + "\\tmp\\x";
    const NativeCase cases[] = {
        {"C:\\dir\\file.txt", true, "/dir/file.txt"},
        {"c:/dir/file.txt", true, "/dir/file.txt"},
        {"C:rel\\f", true, "rel/f"},
        {"\\abs\\f", true, "/abs/f"},
        {"rel", true, "rel"},
        {"D:\\dir", false, ""},
        {"a:\\", false, ""},
        {"\\\\otherhost\\share\\f", false, ""},
        {"\\\\localhost\\tmp\\x", true, "/tmp/x"},
        {own_unc.c_str(), true, "/tmp/x"},
    };
    for (const auto& c : cases) {
        std::string native;
        EXPECT_EQ(qvfs::to_native(c.windows, native), c.ok) << c.windows;
        // For a refused path only the return value is checked, so the output is left open.
        if (c.ok) {
            EXPECT_EQ(native, c.native) << c.windows;
        }
    }
}

TEST(NativePath, MissingNamesResolvedWithoutRegardToCase) {
    TempDir t;
    t.write("App/SHARED/Tags.cdb", "x");
    std::string native;
    ASSERT_TRUE(qvfs::to_native(t.path() + "\\app\\shared\\TAGS.CDB", native));
    EXPECT_EQ(native, t / "App/SHARED/Tags.cdb");
    // A new name below an existing directory keeps the case it was given.
    ASSERT_TRUE(qvfs::to_native(t.path() + "\\APP\\shared\\New.txt", native));
    EXPECT_EQ(native, t / "App/SHARED/New.txt");
    // Below a missing level nothing is resolved.
    EXPECT_EQ(qvfs::resolve_case(t / "none/shared"), t / "none/shared");
}

TEST(NativePath, OnlyDriveCExists) {
    EXPECT_TRUE(qvfs::drive_exists('C'));
    EXPECT_TRUE(qvfs::drive_exists('c'));
    EXPECT_FALSE(qvfs::drive_exists('A'));
    // Drives count from zero at A, so C is 2.
    EXPECT_EQ(qvfs::current_drive(), 2);
}

}  // namespace
