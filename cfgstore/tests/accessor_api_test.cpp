// The model accessors of the API: texts and numbers of columns, select, domain, sequence and
// row-id fields and key lists, the flags and types of columns, their values, and the AC's
// lists and table opening.
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "table/table_layer.h"

namespace {

// A header table with columns of every kind the accessors tell apart, a detail table that
// relates to it, and a text entry.
const char* const kProbeAc = R"(task "PROBE", "Probe Tables"
guid "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"

ct "HDR", "probehdr", "Headers"
	edit default
	field "GROUP", "CHARACTER", 8, , , , , , "u" heading "Group", 10 relate "DETAIL", "GROUP", ""
	field "NOTE", "CHARACTER", 12, 2, , "none", "a", "z", "r" heading "Note", 6 structag "p", "e", "s" validlist "t", "c", "m"
	field "FREE", "CHARACTER", 4, , , , , , ,
	field "CODE", "NUMBER", 4, , , , , , "vxo"
	field "TAG", "TAG", 16, , "tagtypes", "ANALOG", , , "u"
	type "TAG"
	field "LIMIT", "TAGNUM", 16, , "anatypes|onoff", "ANALOG|5", , , "b"
	field "HORN", "KEY", 3, , "onoff", "OFF", , , ""
	field "PT", "PTAG", 16, , , , , , "b"
	field "EXPR", "EXPRESSION", 16, , , , , , "b"
	index "HDRNDX", "GROUP", 0
end

ct "DETAIL", "probedet", "Details"
	edit default
	domain "DOMAIN", 8
	select "GROUP", 8 heading "Group", 9
	seq "SEQNUM", 5
	field "DOMAIN", "CHARACTER", 8, , , , , , "ur"
	field "GROUP", "CHARACTER", 8, , , , , , "ur"
	field "SEQNUM", "NUMBER", 5, , , , , , "r"
	field "TEXT", "CHARACTER", 10, , , , , , "b"
	index "DETNDX", "DOMAIN+GROUP+SEQNUM", 0
end

ct "PROCS", "%s/rxl/*.prg", "Procedures"
	edit text
end
)";

// Adds the probe definition to the installation, opens the session and looks up the tables most
// tests use. The tables themselves are still closed after SetUp, so a test that needs column
// values calls qvCfgAC_open_cdbs itself.
class AccessorApi : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        // The map entry is written before the session opens; a test that needs a further entry
        // closes the session and opens it again.
        add_ac("probe.ac", kProbeAc, {"HDR", "DETAIL", "PROCS"});
        ASSERT_EQ(open(), QVCFG_E_GOOD);
        probe_ = ac("probe.ac");
        ASSERT_NE(probe_, nullptr);
        hdr_ = table(probe_, "HDR");
        detail_ = table(probe_, "DETAIL");
        ASSERT_NE(hdr_, nullptr);
        ASSERT_NE(detail_, nullptr);
    }
    QVCFG_FLD* hdr(const char* name) { return column(hdr_, name); }
    // Returns null after a failed expectation instead of ending the test, because GoogleTest's
    // ASSERT macros work only in functions that return void.
    QVCFG_KEYLIST* keys_of(QVCFG_FLD* fld) {
        QVCFG_KEYLIST* keys = nullptr;
        EXPECT_EQ(qvCfgFld_get_key_values(fld, &keys), QVCFG_E_GOOD);
        return keys;
    }

    // Borrowed from the session: the fixture never frees them, and they are of no use once the
    // session is closed.
    QVCFG_AC* probe_ = nullptr;
    QVCFG_CDB* hdr_ = nullptr;
    QVCFG_CDB* detail_ = nullptr;
};

// Gives null a text of its own, so a null answer cannot pass for an empty text.
const char* or_null(const char* text) { return text != nullptr ? text : "(null)"; }

// Three answers are kept apart. A null handle gives null, a column without a heading or limit
// gives the empty text, and a column without a structag or validlist clause gives null even though
// its handle is good. A caller therefore has to check the clause texts for null. The related
// header of the select field is HDR, although nothing in DETAIL names it: the link comes from the
// relate clause of HDR's GROUP column.
TEST_F(AccessorApi, TextGettersAnswerTheTextOrTheEmptyTextAndNullForNoHandle) {
    QVCFG_SELFLD* sel = detail_->first_select;
    QVCFG_DOMFLD* dom = detail_->domain_field;
    QVCFG_SEQFLD* seq = detail_->seq_field;
    QVCFG_FLD* rowid = hdr_->rowid_field;
    QVCFG_KEYLIST* horn_keys = keys_of(hdr("HORN"));
    QVCFG_AC* probe = probe_;
    struct Case {
        const char* what;
        std::function<const char*(bool null_handle)> get;
        const char* expected;
    };
    // Each getter is asked of its record, then of a null handle.
    auto fld_text = [](const char* (*get)(QVCFG_FLD*), QVCFG_FLD* fld) {
        // Captures by value, since the returned function outlives the parameters get and fld.
        return [=](bool null_handle) { return get(null_handle ? nullptr : fld); };
    };
    const std::vector<Case> cases = {
        {"column name", fld_text(qvCfgFld_get_name, hdr("NOTE")), "NOTE"},
        {"column title", fld_text(qvCfgFld_get_title, hdr("NOTE")), "Note"},
        {"no title", fld_text(qvCfgFld_get_title, hdr("FREE")), ""},
        {"low", fld_text(qvCfgFld_get_low, hdr("NOTE")), "a"},
        {"high", fld_text(qvCfgFld_get_high, hdr("NOTE")), "z"},
        {"empty limit", fld_text(qvCfgFld_get_high, hdr("FREE")), ""},
        {"structag parent", fld_text(qvCfgFld_get_structag_parent, hdr("NOTE")), "p"},
        {"structag ext", fld_text(qvCfgFld_get_structag_ext, hdr("NOTE")), "e"},
        {"structag persist", fld_text(qvCfgFld_get_structag_persist, hdr("NOTE")), "s"},
        {"validlist table", fld_text(qvCfgFld_get_validlist_ctname, hdr("NOTE")), "t"},
        {"validlist column", fld_text(qvCfgFld_get_validlist_colname, hdr("NOTE")), "c"},
        {"validlist comment", fld_text(qvCfgFld_get_validlist_comcolname, hdr("NOTE")), "m"},
        {"no structag clause", fld_text(qvCfgFld_get_structag_parent, hdr("FREE")), nullptr},
        {"no validlist clause", fld_text(qvCfgFld_get_validlist_ctname, hdr("FREE")), nullptr},
        {"row-id name", fld_text(qvCfgRowID_get_name, rowid), "ROWID"},
        {"select name", [=](bool n) { return qvCfgSel_get_name(n ? nullptr : sel); }, "GROUP"},
        {"select title", [=](bool n) { return qvCfgSel_get_title(n ? nullptr : sel); }, "Group"},
        {"related header", [=](bool n) { return qvCfgSel_get_rel_hdrname(n ? nullptr : sel); }, "HDR"},
        {"related column", [=](bool n) { return qvCfgSel_get_rel_fldname(n ? nullptr : sel); }, "GROUP"},
        {"domain name", [=](bool n) { return qvCfgDom_get_name(n ? nullptr : dom); }, "DOMAIN"},
        {"sequence name", [=](bool n) { return qvCfgSeq_get_name(n ? nullptr : seq); }, "SEQNUM"},
        {"key file", [=](bool n) { return qvCfgKey_get_filename(n ? nullptr : horn_keys); }, "onoff"},
        {"AC guid", [=](bool n) { return qvCfgAC_get_guid(n ? nullptr : probe); },
         "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_STREQ(or_null(c.get(false)), or_null(c.expected));
        EXPECT_EQ(c.get(true), nullptr);
    }
}

TEST_F(AccessorApi, NumberGettersAnswerTheirOwnRecordsFieldAndMinusTwoForNoHandle) {
    // None of the probe tables is open at this point, and closing them is still answered as good.
    ASSERT_EQ(qvCfgAC_close_cdbs(probe_), QVCFG_E_GOOD);
    QVCFG_AC* scaling = ac("scaling.ac");
    QVCFG_CDB* scale = table(scaling, "SCALE");
    ASSERT_NE(scale, nullptr);
    QVCFG_SELFLD* sel = detail_->first_select;
    QVCFG_DOMFLD* dom = detail_->domain_field;
    QVCFG_SEQFLD* seq = detail_->seq_field;
    QVCFG_KEYLIST* horn_keys = keys_of(hdr("HORN"));
    struct Case {
        const char* what;
        std::function<int32_t(bool null_handle)> get;
        int32_t expected;
    };
    auto fld_number = [](int32_t (*get)(QVCFG_FLD*), QVCFG_FLD* fld) {
        return [=](bool null_handle) { return get(null_handle ? nullptr : fld); };
    };
    // The dialog-syntax table gives resource ids, display types and control ids.
    const std::vector<Case> cases = {
        {"width", fld_number(qvCfgFld_get_size, hdr("NOTE")), 12},
        {"title width", fld_number(qvCfgFld_get_title_width, hdr("NOTE")), 6},
        {"precision", fld_number(qvCfgFld_get_precision, hdr("NOTE")), 2},
        {"resource id", fld_number(qvCfgFld_get_resid, column(scale, "RAWLO")), 2402},
        {"display type", fld_number(qvCfgFld_get_disptype, column(scale, "RAWLO")), 6},
        {"row-id size", fld_number(qvCfgRowID_get_size, hdr_->rowid_field), 41},
        {"control id", [=](bool n) { return qvCfgCtrl_get_id(n ? nullptr : scale->first_ctrlfld); }, 2407},
        {"select width", [=](bool n) { return qvCfgSel_get_size(n ? nullptr : sel); }, 8},
        {"select field id", [=](bool n) { return qvCfgSel_get_fldid(n ? nullptr : sel); }, 0},
        {"domain width", [=](bool n) { return qvCfgDom_get_size(n ? nullptr : dom); }, 8},
        {"sequence width", [=](bool n) { return qvCfgSeq_get_size(n ? nullptr : seq); }, 5},
        {"key entries", [=](bool n) { return qvCfgKey_num(n ? nullptr : horn_keys); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.get(false), c.expected);
        // The null-handle answer is an error code, so a caller must test for it before using the
        // number as a width or count.
        EXPECT_EQ(c.get(true), QVCFG_E_INVARG);
    }
}

// The answer is a status and not a truth value: good when the flag is set, not found when it is
// clear, and invalid argument when the number is no flag at all, as with the type constant asked
// of GROUP.
TEST_F(AccessorApi, FlagsHoldAsTheColumnsFlagItemSays) {
    struct Case {
        const char* column;
        int32_t flag;
        int32_t expected;
    };
    // A flags text makes a column non-blank unless it holds b; an empty flags item does not.
    const std::vector<Case> cases = {
        {"NOTE", QVCFGFLD_FLAG_READONLY, QVCFG_E_GOOD},
        {"NOTE", QVCFGFLD_FLAG_BLANK, QVCFG_E_NOTFOUND},
        {"FREE", QVCFGFLD_FLAG_BLANK, QVCFG_E_GOOD},
        {"FREE", QVCFGFLD_FLAG_READONLY, QVCFG_E_NOTFOUND},
        {"LIMIT", QVCFGFLD_FLAG_BLANK, QVCFG_E_GOOD},
        {"CODE", QVCFGFLD_FLAG_RANGE, QVCFG_E_GOOD},
        {"CODE", QVCFGFLD_FLAG_HEX, QVCFG_E_GOOD},
        {"CODE", QVCFGFLD_FLAG_OCTAL, QVCFG_E_GOOD},
        {"CODE", QVCFGFLD_FLAG_UPPERCASE, QVCFG_E_NOTFOUND},
        {"GROUP", QVCFGFLD_FLAG_UPPERCASE, QVCFG_E_GOOD},
        {"GROUP", QVCFGFLD_FLAG_HEX, QVCFG_E_NOTFOUND},
        {"GROUP", QVCFGFLD_FLAG_TAGINFO, QVCFG_E_NOTFOUND},
        {"TAG", QVCFGFLD_FLAG_TAGINFO, QVCFG_E_NOTFOUND},
        {"GROUP", QVCFGFLD_TYPE_TAG, QVCFG_E_INVARG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + std::to_string(c.flag));
        EXPECT_EQ(qvCfgFld_get_flag(hdr(c.column), c.flag), c.expected);
    }
    // The type column of TAG is the tag-information column that the lookup by name finds
    // after the tag column itself.
    QVCFG_FLD* type_column = hdr("TAG")->next;
    ASSERT_STREQ(type_column->name, "TAG");
    EXPECT_EQ(qvCfgFld_get_flag(type_column, QVCFGFLD_FLAG_TAGINFO), QVCFG_E_GOOD);
    EXPECT_EQ(qvCfgFld_get_flag(nullptr, QVCFGFLD_FLAG_BLANK), QVCFG_E_INVARG);
}

// One key item and one default item serve both halves of a tag column, and the type decides which
// half they fill.
TEST_F(AccessorApi, ColumnTypesDefaultsAndKeyListsFollowTheKindOfColumn) {
    struct Case {
        const char* column;
        int32_t type;
        int32_t ptag;
        const char* default_value;
        const char* default_tagtype;
        const char* value_keys;  // key file name, or null for -9
        const char* tagtype_keys;
    };
    // For LIMIT the bar divides both items: anatypes and ANALOG belong to the tag type, onoff and
    // 5 to the value. TAG has no bar, so its list and its default go to the tag type and its
    // default value is empty; the KEY column HORN uses the same form for its value. PT answers the
    // type TAG, so only qvCfgFld_is_ptag tells it from a plain tag column, and EXPR answers
    // CHARACTER.
    const std::vector<Case> cases = {
        {"TAG", QVCFGFLD_TYPE_TAG, 0, "", "ANALOG", nullptr, "tagtypes"},
        {"LIMIT", QVCFGFLD_TYPE_TAGNUM, 0, "5", "ANALOG", "onoff", "anatypes"},
        {"HORN", QVCFGFLD_TYPE_KEY, 0, "OFF", "", "onoff", nullptr},
        {"NOTE", QVCFGFLD_TYPE_CHARACTER, 0, "none", "", nullptr, nullptr},
        {"CODE", QVCFGFLD_TYPE_NUMBER, 0, "", "", nullptr, nullptr},
        {"PT", QVCFGFLD_TYPE_TAG, 1, "", "", nullptr, nullptr},
        {"EXPR", QVCFGFLD_TYPE_CHARACTER, 0, "", "", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        QVCFG_FLD* fld = hdr(c.column);
        EXPECT_EQ(qvCfgFld_get_type(fld), c.type);
        EXPECT_EQ(qvCfgFld_is_ptag(fld), c.ptag);
        EXPECT_STREQ(qvCfgFld_get_default_value(fld), c.default_value);
        EXPECT_STREQ(qvCfgFld_get_default_tagtype(fld), c.default_tagtype);
        using KeyGetter = int32_t (*)(QVCFG_FLD*, QVCFG_KEYLIST**);
        // Both getters go through the same checks, paired with the key file each should find for
        // this column.
        for (auto [get, expected] : {std::pair<KeyGetter, const char*>{qvCfgFld_get_key_values, c.value_keys},
                                     {qvCfgFld_get_key_tagtypes, c.tagtype_keys}}) {
            // The pointer starts as a non-null address that is no key list. A getter that finds
            // nothing therefore has to store null itself, or the file name lookup below would be
            // handed this false address.
            QVCFG_KEYLIST* keys = reinterpret_cast<QVCFG_KEYLIST*>(&keys);  // must be replaced
            EXPECT_EQ(get(fld, &keys), expected != nullptr ? QVCFG_E_GOOD : QVCFG_E_NOTFOUND);
            EXPECT_STREQ(or_null(keys != nullptr ? qvCfgKey_get_filename(keys) : nullptr), or_null(expected));
            EXPECT_EQ(get(fld, nullptr), QVCFG_E_INVARG);
            EXPECT_EQ(get(nullptr, &keys), QVCFG_E_INVARG);
        }
    }
    EXPECT_EQ(qvCfgFld_get_type(nullptr), QVCFG_E_INVARG);
    // Unlike the type getter, this one answers 0 for a null handle, which cannot be told from a
    // column that is no PTAG.
    EXPECT_EQ(qvCfgFld_is_ptag(nullptr), 0);
    EXPECT_EQ(qvCfgFld_get_default_value(nullptr), nullptr);
    EXPECT_EQ(qvCfgFld_get_default_tagtype(nullptr), nullptr);
}

// Entries are counted from 0, so index 1 is the second and last of the two.
TEST_F(AccessorApi, KeyListWalkersHandOutEntriesAndLeaveTheAddressOutsideTheList) {
    QVCFG_KEYLIST* keys = keys_of(hdr("HORN"));
    ASSERT_EQ(qvCfgKey_num(keys), 2);
    const char* label = nullptr;
    const char* token = nullptr;
    // Starts at -1 because the expected id is 0, which an untouched variable set to 0 would also
    // show.
    int32_t id = -1;
    ASSERT_EQ(qvCfgKey_nth_label(keys, 1, &label), QVCFG_E_GOOD);
    ASSERT_EQ(qvCfgKey_nth_token(keys, 1, &token), QVCFG_E_GOOD);
    ASSERT_EQ(qvCfgKey_nth_id(keys, 1, &id), QVCFG_E_GOOD);
    EXPECT_STREQ(label, "OFF");
    EXPECT_STREQ(token, "N");
    EXPECT_EQ(id, 0);
    // Tries the first index past the end, 2, and one before the start. The outputs must keep the
    // earlier entry, in contrast to the key list getters, which store null when they find nothing.
    for (int32_t index : {qvCfgKey_num(keys), -1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(qvCfgKey_nth_label(keys, index, &label), QVCFG_E_NOTFOUND);
        EXPECT_EQ(qvCfgKey_nth_token(keys, index, &token), QVCFG_E_NOTFOUND);
        EXPECT_EQ(qvCfgKey_nth_id(keys, index, &id), QVCFG_E_NOTFOUND);
        EXPECT_STREQ(label, "OFF");
        EXPECT_STREQ(token, "N");
        EXPECT_EQ(id, 0);
    }
    EXPECT_EQ(qvCfgKey_nth_label(nullptr, 0, &label), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgKey_nth_token(keys, 0, nullptr), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgKey_nth_id(keys, 0, nullptr), QVCFG_E_INVARG);
}

// The value families: each reads at most length - 1 characters, and each setter keeps at most
// the width and clears the rest of its buffer, so a shorter value leaves no old tail.
TEST_F(AccessorApi, ValuesAreCutToTheirBuffersAndSettersLeaveNoOldTail) {
    // Only the column family needs the table open; domain and select values have storage of their
    // own.
    ASSERT_EQ(qvCfgAC_open_cdbs(probe_, 1), QVCFG_E_GOOD);
    QVCFG_FLD* text = column(detail_, "TEXT");
    QVCFG_DOMFLD* dom = detail_->domain_field;
    QVCFG_SELFLD* sel = detail_->first_select;
    // Lets one loop run the same steps over three pairs of getter and setter. The buffer is the
    // record's own storage of width + 1 characters, looked at directly because a getter stops at
    // the first terminator and would hide an old tail.
    struct Family {
        const char* what;
        std::function<int32_t(const char*)> set;
        std::function<int32_t(char*, int32_t)> get;
        char* buffer;
        int32_t width;
    };
    const std::vector<Family> families = {
        {"column", [=](const char* t) { return qvCfgFld_set_value(text, t); },
         [=](char* b, int32_t n) { return qvCfgFld_get_value(text, b, n); }, text->value, 10},
        {"domain", [=](const char* t) { return qvCfgDom_set_value(dom, t); },
         [=](char* b, int32_t n) { return qvCfgDom_get_value(dom, b, n); }, dom->value, 8},
        {"select", [=](const char* t) {
             // The select setter takes writable text and may change it, so it gets a copy and not
             // the literal. A null is passed on as null, because an empty copy in its place would
             // never reach the refusal checked below.
             std::string copy = t != nullptr ? t : "";
             return qvCfgSel_set_value(sel, t != nullptr ? copy.data() : nullptr);
         },
         [=](char* b, int32_t n) { return qvCfgSel_get_value(sel, b, n); }, sel->value, 8},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.what);
        // Sixteen letters are more than any of the widths 10, 8 and 8, so each family has to cut
        // them; the cut is no error.
        ASSERT_EQ(f.set("ABCDEFGHIJKLMNOP"), QVCFG_E_GOOD);
        char out[32];
        ASSERT_EQ(f.get(out, sizeof out), QVCFG_E_GOOD);
        EXPECT_EQ(std::string(out), std::string("ABCDEFGHIJKLMNOP").substr(0, size_t(f.width)));
        ASSERT_EQ(f.set("XY"), QVCFG_E_GOOD);
        // For width 8 this compares 9 characters: XY followed by 7 terminators. Any letter left
        // over from the longer value would show here.
        EXPECT_EQ(std::string(f.buffer, size_t(f.width) + 1), std::string("XY") + std::string(size_t(f.width) - 1, '\0'));
        std::memset(out, '#', sizeof out);
        ASSERT_EQ(f.get(out, 2), QVCFG_E_GOOD);
        // With a length of 2 the getter writes X and the terminator; the # in the third place
        // proves that it stops there.
        EXPECT_EQ(std::string(out, 3), std::string("X\0#", 3));
        // A length of 0 is refused, since not even the terminator would fit.
        EXPECT_EQ(f.get(out, 0), QVCFG_E_INVARG);
        EXPECT_EQ(f.get(nullptr, 8), QVCFG_E_INVARG);
        EXPECT_EQ(f.set(nullptr), QVCFG_E_INVARG);
    }
    char out[8];
    EXPECT_EQ(qvCfgFld_get_value(nullptr, out, sizeof out), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgFld_set_value(nullptr, "x"), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgDom_get_value(nullptr, out, sizeof out), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgDom_set_value(nullptr, "x"), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgSel_get_value(nullptr, out, sizeof out), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgSel_set_value(nullptr, out), QVCFG_E_INVARG);
}

// A column's value belongs to the open table, so both directions are refused while it is closed,
// and the getter leaves the caller's buffer as it was.
TEST_F(AccessorApi, ColumnValuesOfAClosedTableAreRefused) {
    QVCFG_FLD* text = column(detail_, "TEXT");
    char out[8] = "keep";
    EXPECT_EQ(qvCfgFld_set_value(text, "x"), QVCFG_E_CDBCLOSED);
    EXPECT_EQ(qvCfgFld_get_value(text, out, sizeof out), QVCFG_E_CDBCLOSED);
    EXPECT_STREQ(out, "keep");
    // Select and domain values live in their own records.
    char group[] = "g1";
    EXPECT_EQ(qvCfgSel_set_value(detail_->first_select, group), QVCFG_E_GOOD);
    EXPECT_EQ(qvCfgDom_set_value(detail_->domain_field, "SHARED"), QVCFG_E_GOOD);
}

TEST_F(AccessorApi, SettingAnUpperCaseSelectValueUpperCasesTheCallersText) {
    // Has to be an array and not a literal: the setter writes the upper-case letters back into it.
    // The select line itself carries no flags, but DETAIL's column of the same name, GROUP, is
    // declared with "ur".
    char text[] = "abc";
    ASSERT_EQ(qvCfgSel_set_value(detail_->first_select, text), QVCFG_E_GOOD);
    EXPECT_STREQ(text, "ABC");
    EXPECT_STREQ(detail_->first_select->value, "ABC");
}

// Goes through the life of a row-id value: unset and closed, set while closed, set while open, and
// set after closing again.
TEST_F(AccessorApi, RowIdValuesFillTheSizeTheyAnswerAndTheSwitchSetsAutomaticIds) {
    QVCFG_FLD* rowid = hdr_->rowid_field;
    const int32_t size = qvCfgRowID_get_size(rowid);
    ASSERT_EQ(size, 41);
    char out[64];
    // Refused only because no value has been set yet; after the first set below, the same call
    // succeeds with the table still closed.
    EXPECT_EQ(qvCfgRowID_get_value(rowid, out, size), QVCFG_E_CDBCLOSED);
    // A value set on the closed table is held by the column until the table opens.
    const std::string full(40, 'R');
    // 44 characters are passed and the first 40 kept.
    ASSERT_EQ(qvCfgRowID_set_value(rowid, (full + "MORE").c_str()), QVCFG_E_GOOD);
    std::memset(out, '#', sizeof out);
    // The row-id getter uses the whole length for characters, where the column getter keeps one
    // back for the terminator. A length of 40 thus fills out[0] to out[39], and out[40] keeps its
    // #. Only a buffer and length of the answered size, 41, have room to end a full value.
    ASSERT_EQ(qvCfgRowID_get_value(rowid, out, size - 1), QVCFG_E_GOOD);
    EXPECT_EQ(std::string(out, 41), full + "#");  // a full value fills the length unterminated
    ASSERT_EQ(qvCfgRowID_set_value(rowid, "{ID}"), QVCFG_E_GOOD);
    ASSERT_EQ(qvCfgRowID_get_value(rowid, out, size), QVCFG_E_GOOD);
    EXPECT_STREQ(out, "{ID}");

    ASSERT_EQ(qvCfgAC_open_cdbs(probe_, 1), QVCFG_E_GOOD);
    ASSERT_EQ(qvCfgRowID_set_value(rowid, "{OPEN}"), QVCFG_E_GOOD);
    EXPECT_STREQ(rowid->value, "{OPEN}");
    ASSERT_EQ(qvCfgAC_close_cdbs(probe_), QVCFG_E_GOOD);
    ASSERT_EQ(qvCfgRowID_set_value(rowid, "{CLOSED AGAIN}"), QVCFG_E_GOOD);
    // Read straight from the record: the value pointer has to lead to usable storage after closing
    // too, not to a buffer that went away with the open table.
    EXPECT_STREQ(rowid->value, "{CLOSED AGAIN}");

    // Automatic ids are on from the start, without any rowid line in the definition.
    EXPECT_NE(rowid->flags & FLD_AUTOGEN, 0u);
    ASSERT_EQ(qvCfgRowID_set_autogen(rowid, 0), QVCFG_E_GOOD);
    EXPECT_EQ(rowid->flags & FLD_AUTOGEN, 0u);
    // Any number other than 0 switches them on, not just 1.
    ASSERT_EQ(qvCfgRowID_set_autogen(rowid, 7), QVCFG_E_GOOD);
    EXPECT_NE(rowid->flags & FLD_AUTOGEN, 0u);
    EXPECT_EQ(qvCfgRowID_get_value(nullptr, out, size), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgRowID_get_value(rowid, nullptr, size), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgRowID_set_value(nullptr, "x"), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgRowID_set_autogen(nullptr, 1), QVCFG_E_INVARG);
}

// DETAIL is never opened here: like select and domain values, the number is kept in the sequence
// field's own record.
TEST_F(AccessorApi, SequenceValuesAreKeptForTheNextInsert) {
    QVCFG_SEQFLD* seq = detail_->seq_field;
    ASSERT_EQ(qvCfgSeq_set_value(seq, 20000), QVCFG_E_GOOD);
    int32_t value = 0;
    ASSERT_EQ(qvCfgSeq_get_value(seq, &value), QVCFG_E_GOOD);
    EXPECT_EQ(value, 20000);
    EXPECT_EQ(qvCfgSeq_get_value(seq, nullptr), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgSeq_get_value(nullptr, &value), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgSeq_set_value(nullptr, 1), QVCFG_E_INVARG);
}

// Of the three entries only HDR counts as a header: DETAIL is the table it relates to, and PROCS,
// with its edit text line, is listed as a text entry instead.
TEST_F(AccessorApi, AnAcListsItsHeaderTablesAndTextEntries) {
    ASSERT_EQ(qvCfgAC_num_hdrcdb(probe_), 1);
    ASSERT_EQ(qvCfgAC_num_text(probe_), 1);
    QVCFG_CDB* cdb = nullptr;
    ASSERT_EQ(qvCfgAC_nth_hdrcdb(probe_, 0, &cdb), QVCFG_E_GOOD);
    EXPECT_EQ(cdb, hdr_);
    QVCFG_TEXT* text = nullptr;
    ASSERT_EQ(qvCfgAC_nth_text(probe_, 0, &text), QVCFG_E_GOOD);
    // A text entry is the same kind of record as a table, so the lookup by name and the text list
    // hand out the same pointer without a cast.
    QVCFG_TEXT* const procs = table(probe_, "PROCS");
    EXPECT_EQ(text, procs);
    // With one entry in each list, 1 is already past the end. The earlier results have to survive
    // the refusal.
    for (int32_t index : {1, -1}) {
        EXPECT_EQ(qvCfgAC_nth_hdrcdb(probe_, index, &cdb), QVCFG_E_NOTFOUND);
        EXPECT_EQ(qvCfgAC_nth_text(probe_, index, &text), QVCFG_E_NOTFOUND);
        EXPECT_EQ(cdb, hdr_);
        EXPECT_EQ(text, procs);
    }
    // The alarm groups head the alarm definitions.
    QVCFG_AC* alarm = ac("alarm.ac");
    EXPECT_EQ(qvCfgAC_num_hdrcdb(alarm), 1);
    EXPECT_EQ(qvCfgAC_num_text(alarm), 0);
    EXPECT_EQ(qvCfgAC_num_hdrcdb(nullptr), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgAC_nth_hdrcdb(probe_, 0, nullptr), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgAC_nth_text(nullptr, 0, &text), QVCFG_E_INVARG);
}

TEST_F(AccessorApi, AcsWithoutSessionOrFileFailTheParseCheck) {
    // From here on probe_, hdr_ and detail_ point into a closed session and must not be used; the
    // tests below take their handles from the new one.
    ASSERT_EQ(qvCfgSess_close(&sess_), QVCFG_E_GOOD);
    // Enters the AC in the map without writing its file, so the handle exists but its definition
    // cannot be read.
    add_map_entry("absent.ac", {"NONE"});
    ASSERT_EQ(open(), QVCFG_E_GOOD);
    // Covers each call that first needs the definition parsed. The lambda returns nothing, as
    // ASSERT_NE requires, and the null cdb at its end shows that no refused call stored a table.
    auto expect_refused = [](QVCFG_AC* failing) {
        ASSERT_NE(failing, nullptr);
        SCOPED_TRACE(qvCfgAC_get_filename(failing));
        QVCFG_CDB* cdb = nullptr;
        EXPECT_EQ(qvCfgAC_num_hdrcdb(failing), QVCFG_E_ACLOAD);
        EXPECT_EQ(qvCfgAC_nth_hdrcdb(failing, 0, &cdb), QVCFG_E_ACLOAD);
        EXPECT_EQ(qvCfgAC_num_text(failing), QVCFG_E_ACLOAD);
        EXPECT_EQ(qvCfgAC_nth_text(failing, 0, &cdb), QVCFG_E_ACLOAD);
        EXPECT_EQ(qvCfgAC_open_cdbs(failing, 1), QVCFG_E_ACLOAD);
        // This getter returns a text and has no status, so null is its only sign of the failure.
        EXPECT_EQ(qvCfgAC_get_execstr(failing), nullptr);
        EXPECT_EQ(cdb, nullptr);
    };
    // An AC that no qvCfgSess_nth_ac handed out yet has no session.
    QVCFG_AC* unbound = acmap_find(sess_->ac_map, "logging.ac");
    ASSERT_NE(unbound, nullptr);
    ASSERT_EQ(unbound->session, nullptr);
    expect_refused(unbound);
    // This one does have a session, so the refusal comes from the missing file alone.
    expect_refused(ac("absent.ac"));
}

TEST_F(AccessorApi, OpeningAnAcsTablesAnswersTheFirstFailureAndClosesWhatItOpened) {
    EXPECT_EQ(qvCfgAC_open_cdbs(nullptr, 1), QVCFG_E_INVARG);
    // The detail table's files are missing: the header table, opened first, is closed again.
    ASSERT_EQ(qvCfgAC_open_cdbs(probe_, 1), QVCFG_E_GOOD);
    ASSERT_EQ(qvCfgAC_close_cdbs(probe_), QVCFG_E_GOOD);
    std::filesystem::remove(dir_ / "app/probedet.cdb");
    EXPECT_EQ(qvCfgAC_open_cdbs(probe_, 0), QVCFG_E_NOFILE);
    // A null dbfile is the mark of a closed table; the header must not stay open when the detail
    // table fails.
    EXPECT_EQ(hdr_->dbfile, nullptr);
    // A missing file is answered by its code alone, without a box.
    EXPECT_TRUE(shown().empty());

    // A detail file that the engine cannot read fails the opening after its report.
    dir_.write("app/probedet.cdb", "not a table");
    // Creating is allowed here, but that covers missing files only: an existing one that cannot be
    // read is reported and not replaced.
    EXPECT_EQ(qvCfgAC_open_cdbs(probe_, 1), QVCFG_E_DBERROR);
    EXPECT_EQ(hdr_->dbfile, nullptr);
    EXPECT_EQ(detail_->dbfile, nullptr);
    EXPECT_FALSE(shown().empty());

    // A table that is open already stops the opening at once.
    std::filesystem::remove(dir_ / "app/probedet.cdb");
    ASSERT_EQ(qvCfgAC_open_cdbs(probe_, 1), QVCFG_E_GOOD);
    EXPECT_EQ(qvCfgAC_open_cdbs(probe_, 1), QVCFG_E_ISOPEN);
    // The refused second opening must neither count the tables up to 2 nor close them in its
    // cleanup, so both stay at 1 for the opening that succeeded.
    EXPECT_EQ(hdr_->open_count, 1);
    EXPECT_EQ(detail_->open_count, 1);
}

}  // namespace
