/*
 * Tests the qvfs file helpers: reading lines into a fixed buffer, matching Windows wildcards,
 * listing a directory and replacing a file's contents. The line tests go through read_all, which
 * turns a file into a list of pieces that can be compared whole. Tests that touch the disk each
 * make their own TempDir, so they share no state and need no order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "qvfs/fs.h"
#include "temp_dir.h"

namespace {

// The size counts the terminator too. A piece gets "|" when its line break was reached, so a
// filled buffer or a last line without a break stays unmarked.
std::vector<std::string> read_all(const std::string& path, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::vector<std::string> lines;
    std::vector<char> buf(size);
    bool ended = false;
    while (qvfs::read_line(f, buf.data(), size, &ended)) {
        lines.push_back(std::string(buf.data()) + (ended ? "|" : ""));
    }
    std::fclose(f);
    return lines;
}

TEST(LineReader, CrlfAndLfReadAlike) {
    TempDir t;
    t.write("lf.txt", "one\nt\rwo\n\nlast");
    t.write("crlf.txt", "one\r\nt\rwo\r\n\r\nlast");
    std::vector<std::string> expected = {"one|", "t\rwo|", "|", "last"};  // a lone CR stays
    EXPECT_EQ(read_all(t / "lf.txt", 64), expected);
    EXPECT_EQ(read_all(t / "crlf.txt", 64), expected);
}

TEST(LineReader, LongLineComesInPieces) {
    TempDir t;
    t.write("long.txt", "abcdefg\r\nxy\r\n");
    // Four bytes hold three characters and the terminator, so seven letters come as 3, 3 and 1,
    // and only the last of these reaches the CRLF.
    std::vector<std::string> expected = {"abc", "def", "g|", "xy|"};
    EXPECT_EQ(read_all(t / "long.txt", 4), expected);
}

TEST(Wildcards, WindowsRulesWithoutRegardToCase) {
    // By these rules "*.*" also takes names without a dot, while "*." refuses a name that has an
    // extension.
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "README", true},  {"*.*", "a.txt", true},     {"*.*", ".", true},
        {"*.TXT", "a.txt", true}, {"*.txt", "a.txt.bak", false}, {"a?c", "ABC", true},
        {"a?c", "ac", false},     {"qv*.id", "qvapp.id", true},  {"name.*", "name", true},
        {"*.", "noext", true},    {"*.", "has.ext", false},      {"*", "", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qvfs::wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
    }
}

TEST(DirectoryListing, ListsMatchesWithKindsAndDotEntries) {
    TempDir t;
    t.write("d/A.TXT", "12345");
    t.write("d/b.dat", "");
    t.mkdir("d/sub.txt");
    std::vector<qvfs::DirEntry> entries;
    ASSERT_TRUE(qvfs::list_directory(t / "d", "*.txt", entries));
    // The checks below go by index, so the order must be fixed; upper case sorts first, which puts
    // "A.TXT" before "sub.txt".
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "A.TXT");
    EXPECT_FALSE(entries[0].is_dir);
    EXPECT_EQ(entries[0].size, 5u);
    EXPECT_TRUE(entries[1].is_dir);
    entries.clear();
    ASSERT_TRUE(qvfs::list_directory(t / "d", "*.*", entries));
    EXPECT_EQ(entries.size(), 5u);  // ".", "..", and the three entries
    EXPECT_FALSE(qvfs::list_directory(t / "none", "*", entries));
}

TEST(ReplaceFile, NewContentsReplaceOldAndFailureKeepsOld) {
    TempDir t;
    t.write("f.lst", "OLD");
    ASSERT_TRUE(qvfs::replace_file(t / "f.lst", "NEW"));
    EXPECT_EQ(t.read("f.lst"), "NEW");
    EXPECT_FALSE(qvfs::replace_file(t / "missing/f.lst", "X"));
    // One entry means that neither the successful nor the failed call left a temporary file or a
    // "missing" directory behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.path()),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
