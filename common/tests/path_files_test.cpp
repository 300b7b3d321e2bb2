/*
 * Runs the path functions that touch the file system against real files in a temporary directory:
 * open, status, access, create, delete, directory levels, scans and searches. Most records come
 * from a Windows path that win builds and path_parse splits, and ParsedRecord frees them. Effects
 * on disk are checked through std::filesystem under the native path. Several names are given in
 * another case than on disk, since lookup must ignore case.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "path.h"
#include "temp_dir.h"

namespace {

// The Windows form under which the test directory is reached.
std::string win(const TempDir& t, const std::string& rel = "") {
    // Drive C: stands for the native root: /tmp/t with rel a/b becomes C:\tmp\t\a\b.
    std::string s = "C:" + t.path() + (rel.empty() ? "" : "/" + rel);
    for (char& c : s) {
        if (c == '/') c = '\\';
    }
    return s;
}

// Owns a record, either parsed from text or taken over from a call such as path_search, whose null
// answer it can also hold. Do not copy one, since both copies would free the same record.
struct ParsedRecord {
    PATHREC* p;
    explicit ParsedRecord(const std::string& text) : p(path_parse(nullptr, text.c_str())) {}
    explicit ParsedRecord(PATHREC* r) : p(r) {}
    ~ParsedRecord() { path_free(p); }
    PATHREC* operator->() const { return p; }
};

TEST(PathFiles, NativePathOpensTheRealFileFoundWithoutRegardToCase) {
    TempDir t;
    t.write("App/SHARED/Tags.txt", "hello");
    ParsedRecord exact(win(t, "App/SHARED/Tags.txt"));
    ParsedRecord other_case(win(t, "app/shared/TAGS.TXT"));
    for (const ParsedRecord* r : {&exact, &other_case}) {
        FILE* f = path_fopen(r->p, "r");
        ASSERT_NE(f, nullptr);
        char buf[16] = {};
        EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 5u);
        EXPECT_STREQ(buf, "hello");
        std::fclose(f);
    }
    ParsedRecord other_drive("D:" + t.path() + "/App/SHARED/Tags.txt");
    EXPECT_EQ(path_fopen(other_drive.p, "r"), nullptr);
}

TEST(PathFiles, StatusOfFilesDirectoriesDrivesAndShares) {
    TempDir t;
    t.write("f.txt", "12345");
    ParsedRecord file(win(t, "f.txt"));
    EXPECT_EQ(path_status(file.p), 0);
    EXPECT_EQ(file->size, 5u);
    EXPECT_NE(file->time, 0u);
    ParsedRecord dir(win(t));
    EXPECT_EQ(path_status(dir.p), 1);
    ParsedRecord missing(win(t, "none"));
    EXPECT_EQ(path_status(missing.p), -1);
    EXPECT_EQ(missing->status, -1);
    ParsedRecord drive_a("A:\\");
    EXPECT_EQ(path_status(drive_a.p), -1);
    ParsedRecord drive_c("c:\\");
    EXPECT_EQ(path_status(drive_c.p), 1);
    // A share on localhost is looked up from the native root; the other host below is not reached.
    ParsedRecord local_share("\\\\localhost" + t.path());
    EXPECT_EQ(path_status(local_share.p), 1);
    ParsedRecord foreign_share("\\\\elsewhere\\share");
    EXPECT_EQ(path_status(foreign_share.p), -1);
}

TEST(PathFiles, AccessTellsDirectoriesReadOnlyAndWritableFiles) {
    TempDir t;
    t.write("rw.txt", "");
    t.write("ro.txt", "");
    ::chmod((t / "ro.txt").c_str(), 0444);
    ParsedRecord d(win(t)), rw(win(t, "rw.txt")), ro(win(t, "ro.txt")), none(win(t, "none"));
    EXPECT_EQ(path_access(d.p), 0);
    EXPECT_EQ(path_access(rw.p), 3);
    // The superuser may write whatever the mode bits say, so this check would not hold for root.
    if (::geteuid() != 0) {
        EXPECT_EQ(path_access(ro.p), 1);
    }
    EXPECT_EQ(path_access(none.p), -1);
}

TEST(PathFiles, MkdirCreatesMissingLevelsAndAnswersZeroAgain) {
    TempDir t;
    t.mkdir("a");
    // The trailing separator makes c a directory level and not a file name. A matches the existing
    // a, so b and c are created below it.
    ParsedRecord r(win(t, "A/b/c/"));
    EXPECT_EQ(path_mkdir(r.p), 0);
    EXPECT_TRUE(std::filesystem::is_directory(t / "a/b/c"));
    EXPECT_EQ(path_mkdir(r.p), 0);
    t.write("plain", "");
    ParsedRecord blocked(win(t, "plain/sub/"));
    EXPECT_EQ(path_mkdir(blocked.p), -1);

    ParsedRecord c_dir(win(t, "a/b/c"));
    EXPECT_EQ(path_rmdir(c_dir.p), 0);
    EXPECT_FALSE(std::filesystem::exists(t / "a/b/c"));
}

TEST(PathFiles, CreateReplacesAndDeleteRemoves) {
    TempDir t;
    t.write("f.dat", "old contents");
    ParsedRecord r(win(t, "F.DAT"));
    EXPECT_EQ(path_create_file(r.p), 0);
    // An empty f.dat shows that F.DAT replaced the existing file and did not create a second one.
    EXPECT_EQ(std::filesystem::file_size(t / "f.dat"), 0u);
    EXPECT_EQ(path_delete(r.p), 0);
    EXPECT_FALSE(std::filesystem::exists(t / "f.dat"));
    EXPECT_EQ(path_delete(r.p), -1);
}

std::vector<std::string> scan(PATHREC* rec) {
    std::vector<std::string> names;
    // A successful call leaves the name found in rec->file and its kind in rec->status, where 1 is
    // a directory; a nonzero answer ends the scan.
    for (int32_t rc = path_find_first(rec); rc == 0; rc = path_find_next(rec)) {
        names.push_back(std::string(rec->file) + (rec->status == 1 ? "/" : ""));
    }
    path_find_close(rec);
    return names;
}

TEST(PathScan, MatchesPatternInNameOrderAndSkipsOverlongNames) {
    TempDir t;
    t.write("d/b.txt", "");
    t.write("d/A.TXT", "");
    t.write("d/c.dat", "");
    // With its extension this name has 134 characters, too long for the file part of a record, so
    // the scan passes over it.
    t.write("d/" + std::string(130, 'x') + ".txt", "");
    t.mkdir("d/Sub");
    ParsedRecord r(win(t, "d/*.txt"));
    EXPECT_EQ(scan(r.p), (std::vector<std::string>{"A.TXT", "b.txt"}));
    ASSERT_EQ(path_set_pattern(r.p, ""), 0);
    // An empty pattern matches every entry, the two dot entries included. Sub after c.dat shows an
    // order that ignores case, as a capital S comes before small letters in byte order.
    EXPECT_EQ(scan(r.p),
              (std::vector<std::string>{"./", "../", "A.TXT", "b.txt", "c.dat", "Sub/"}));
    ParsedRecord none(win(t, "d/*.none"));
    EXPECT_EQ(path_find_first(none.p), -1);
    EXPECT_EQ(path_find_next(none.p), -1);
    ParsedRecord copy(path_copy(r.p));
    EXPECT_EQ(copy->scan, nullptr);
}

TEST(PathSearch, ElementsTriedInOrderWithCommaOrSemicolon) {
    TempDir t;
    t.write("b/msg/x.txt", "");
    t.write("b;c/msg/x.txt", "");
    t.write("a/msg/y.txt", "");
    const std::string a = t / "a", b = t / "b", bc = t / "b;c";
    struct Case {
        std::string list;
        const char* name;
        std::string found;  // directory of the match, empty for none
    } cases[] = {
        {a + "," + b + ";c", "msg/x.txt", bc + "/msg"},  // the second element is "b;c"
        {a + ";" + b, "msg/x.txt", b + "/msg"},
        {a + ";" + b, "msg/y.txt", a + "/msg"},
        {a + ";" + b + "   ", "msg/X.TXT", b + "/msg"},
        {a, "msg/x.txt", ""},
    };
    // A comma in the list makes it the separator, and a semicolon then belongs to the name.
    // Without a comma the semicolon separates. Trailing blanks after the last element are ignored.
    for (const auto& c : cases) {
        ParsedRecord found(path_search(c.list.c_str(), c.name));
        if (c.found.empty()) {
            EXPECT_EQ(found.p, nullptr) << c.list;
        } else {
            ASSERT_NE(found.p, nullptr) << c.list;
            EXPECT_EQ(std::string(found->directory), c.found) << c.list;
        }
    }
    ::setenv("QVPATH", b.c_str(), 1);
    ParsedRecord from_env(path_search(nullptr, "msg/x.txt"));
    EXPECT_NE(from_env.p, nullptr);
    ::unsetenv("QVPATH");
    EXPECT_EQ(path_search(nullptr, "msg/x.txt"), nullptr);
}

}  // namespace
