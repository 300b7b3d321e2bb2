/*
 * Runs val_field against a small tag database and checks the result, the code and the buffer it
 * leaves. The fixture fills the domain, type and object tables first, then builds two tables with
 * the same columns: table_ has a domain field, plain_ has none. A list of cases takes table_
 * through blanks, labels, numbers and tags. The single tests cover a missing domain field, a
 * column of another kind, a failing read and the texts of the codes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/acdef.h"
#include "model/model_build.h"
#include "qvcfg.h"
#include "qvcfg_valmod.h"
#include "tagdb_fixture.h"
#include "validation/validation.h"

namespace {

// A table of task ALARM in domain USER (below SHARED) with one column of each kind the checks
// tell apart, over a tag database holding analog and digital tags, an array, a structure with
// a member and a tag of another task.
class ValField : public TagDbTest {
protected:
    void SetUp() override {
        TagDbTest::SetUp();
        // USER lies below SHARED, so a row of domain USER may also name tags of SHARED: MINE
        // passes. OTHER stands apart, and FAR gives VINVDOMAIN.
        add_row(domain_, {{"DMNNAME", "SHARED"}});
        add_row(domain_, {{"DMNNAME", "USER"}, {"DMNPARENT", "SHARED"}});
        add_row(domain_, {{"DMNNAME", "OTHER"}});
        // STRANGE, the type of ODD, gets no row here, so ODD is refused with VINVTYPE even by
        // ANYTAG, which names no key file.
        add_row(type_, {{"SEGTYPE", "ANALOG"}, {"SEGDOMAIN", "SHARED"}});
        add_row(type_, {{"SEGTYPE", "DIGITAL"}, {"SEGDOMAIN", "SHARED"}});
        add_tag("MOTOR");
        add_tag("SWITCH", "", "", "DIGITAL");
        // An array of three elements, counted from 0: T[2] is the last one, while T[3] and a bare
        // T both give VBADDIMSIZ.
        add_tag("T", "", "3");
        add_tag("TANK", "S");
        add_tag("TANK.LEVEL", "M");
        // No PUMP tag goes with this member, and looking it up gives VBADTAGCHR. NOSUCH.X, where
        // the member is absent too, gives VBADPARENT.
        add_tag("PUMP.SPEED", "M");
        add_tag("FAR", "", "", "ANALOG", "OTHER");
        add_tag("ODD", "", "", "STRANGE");
        // Called directly to set the task, the last argument. DTAG refuses a tag of another task,
        // so OWNED gives VTAGDEF. MINE passes although "Alarm" and the definition's "ALARM" differ
        // in case.
        ASSERT_EQ(tagdb_add_tag(object_, "OWNED", "ANALOG", "", "", "SHARED", "", "", "OFF", "NONE", "", "logger"), 0);
        ASSERT_EQ(tagdb_add_tag(object_, "MINE", "ANALOG", "", "", "SHARED", "", "", "OFF", "NONE", "", "Alarm"), 0);

        def_ = acdef_new("alarm.ac");
        def_->task = strdup("ALARM");
        table_ = make_table("alarms", true);
        plain_ = make_table("plain", false);
        // The tag checks read the row's domain from here, so it must be set before val_field is
        // called.
        std::snprintf(table_->domain_field->value, 9, "USER");
    }
    void TearDown() override {
        // Releases what the definition holds while the structure is still there; the structure
        // itself is freed separately afterwards.
        acdef_free(def_);
        std::free(def_);
        TagDbTest::TearDown();
    }

    // Keeps the build order: begin, domain, columns, end. The checks are EXPECT because ASSERT
    // needs a function that returns void.
    QVCFG_CDB* make_table(const char* name, bool with_domain) {
        QVCFG_CDB* cdb = cdb_new(def_);
        EXPECT_EQ(cdb_begin(cdb, name, name, "Title", &fault_), 0);
        if (with_domain) {
            EXPECT_EQ(cdb_set_domain(cdb, "DOMAIN", 8, &fault_), 0);
        }
        const uint32_t need = FLD_NOBLANK;
        add(cdb, "REQ", ct_char, 8, need | FLD_RANGE);
        add(cdb, "DFLT", ct_char, 8, need | FLD_RANGE, nullptr, "ABC");
        add(cdb, "UPPER", ct_char, 8, need | FLD_UPPER);
        // The limits are written in the column's own base. FF is 255, so "100", which is 256,
        // gives VHI; for OCT, 17 is 15 and "20" is 16, also VHI.
        add(cdb, "HEX", ct_numb, 4, need | FLD_RANGE | FLD_HEX, nullptr, nullptr, nullptr, "0", "FF");
        add(cdb, "OCT", ct_numb, 4, need | FLD_RANGE | FLD_OCTAL, nullptr, nullptr, nullptr, "0", "17");
        add(cdb, "DEC", ct_numb, 12, need | FLD_RANGE, nullptr, nullptr, nullptr, "-100", "100000");
        // The default is a token of the key file, while the column holds labels: a blank HORN
        // becomes OFF from N, and the token Y entered as a value gives VBADKEY.
        add(cdb, "HORN", ct_key, 3, need, "onoff", "N");
        add(cdb, "TAG", ct_tag, 32, need, "anatypes");
        // Wider than the other tag columns so that a name of 33 characters reaches the check whole
        // and gives VBADTAGSIZ. A buffer for width 32 would cut it to 32 first. Without
        // FLD_NOBLANK, a blank is valid here.
        add(cdb, "ANYTAG", ct_tag, 48, 0);
        add(cdb, "RTAG", ct_rtag, 32, need);
        add(cdb, "DTAG", ct_dtag, 32, need);
        FieldItems key;
        // Built by hand because add() has no parameter for value_key_file. Tags are checked
        // against anatypes, so SWITCH gives VINVTYPE; quoted values are checked against onoff, so
        // 'MAYBE gives VBADKEY.
        key.name = "TKEY";
        key.type = ct_tagkey;
        key.width = 32;
        key.flags = need;
        key.key_file = "anatypes";
        key.value_key_file = "onoff";
        key.default_value = "Y";
        EXPECT_NE(cdb_add_field(cdb, key, QV_SAMPLES_DIR "/install", &fault_), nullptr);
        // For quoted text the limits apply to the length without the quote: 'abc has 3 characters
        // and passes, 'a has 1 and gives VSTRLOW, 'abcdef has 6 and gives VSTRHI.
        add(cdb, "TCHAR", ct_tagchar, 32, need, nullptr, nullptr, nullptr, "2", "5");
        add(cdb, "TNUM", ct_tagnum, 32, need, nullptr, nullptr, "7");
        bool rowid_omitted = false;
        EXPECT_EQ(cdb_end(cdb, &rowid_omitted, &fault_), 0);
        return cdb;
    }
    // Defaults come in two forms: REQ-like and key columns take default_text, the tag-value
    // columns TKEY and TNUM take default_value.
    void add(QVCFG_CDB* cdb, const char* name, uint32_t type, int32_t width, uint32_t flags,
             const char* key_file = nullptr, const char* default_text = nullptr,
             const char* default_value = nullptr, const char* low = "", const char* high = "") {
        FieldItems items;
        items.name = name;
        items.type = type;
        items.width = width;
        items.flags = flags;
        items.key_file = key_file;
        items.default_text = default_text;
        items.default_value = default_value;
        items.low = low;
        items.high = high;
        EXPECT_NE(cdb_add_field(cdb, items, QV_SAMPLES_DIR "/install", &fault_), nullptr);
    }

    // TearDown frees this one only; table_ and plain_ are created from it and get no free of their
    // own.
    QVCFG_ACDEF* def_ = nullptr;
    QVCFG_CDB* table_ = nullptr;
    QVCFG_CDB* plain_ = nullptr;
    ModelFault fault_;
};

struct ValueCase {
    const char* column;
    const char* value;
    // 0 for a valid value, 1 for a blank replaced by the default, -1 for a refusal. With 0 the
    // buffer can still change: UPPER turns abc into ABC.
    int32_t result;
    int32_t code;
    const char* after;  // the buffer afterwards; null when unchanged
};

// GoogleTest finds this by argument lookup and uses it to name the failing case by column and
// value, instead of dumping the bytes of the structure.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.column << " <" << c.value << ">"; }

// Where several rules could apply, the code shows which one answered. In DEC, "12.5E+3" is 12500
// and lies within -100 to 100000, "1E6" is a proper number but gives VHI, and "12.5e3" gives
// VBADNUM since the exponent needs a capital E. A lone quote in TKEY counts as blank and is
// completed to 'ON.
const ValueCase kCases[] = {
    // Blank values and defaults.
    {"REQ", "", -1, VREQBLNK, nullptr},
    {"REQ", "   ", -1, VREQBLNK, nullptr},
    {"DFLT", "", 1, VNOERR, "ABC"},
    {"ANYTAG", "", 0, VNOERR, nullptr},
    {"TAG", "", -1, VREQBLNK, nullptr},
    {"HORN", "", 1, VNOERR, "OFF"},  // the default token's label
    {"TKEY", "'", 1, VNOERR, "'ON"},
    {"TNUM", "", 1, VNOERR, "7"},
    // Upper case, key labels.
    {"UPPER", "abc", 0, VNOERR, "ABC"},
    {"REQ", "abc", 0, VNOERR, nullptr},
    {"HORN", "ON ", 0, VNOERR, nullptr},
    {"HORN", "Y", -1, VBADKEY, nullptr},
    // Numbers in their base.
    {"HEX", "1f", 0, VNOERR, nullptr},
    {"HEX", " FF ", 0, VNOERR, nullptr},
    {"HEX", "1G", -1, VBADNUM, nullptr},
    {"HEX", "100", -1, VHI, nullptr},
    {"HEX", "-1", -1, VBADNUM, nullptr},
    {"OCT", "17", 0, VNOERR, nullptr},
    {"OCT", "8", -1, VBADNUM, nullptr},
    {"OCT", "20", -1, VHI, nullptr},
    {"DEC", "12.5E+3", 0, VNOERR, nullptr},
    {"DEC", "12.5E", 0, VNOERR, nullptr},
    {"DEC", "12.5EX", -1, VBADNUM, nullptr},
    {"DEC", "12.5e3", -1, VBADNUM, nullptr},
    {"DEC", "+.5", 0, VNOERR, nullptr},
    {"DEC", "-", -1, VBADNUM, nullptr},
    {"DEC", "-100.5", -1, VLOW, nullptr},
    {"DEC", "1E6", -1, VHI, nullptr},
    // Tags.
    {"TAG", "MOTOR", 0, VNOERR, nullptr},
    {"TAG", "MOTOR   ", 0, VNOERR, nullptr},
    {"TAG", "NOSUCH", -1, VTAGNOTDEF, nullptr},
    {"RTAG", "NOSUCH", -1, VTAGREF, nullptr},
    {"TAG", "NOSUCH.X", -1, VBADPARENT, nullptr},
    {"TAG", "1BAD", -1, VBADTAGCHR, nullptr},
    {"TAG", "MOTOR[x]", -1, VBADDIMSYN, nullptr},
    {"ANYTAG", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFG", -1, VBADTAGSIZ, nullptr},
    {"TAG", "T[2]", 0, VNOERR, nullptr},
    {"TAG", "T[3]", -1, VBADDIMSIZ, nullptr},
    {"TAG", "T", -1, VBADDIMSIZ, nullptr},
    {"TAG", "MOTOR[0]", -1, VBADDIMSIZ, nullptr},
    {"TAG", "TANK", -1, VINVMEMBER, nullptr},
    {"ANYTAG", "TANK.LEVEL", 0, VNOERR, nullptr},
    {"ANYTAG", "PUMP.SPEED", -1, VBADTAGCHR, nullptr},
    {"TAG", "FAR", -1, VINVDOMAIN, nullptr},
    {"TAG", "SWITCH", -1, VINVTYPE, nullptr},
    {"ANYTAG", "SWITCH", 0, VNOERR, nullptr},
    {"ANYTAG", "ODD", -1, VINVTYPE, nullptr},
    {"DTAG", "OWNED", -1, VTAGDEF, nullptr},
    {"DTAG", "MINE", 0, VNOERR, nullptr},
    {"DTAG", "MOTOR", 0, VNOERR, nullptr},  // a tag of no task
    // Tag-value columns by the kind of their value.
    {"TKEY", "MOTOR", 0, VNOERR, nullptr},
    {"TKEY", "SWITCH", -1, VINVTYPE, nullptr},
    {"TKEY", "'ON", 0, VNOERR, nullptr},
    {"TKEY", "'OFF  ", 0, VNOERR, nullptr},
    {"TKEY", "'MAYBE", -1, VBADKEY, nullptr},
    {"TKEY", "12", -1, VTCBADN, nullptr},
    {"TKEY", "#1", -1, VINVFLDTYP, nullptr},
    {"TCHAR", "'abc", 0, VNOERR, nullptr},
    {"TCHAR", "'a", -1, VSTRLOW, nullptr},
    {"TCHAR", "'abcdef", -1, VSTRHI, nullptr},
    {"TCHAR", "1", -1, VTCBADN, nullptr},
    {"TNUM", "12.5", 0, VNOERR, nullptr},
    {"TNUM", "12,5", -1, VBADNUM, nullptr},
    {"TNUM", "'x", -1, VTCBADC, nullptr},
    {"TNUM", "MOTOR", 0, VNOERR, nullptr},
};

class ValFieldCases : public ValField, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValFieldCases, ValueGetsItsResultCodeAndBuffer) {
    const ValueCase& c = GetParam();
    QVCFG_FLD* column = cdb_find_field(table_, c.column);
    ASSERT_NE(column, nullptr);
    // Holds the column's full width and the closing NUL, since val_field may write a default or
    // upper-case text back into it.
    std::vector<char> buffer(size_t(column->width) + 1, '\0');
    std::snprintf(buffer.data(), buffer.size(), "%s", c.value);
    // No case expects this value, so a call that leaves the code unset fails the test.
    int32_t code = -99;
    EXPECT_EQ(val_field(table_, column, buffer.data(), &code), c.result);
    EXPECT_EQ(code, c.code);
    EXPECT_STREQ(buffer.data(), c.after != nullptr ? c.after : c.value);
    // An ordinary refusal is told by its code alone, without a message. The streamed part is
    // evaluated only on failure, when there is a text to take.
    EXPECT_TRUE(shown().empty()) << texts().front();
}

INSTANTIATE_TEST_SUITE_P(Cases, ValFieldCases, ::testing::ValuesIn(kCases));

// Existence is looked up before the domain: MOTOR is found and then refused with VINVDOMAIN, while
// NOSUCH still gives VTAGNOTDEF.
TEST_F(ValField, WithoutADomainFieldEveryExistingTagIsRefused) {
    char value[33] = "MOTOR";
    int32_t code = 0;
    EXPECT_EQ(val_field(plain_, cdb_find_field(plain_, "TAG"), value, &code), -1);
    EXPECT_EQ(code, VINVDOMAIN);
    std::snprintf(value, sizeof value, "NOSUCH");
    EXPECT_EQ(val_field(plain_, cdb_find_field(plain_, "TAG"), value, &code), -1);
    EXPECT_EQ(code, VTAGNOTDEF);
}

TEST_F(ValField, OnlyDataColumnsAreChecked) {
    QVCFG_FLD* column = cdb_find_field(table_, "REQ");
    // The old kind bits are cleared first, as OR alone would mix two kinds; the shift puts the new
    // kind in their place. The other flags, FLD_NOBLANK among them, stay set.
    column->flags = (column->flags & ~FLD_KIND_MASK) | (FLD_KIND_TAGTYPE << 8);
    char value[9] = "";
    int32_t code = -99;
    EXPECT_EQ(val_field(table_, column, value, &code), 0);
    EXPECT_EQ(code, VNOERR);
}

// Unlike a refused value, a failed read shows a message as well as giving a code.
TEST_F(ValField, AnUnreadableObjectTableIsReportedAndCountsAsAReadFailure) {
    // The object table closed under the tag database: its reads fail.
    const int32_t opens = object_->open_count;
    while (object_->open_count > 0) cdb_close(object_);
    char value[33] = "MOTOR";
    int32_t code = 0;
    EXPECT_EQ(val_field(table_, cdb_find_field(table_, "TAG"), value, &code), -1);
    EXPECT_EQ(code, VTAGIOERR);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].caption, msg_text("dberr"));
    // Opens the table as often as it was closed above, so the base fixture tears down with the
    // open count it set up.
    for (int32_t i = 0; i < opens; ++i) ASSERT_EQ(cdb_open(app_.path().c_str(), object_, 0), 0);
}

TEST_F(ValField, CodesHaveTheirCatalogueTexts) {
    EXPECT_STREQ(val_code_text(table_, VNOERR), msg_text("VNOERR"));
    EXPECT_STREQ(val_code_text(table_, VBADNUM), "The value is not a valid number");
    EXPECT_STREQ(val_code_text(table_, VDIFPARENT), msg_text("VDIFPARENT"));
    // A number outside the catalogue, negative ones included, still yields a text that names it,
    // not a null pointer.
    EXPECT_STREQ(val_code_text(table_, 99), "Unknown validation code 99");
    EXPECT_STREQ(val_code_text(table_, -4), "Unknown validation code -4");
}

}  // namespace
