/*
 * Checks the in-memory side of path records: parsing, setters, merging, extensions, text forms and
 * times. path_parse splits several notations into host, device, directory, file and version,
 * setters change single parts, and path_to_string writes the Windows form back. Directories are
 * held with forward slashes and printed with backslashes. Where a change is refused, the tests
 * read the record again to confirm that it kept its old contents.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "path.h"

namespace {

struct FreshRecord {
    PATHREC* p = path_new();
    ~FreshRecord() { path_free(p); }
    PATHREC* operator->() const { return p; }
};

std::string print(const PATHREC* rec) {
    char buf[512];
    const char* s = path_to_string(rec, buf, sizeof buf);
    // A std::string must not be built from a null pointer, so a failed conversion becomes a
    // visible word.
    return s ? s : "(null)";
}

struct ParseCase {
    const char* text;
    const char* host;
    const char* device;
    const char* directory;
    const char* file;
    const char* printed;  // Windows form written back
};

TEST(PathParse, FormsSplitIntoPartsAndPrintInWindowsForm) {
    // The share name becomes the first directory level. Dots in a bracketed directory turn into
    // slashes, and a leading dot makes it relative, so [.SUB] gives SUB. A host hides the device
    // in print, and a long device prints as its first letter, so DISK gives D:. Doubled separators
    // stay in the record, as in a//b/, but print as one.
    const ParseCase cases[] = {
        {"C:\\dir\\sub\\file.txt", "", "C", "/dir/sub", "file.txt", "C:\\dir\\sub\\file.txt"},
        {"\\\\server\\share\\dir\\file", "server", "", "/share/dir", "file",
         "\\\\server\\share\\dir\\file"},
        {"C:/dir/file.txt", "", "C", "/dir", "file.txt", "C:\\dir\\file.txt"},
        {"//server/share/f", "server", "", "/share", "f", "\\\\server\\share\\f"},
        {"node!dir/file", "node", "", "dir", "file", "\\\\node\\dir\\file"},
        {"a!b!/dir/f", "a.b", "", "/dir", "f", "\\\\a.b\\dir\\f"},
        {"/dir/file@node", "node", "", "/dir", "file", "\\\\node\\dir\\file"},
        {"node::DISK:[DIR.SUB]NAME.EXT", "node", "DISK", "/DIR/SUB", "NAME.EXT",
         "\\\\node\\DIR\\SUB\\NAME.EXT"},
        {"DISK:[.SUB]F.TXT", "", "DISK", "SUB", "F.TXT", "D:SUB\\F.TXT"},
        {"[]F.TXT", "", "", "", "F.TXT", "F.TXT"},
        {"C:\\", "", "C", "/", "", "C:\\"},
        {"file", "", "", "", "file", "file"},
        {"C:file", "", "C", "", "file", "C:file"},
        {"a\\\\b//c", "", "", "a//b/", "c", "a\\b\\c"},
    };
    for (const auto& c : cases) {
        FreshRecord r;
        ASSERT_EQ(path_parse(r.p, c.text), r.p) << c.text;
        EXPECT_STREQ(r->host, c.host) << c.text;
        EXPECT_STREQ(r->device, c.device) << c.text;
        EXPECT_STREQ(r->directory, c.directory) << c.text;
        EXPECT_STREQ(r->file, c.file) << c.text;
        EXPECT_EQ(r->status, -1);
        EXPECT_EQ(print(r.p), c.printed) << c.text;
    }
}

TEST(PathParse, WildcardsAndVersionsGoToTheirPatterns) {
    FreshRecord r;
    ASSERT_NE(path_parse(r.p, "C:\\d\\*.txt"), nullptr);
    EXPECT_STREQ(r->pattern, "*.txt");
    ASSERT_NE(path_parse(r.p, "DISK:[A]F.TXT;*"), nullptr);
    EXPECT_STREQ(r->file, "F.TXT");
    // A version with a wildcard goes to version_pattern, a plain one to version.
    EXPECT_STREQ(r->version_pattern, "*");
    EXPECT_STREQ(r->pattern, "");  // cleared by the parse
    ASSERT_NE(path_parse(r.p, "DISK:[A]F.TXT;3"), nullptr);
    EXPECT_STREQ(r->version, "3");
}

TEST(PathSetters, ExpandReferencesAndSplitVersionPatterns) {
    ::setenv("QVTEST_NODE", "plant7", 1);
    FreshRecord r;
    ASSERT_EQ(path_set_host(r.p, "{QVTEST_NODE}"), 0);
    ASSERT_EQ(path_set_device(r.p, "C"), 0);
    ASSERT_EQ(path_set_file(r.p, "{QVTEST_NODE}.id"), 0);
    EXPECT_STREQ(r->host, "plant7");
    EXPECT_STREQ(r->file, "plant7.id");
    ASSERT_EQ(path_set_version(r.p, "2*"), 0);
    EXPECT_STREQ(r->version_pattern, "2*");
    ASSERT_EQ(path_set_version(r.p, "3"), 0);
    EXPECT_STREQ(r->version, "3");
    EXPECT_STREQ(r->version_pattern, "");
    // A host of 64 characters does not fit, and the refusal keeps the old value.
    EXPECT_EQ(path_set_host(r.p, std::string(64, 'h').c_str()), -1);
    EXPECT_STREQ(r->host, "plant7");
    ::unsetenv("QVTEST_NODE");
}

TEST(PathParse, RefusesWhatDoesNotFitAndLeavesTheRecord) {
    FreshRecord r;
    ASSERT_NE(path_parse(r.p, "C:\\keep\\me.txt"), nullptr);
    const std::string long_name(128, 'n');
    const std::string long_dir = "C:\\" + std::string(300, 'd') + "\\f";
    const std::string long_host = "\\\\" + std::string(63, 'h') + "\\s\\f";
    for (const std::string& text : {long_name, long_dir, long_host}) {
        EXPECT_EQ(path_parse(r.p, text.c_str()), nullptr);
        EXPECT_EQ(print(r.p), "C:\\keep\\me.txt");
    }
    EXPECT_EQ(path_set_file(r.p, long_name.c_str()), -1);
    EXPECT_STREQ(r->file, "me.txt");
    // The longest file name has 127 characters, as 128 was refused above.
    EXPECT_EQ(path_set_file(r.p, std::string(127, 'n').c_str()), 0);
    char small[8];
    EXPECT_EQ(path_to_string(r.p, small, sizeof small), nullptr);
    PATHREC bad{};
    EXPECT_EQ(path_parse(&bad, "x"), nullptr);  // no magic
}

TEST(PathEnvironment, BraceReferencesExpandSetAndUnset) {
    ::setenv("QVTEST_INST", "C:\\inst", 1);
    FreshRecord r;
    // path_set_dir takes the whole text as a directory, where path_parse below treats msg as the
    // file.
    ASSERT_NE(path_set_dir(r.p, "{QVTEST_INST}/msg"), nullptr);
    EXPECT_STREQ(r->device, "C");
    EXPECT_STREQ(r->directory, "/inst/msg");
    EXPECT_STREQ(r->file, "");
    ASSERT_NE(path_parse(r.p, "{QVTEST_INST}/msg"), nullptr);
    EXPECT_STREQ(r->directory, "/inst");
    EXPECT_STREQ(r->file, "msg");
    ::unsetenv("QVTEST_INST");
    // An unset variable expands to nothing, which leaves /msg: the root directory and the file
    // msg.
    ASSERT_NE(path_parse(r.p, "{QVTEST_INST}/msg"), nullptr);
    EXPECT_STREQ(r->directory, "/");
    EXPECT_STREQ(r->file, "msg");

    char out[16];
    ::setenv("QVTEST_V", "value", 1);
    // The parts are a, value, b, nothing for {}, c, and value again for the unclosed reference: 1
    // + 5 + 1 + 0 + 1 + 5 = 13. The count leaves out the terminator.
    EXPECT_EQ(env_expand("a{QVTEST_V}b{}c{QVTEST_V", out, sizeof out), 13);
    EXPECT_STREQ(out, "avaluebcvalue");
    // Three values and a plus sign make 16 characters, one too many for 16 bytes with the
    // terminator; the output is emptied.
    EXPECT_EQ(env_expand("{QVTEST_V}{QVTEST_V}{QVTEST_V}+", out, sizeof out), -1);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(env_get("QVTEST_V", out, 6), out);
    EXPECT_EQ(env_get("QVTEST_V", out, 5), nullptr);  // too long for the buffer
    EXPECT_EQ(env_get("QVTEST_UNSET", out, sizeof out), nullptr);
}

TEST(PathSetDir, KeepsHostDeviceAndPatternUnlessGiven) {
    FreshRecord r;
    ASSERT_NE(path_parse(r.p, "D:\\old\\*.cdb"), nullptr);
    // No device or pattern is given, so D and *.cdb stay; the host comes from the part after the
    // at sign.
    ASSERT_NE(path_set_dir(r.p, "new/dir@node"), nullptr);
    EXPECT_STREQ(r->device, "D");
    EXPECT_STREQ(r->host, "node");
    EXPECT_STREQ(r->directory, "new/dir");
    EXPECT_STREQ(r->file, "");
    EXPECT_STREQ(r->pattern, "*.cdb");

    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_NE(path_set_dir(r.p, "."), nullptr);
    EXPECT_STREQ(r->directory, cwd);
    ASSERT_NE(path_set_dir(r.p, "[-]"), nullptr);
    std::string up(cwd);
    // The parent of /a/b is /a, but that of /a is /, so a slash at position 0 is kept.
    up.erase(up.rfind('/') == 0 ? 1 : up.rfind('/'));
    EXPECT_EQ(r->directory, up);
}

TEST(PathMerge, DirectoryRulesAndPartsCopied) {
    struct Case {
        const char* dest;
        const char* src;
        const char* printed;
    } cases[] = {
        {"C:\\a\\b\\", "c\\d\\f.txt", "C:\\a\\b\\c\\d\\f.txt"},
        {"C:\\a\\b\\", "\\x\\f.txt", "C:\\x\\f.txt"},
        {"C:\\a\\b\\old.txt", "new.txt", "C:\\a\\b\\new.txt"},
        {"rel\\", "sub\\f", "rel\\sub\\f"},
        {"C:\\a\\", "D:f", "D:\\a\\f"},
        {"C:\\a\\", "\\\\h\\s\\f", "\\\\h\\s\\f"},
    };
    for (const auto& c : cases) {
        FreshRecord d, s;
        ASSERT_NE(path_parse(d.p, c.dest), nullptr);
        ASSERT_NE(path_parse(s.p, c.src), nullptr);
        ASSERT_EQ(path_merge(d.p, s.p), d.p);
        EXPECT_EQ(print(d.p), c.printed) << c.dest << " + " << c.src;
    }
}

TEST(PathAppendDir, LevelsUpAndDown) {
    // Going up from / stays at /, and going up from a single relative level gives the empty
    // directory. A trailing slash, as in /a/, is not doubled when a level is added.
    struct Case {
        const char* dir;
        const char* name;
        const char* result;
    } cases[] = {
        {"/a/b", "c", "/a/b/c"}, {"/a/b", "..", "/a"}, {"/a", "[-]", "/"},
        {"/", "..", "/"},        {"a", "..", ""},      {"/a", ".", "/a"},
        {"", "x", "x"},          {"/a/", "x", "/a/x"},
    };
    for (const auto& c : cases) {
        FreshRecord r;
        std::strcpy(r->directory, c.dir);
        ASSERT_EQ(path_append_dir(r.p, c.name), 0);
        EXPECT_STREQ(r->directory, c.result) << c.dir << " " << c.name;
    }
    FreshRecord r;
    std::strcpy(r->directory, "/a");
    // The joined directory would have 258 characters: /a, a slash and the 255 of the name.
    EXPECT_EQ(path_append_dir(r.p, std::string(255, 'x').c_str()), -1);
    EXPECT_STREQ(r->directory, "/a");
}

TEST(PathExtension, WithAndWithoutDotAndOnPattern) {
    // The part after the last dot is replaced, whether or not the new extension brings its own
    // dot; an empty extension removes the dot too.
    struct Case {
        const char* file;
        const char* ext;
        const char* result;
    } cases[] = {
        {"a.dat", ".txt", "a.txt"},
        {"a.dat", "txt", "a.txt"},
        {"noext", "txt", "noext.txt"},
        {"a.b.c", "d", "a.b.d"},
        {"a.dat", "", "a"},
    };
    for (const auto& c : cases) {
        FreshRecord r;
        ASSERT_EQ(path_set_file(r.p, c.file), 0);
        ASSERT_EQ(path_set_ext(r.p, c.ext), 0);
        EXPECT_STREQ(r->file, c.result) << c.file << " " << c.ext;
    }
    FreshRecord r;
    ASSERT_NE(path_parse(r.p, "*.cdb"), nullptr);
    ASSERT_EQ(path_set_ext(r.p, "mdx"), 0);
    // The record holds a pattern and no file name, so the pattern takes the new extension.
    EXPECT_STREQ(r->pattern, "*.mdx");
    char name[6] = "ab.cd";
    // ab.xyz needs 7 bytes with its terminator and name has 6, so it stays as it was; ab.x fits.
    EXPECT_EQ(name_set_ext(name, sizeof name, "xyz"), -1);
    EXPECT_STREQ(name, "ab.cd");
    EXPECT_EQ(name_set_ext(name, sizeof name, "x"), 0);
    EXPECT_STREQ(name, "ab.x");
}

TEST(PathText, AbsoluteFormsAndNameSplit) {
    char out[128];
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    std::string cwd_win = "C:" + std::string(cwd);
    for (char& c : cwd_win) {
        if (c == '/') c = '\\';
    }
    EXPECT_STREQ(path_stowmap(out, "C:\\inst", "msg\\en\\x.txt"), "C:\\inst\\msg\\en\\x.txt");
    // A name that starts with a separator is used alone; not even the drive of the directory is
    // added.
    EXPECT_STREQ(path_stowmap(out, "C:\\inst", "\\abs\\x.txt"), "\\abs\\x.txt");
    EXPECT_STREQ(path_stowmap(out, nullptr, "x.txt"), (cwd_win + "\\x.txt").c_str());
    EXPECT_STREQ(path_stowmap(out, "sub", "x.txt"), (cwd_win + "\\sub\\x.txt").c_str());
    EXPECT_STREQ(path_cwd_string(nullptr, out), cwd_win.c_str());
    char big[512];
    // path_stowmap is given no buffer size and refuses a result this long; path_stowmap_n is told
    // the size and accepts it.
    EXPECT_EQ(path_stowmap(out, nullptr, (std::string(200, 'a') + "\\b").c_str()), nullptr);
    EXPECT_NE(path_stowmap_n(big, sizeof big, "C:\\", (std::string(200, 'a') + "\\b").c_str()),
              nullptr);

    char name[128], ext[128];
    path_split_name("C:\\d\\file.tar.gz", name, ext);
    EXPECT_STREQ(name, "file.tar");
    EXPECT_STREQ(ext, "gz");
    path_split_name("C:\\d\\README", name, ext);
    EXPECT_STREQ(name, "README");
    EXPECT_STREQ(ext, "");
}

TEST(PathTime, PackedLayoutAndTimeText) {
    struct tm tm = {};
    tm.tm_year = 2003 - 1900;
    tm.tm_mon = 4;
    tm.tm_mday = 17;
    tm.tm_hour = 12;
    tm.tm_min = 34;
    tm.tm_sec = 56;
    uint32_t packed = path_pack_time(timegm(&tm));
    // From the top bits down: years since 1980, month counted from 1, day, hour, minute, second.
    // 2003 - 1980 gives 23, and tm_mon 4 gives 5. timegm takes the time as UTC, so an hour of 12
    // means that no time zone shift is applied.
    EXPECT_EQ(packed >> 26, 23u);
    EXPECT_EQ((packed >> 22) & 15, 5u);
    EXPECT_EQ((packed >> 17) & 31, 17u);
    EXPECT_EQ((packed >> 12) & 31, 12u);
    EXPECT_EQ((packed >> 6) & 63, 34u);
    EXPECT_EQ(packed & 63, 56u);

    FreshRecord r;
    r->time = packed;
    char buf[10] = "xx-yy-zz";
    EXPECT_EQ(path_time_string(r.p, buf, sizeof buf), packed);
    EXPECT_STREQ(buf, "12-34-56");  // the separators are the caller's
    char date[9] = "xx/yy/zz";
    EXPECT_EQ(path_date_string(r.p, date, sizeof date), packed);
    EXPECT_STREQ(date, "05/17/03");
    // Eight characters and the terminator need 9 bytes.
    EXPECT_EQ(path_time_string(r.p, buf, 8), -1);
}

}  // namespace
