/*
 * Exercises the text rules for tag references, dimension lists and tag-edit file names without
 * opening a table. A reference is split into a tag name and its subscripts, and the rebuild puts
 * such subscripts into the name of another tag. The dimension helpers then decide how many
 * elements a list describes and whether subscripts fall inside it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tags/tag_records.h"
#include "tags/tag_text.h"
#include "temp_dir.h"
#include "tags/tgedit_files.h"

namespace {

// The record is zeroed first, so attributes not passed in are empty. The copies are unchecked: a
// name may have at most 32 characters and flags at most 4.
QVCFG_TAG tag(const char* name, const char* flags = "") {
    QVCFG_TAG t{};
    std::strcpy(t.name, name);
    std::strcpy(t.flags, flags);
    return t;
}

TEST(TagText, ReferencesSplitIntoNameAndSubscripts) {
    struct Case {
        const char* reference;
        int32_t result;
        const char* name;
        const char* subscripts;
    } cases[] = {
        {"PLC1:MOTOR[2]", 0, "PLC1:MOTOR", "[2]"},
        {"TANK[3].LEVEL", 0, "TANK.LEVEL", "[3]"},
        {"SPEED", 0, "SPEED", ""},
        {"12.5", -1, "12.5", ""},
        {"1bad[x][y]", -1, "1bad", "[x][y]"},
        {"bad name[12345678901234567]", -1, "bad name", ""},
        {"NODE:ABCDEFGHIJKLMNOPQRSTUVWXYZ12345.EXT", -1, "", ""},  // never cut to 32
    };
    // A result of -1 does not mean empty outputs: "1bad[x][y]" is refused, yet both parts are
    // handed back. A part too long for its buffer comes back empty instead of cut, as with the 19
    // characters of "[12345678901234567]".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        // Both buffers start with "x", so an empty result shows that the split really wrote it.
        char name[33] = "x";
        char subscripts[17] = "x";
        EXPECT_EQ(tagref_split(c.reference, name, subscripts), c.result);
        EXPECT_STREQ(name, c.name);
        EXPECT_STREQ(subscripts, c.subscripts);
    }
}

TEST(TagText, RebuiltReferencesNameTheNewTag) {
    struct Case {
        QVCFG_TAG tag;
        const char* reference;
        const char* subscripts;
        // With 1, the part after the dot is taken from the old reference: VESSEL with "TANK.LEVEL"
        // and "[3]" gives "VESSEL[3].LEVEL". With 0, the tag's own name is used whole, and a
        // member's subscripts still go in front of its dot.
        int32_t member;
        int32_t length;
        int32_t result;
        const char* text;
    } cases[] = {
        {tag("VESSEL", "S"), "TANK.LEVEL", "[3]", 1, 33, 0, "VESSEL[3].LEVEL"},
        {tag("PUMP"), "MOTOR", "[2]", 0, 33, 0, "PUMP[2]"},
        {tag("PLC2:PUMP"), "PLC1:MOTOR", "", 0, 33, 0, "PLC2:PUMP"},
        {tag("TANK.LEVEL", "M"), "TANK.LEVEL", "[1]", 0, 33, 0, "TANK[1].LEVEL"},
        {tag("9PUMP"), "MOTOR", "", 0, 33, -1, ""},
        {tag("PUMP"), "MOTOR", "[x]", 0, 33, -1, ""},
        {tag("PUMP"), "MOTOR", "[2]", 0, 7, -1, ""},  // "PUMP[2]" needs 8 with its terminator
        {tag("PUMP"), "MOTOR", "[2]", 0, 8, 0, "PUMP[2]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag.name) + " " + c.reference);
        // Larger than any length passed, so the limit under test is the length argument and not
        // the array.
        char buffer[40] = "";
        EXPECT_EQ(tagref_rebuild(&c.tag, c.reference, c.subscripts, c.member, buffer, c.length),
                  c.result);
        if (c.result == 0) {
            EXPECT_STREQ(buffer, c.text);
        }
    }
}

TEST(TagText, DimensionHelpers) {
    EXPECT_EQ(tagdims_element_count(""), 1);
    EXPECT_EQ(tagdims_element_count("10,5"), 50);
    EXPECT_EQ(tagdims_element_count("0"), 0);
    // The product, 90000, is reported as 0, just like a list with a zero dimension.
    EXPECT_EQ(tagdims_element_count("300,300"), 0);
    EXPECT_EQ(tagdims_element_count("10,x"), 1);
    // Seventeen dimensions would multiply to 2. The answer 1 shows that the list is not counted,
    // the same result as for the unreadable "10,x".
    EXPECT_EQ(tagdims_element_count("1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,2"), 1);

    // An array tag needs one subscript per dimension, counted from zero: with "10" the last valid
    // one is [9], and leaving it out is refused. A tag without dimensions takes none.
    EXPECT_EQ(tagref_subscripts_fit("10", ""), -1);
    EXPECT_EQ(tagref_subscripts_fit("10", "[9]"), 0);
    EXPECT_EQ(tagref_subscripts_fit("10", "[10]"), -1);
    EXPECT_EQ(tagref_subscripts_fit("10,20", "[9][19]"), 0);
    EXPECT_EQ(tagref_subscripts_fit("10,20", "[9]"), -1);
    EXPECT_EQ(tagref_subscripts_fit("", ""), 0);

    uint16_t sizes[2];
    EXPECT_EQ(dims_list_count("10,20", sizes, 2), 2);
    // More entries than the array holds is a failure, not a shortened list.
    EXPECT_EQ(dims_list_count("10,20,30", sizes, 2), -1);
    EXPECT_EQ(subscripts_list_count("[1][2][3]", sizes, 2), -1);
    int32_t count = 0;
    const uint16_t ok[] = {10, 5};
    const uint16_t zero[] = {10, 0};
    EXPECT_EQ(dims_count_valid(ok, 2, &count), 0);
    EXPECT_EQ(count, 50);
    EXPECT_EQ(dims_count_valid(zero, 2, nullptr), -1);
}

TEST(TagText, TagEditFilesAreNamedByKind) {
    TempDir dir;
    // Three answers: 1 when the file is missing, 0 when it is there, -1 when the name cannot be
    // used, as with the 16 characters tried below.
    EXPECT_EQ(tgedit_file_missing(dir.path().c_str(), "Alarms", TGEF_KIND_INPUT), 1);
    // Created in lower case while the lookups say "Alarms" and "ALARMS". The input file is found
    // all the same, but it does not count as the work file.
    dir.write("alarms.tei", "x");
    EXPECT_EQ(tgedit_file_missing(dir.path().c_str(), "Alarms", TGEF_KIND_INPUT), 0);
    EXPECT_EQ(tgedit_file_missing(dir.path().c_str(), "ALARMS", TGEF_KIND_WORK), 1);
    EXPECT_EQ(tgedit_file_missing(dir.path().c_str(), "sixteen_letters_", TGEF_KIND_INPUT), -1);
    std::string path;
    ASSERT_EQ(tgedit_file_path(dir.path().c_str(), "xxtgedit", TGEF_KIND_MESSAGES, path), 0);
    EXPECT_NE(path.find("xxtgedit.teo"), std::string::npos);
}

}  // namespace
