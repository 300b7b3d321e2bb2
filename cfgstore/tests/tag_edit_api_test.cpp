/*
 * Tests what a tag change does beyond the tag's own row: renamed references in the alarm and
 * logging tables, new cross references, and the runs of the lgtgedit program. SetUp puts a test
 * program in its place and opens the tables to be checked. A test may add a logging row and write
 * a steer file for the program, then calls change(), and compares table columns, shown messages
 * and the calls the program recorded. A rename that passes runs the program twice, to check and
 * then to update, while a failed check leaves the tables as they were.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cmlock_peer.h"
#include "qvcfg.h"
#include "tag_session_fixture.h"

namespace {

namespace fs = std::filesystem;

// The sample's tags edited through the API on a copy of the sample, with the stand-in of the
// tag-edit program lgtgedit (named by the logging definitions) in the installation's bin/.
class TagEdit : public TagSessionTest {
protected:
    void SetUp() override {
        // The base SetUp comes first because dir_ and sess_ are used right after it.
        TagSessionTest::SetUp();
        fs::create_directories(dir_ / "install/bin");
        fs::copy_file(QV_TGEDIT_STANDIN, dir_ / "install/bin/lgtgedit");
        for (int32_t i = 0; i < qvCfgSess_num_ac(sess_); ++i) {
            QVCFG_AC* ac = nullptr;
            qvCfgSess_nth_ac(sess_, i, &ac);
            const std::string file = qvCfgAC_get_filename(ac);
            if (file != "alarm.ac" && file != "logging.ac") continue;
            ASSERT_EQ(qvCfgAC_open_cdbs(ac, 0), 0) << file;
            // The tables are listed by index until the call fails, so no count is needed. keep()
            // then goes down from each one to its related tables.
            for (int32_t t = 0;; ++t) {
                QVCFG_CDB* table = nullptr;
                if (qvCfgAC_nth_hdrcdb(ac, t, &table) != 0) break;
                keep(table);
            }
        }
    }

    // A table and its related tables by name.
    void keep(QVCFG_CDB* table) {
        tables_[qvCfgCDB_get_name(table)] = table;
        for (int32_t r = 0; r < qvCfgCDB_num_relatecdb(table); ++r) {
            QVCFG_CDB* child = nullptr;
            // The recursion enters related tables at any depth, so a test can name a child table
            // without knowing its parent.
            if (qvCfgCDB_nth_relatecdb(table, r, &child) == 0) keep(child);
        }
    }
    // Changes one attribute of a tag through a selection of the object table.
    int32_t change(const char* name, int32_t attr, const char* value) {
        EXPECT_EQ(qvCfgObj_select_begin(object_), 0);
        EXPECT_EQ(qvCfgObj_select_name(object_, name, tag_), 0) << name;
        // The selection has filled tag_ with the stored row, so setting one attribute leaves the
        // others as stored. The update applies to the selected row, and the result is saved so
        // that the selection is closed on failure too.
        qvCfgTag_set_attrval(tag_, attr, value);
        const int32_t rc = qvCfgObj_select_update(object_, tag_, valerr_);
        qvCfgObj_select_end(object_);
        return rc;
    }
    // The values of a column of every row of a table, in the table's order.
    Names column(const char* table_name, const char* column_name) {
        QVCFG_CDB* table = tables_[table_name];
        QVCFG_FLD* fld = nullptr;
        EXPECT_EQ(qvCfgCDB_find_fld(table, column_name, &fld), 0);
        Names values;
        QVCFG_DOMFLD* domain = nullptr;
        // The domain field is truncated by name before the selection begins, so the walk is not
        // held to one domain.
        EXPECT_EQ(qvCfgCDB_get_domfld(table, &domain), 0);
        EXPECT_EQ(qvCfgCDB_select_truncate(table, qvCfgDom_get_name(domain)), 0);  // every row
        EXPECT_EQ(qvCfgCDB_select_begin(table), 0);
        for (int32_t rc = qvCfgCDB_select_first(table); rc == 0; rc = qvCfgCDB_select_next(table)) {
            char value[64];
            qvCfgFld_get_value(fld, value, sizeof value);
            values.push_back(value);
        }
        qvCfgCDB_select_end(table);
        return values;
    }
    // XREFNAME of every cross reference in key order.
    Names xref_names() {
        // A name is listed once for each reference and duplicates are kept, since the tests count
        // them.
        Names names;
        EXPECT_EQ(qvCfgXREF_select_begin(xref_), 0);
        for (int32_t rc = qvCfgXREF_select_first(xref_, ref_); rc == 0; rc = qvCfgXREF_select_next(xref_, ref_)) {
            char name[33];
            qvCfgXREF_get_attrval(ref_, QVCFGXREF_ATTR_NAME, name, sizeof name);
            names.push_back(name);
        }
        qvCfgXREF_select_end(xref_);
        return names;
    }
    void steer(const std::string& lines) { dir_.write("install/bin/lgtgedit.steer", lines); }
    Names recorded(const std::string& prefix) const {
        Names out;
        std::istringstream in(dir_.read("install/bin/lgtgedit.calls"));
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
        return out;
    }

    std::map<std::string, QVCFG_CDB*> tables_;
};

TEST_F(TagEdit, RenamingATagRewritesEveryRowThatNamesIt) {
    // The added row gives MOTOR a use in LOGDEF besides its two in ALMDEF, which makes the three
    // references counted below.
    log_row("MOTOR[2]");
    steer("update message references rewritten\n");
    ASSERT_EQ(change("MOTOR", QVCFGTAG_ATTR_NAME, "PUMP"), 0) << (texts().empty() ? "" : texts()[0]);
    // The program was told to give a message in its update run, yet after a successful change
    // nothing is shown to the user.
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(column("ALMDEF", "TAGNAME"), (Names{"PUMP[1]", "PUMP[2]", "TANK[0].LEVEL", "TANK[1].TEMP"}));
    EXPECT_EQ(column("LOGDEF", "TAGNAME"), (Names{"FLOW", "TANK[1].LEVEL", "PUMP[2]", "OPERATOR"}));
    const Names names = xref_names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "PUMP"), 3);
    EXPECT_EQ(std::count(names.begin(), names.end(), "MOTOR"), 0);
    // lgtgedit ran in the application directory, checking and then updating.
    const std::string install = dir_ / "install";
    // These are the arguments of the check run, program path first. The update run repeats them
    // and adds "-u", so the recorded list must be this one twice with "-u" at the end.
    const Names check = {install + "/bin/lgtgedit", "-p" + install, "-a" + app(), "-ilgtgedit.tei",
                         "-wlgtgedit.tew", "-oxxtgedit.teo"};
    Names both = check;
    both.insert(both.end(), check.begin(), check.end());
    both.push_back("-u");
    EXPECT_EQ(recorded("arg "), both);
    EXPECT_EQ(recorded("cwd "), (Names{app(), app()}));
    // Both runs get the same item. It carries the old name MOTOR with its index kept apart as
    // "[2]", followed by the table and column that use it.
    EXPECT_EQ(recorded("item "), (Names{"MOTOR|[2]|LOGDEF|4|TAGNAME|1|0|0", "MOTOR|[2]|LOGDEF|4|TAGNAME|1|0|0"}));
    EXPECT_FALSE(fs::exists(dir_ / "app/lgtgedit.tei"));
    EXPECT_FALSE(fs::exists(dir_ / "app/lgtgedit.tew"));
    EXPECT_TRUE(fs::exists(dir_ / "app/xxtgedit.teo"));  // until the next tag edit
    steer("");
    EXPECT_EQ(change("PUMP", QVCFGTAG_ATTR_NAME, "MOTOR"), 0);
    EXPECT_TRUE(shown().empty());
    // The earlier output file is gone after this second change, so it cannot be taken for the
    // result of the new one.
    EXPECT_FALSE(fs::exists(dir_ / "app/xxtgedit.teo"));
}

TEST_F(TagEdit, RenamingAStructureRenamesItsMembersAndTheirReferences) {
    ASSERT_EQ(change("TANK", QVCFGTAG_ATTR_NAME, "VESSEL"), 0) << (texts().empty() ? "" : texts()[0]);
    // The structure name changes in front of the index and the member: "TANK[0].LEVEL" becomes
    // "VESSEL[0].LEVEL".
    EXPECT_EQ(column("ALMDEF", "TAGNAME"), (Names{"MOTOR[1]", "MOTOR[2]", "VESSEL[0].LEVEL", "VESSEL[1].TEMP"}));
    EXPECT_EQ(column("LOGDEF", "TAGNAME"), (Names{"FLOW", "VESSEL[1].LEVEL", "OPERATOR"}));
    ASSERT_EQ(qvCfgObj_select_begin(object_), 0);
    EXPECT_EQ(qvCfgObj_select_name(object_, "VESSEL.LEVEL", tag_), 0);
    // The code is NOTFOUND and not ENDOFSEL because VESSEL sorts behind TANK and gives the lookup
    // a row to land on.
    EXPECT_EQ(qvCfgObj_select_name(object_, "TANK", tag_), QVCFG_E_NOTFOUND);
    qvCfgObj_select_end(object_);
    ASSERT_EQ(qvCfgXREF_select_begin(xref_), 0);
    ASSERT_EQ(qvCfgXREF_select_name(xref_, "VESSEL.LEVEL", ref_), 0);
    char dimen[17];
    qvCfgXREF_get_attrval(ref_, QVCFGXREF_ATTR_DIMEN, dimen, sizeof dimen);
    // The first use in key order is the alarm row VESSEL[0].LEVEL, so its index is expected here
    // and not the "[1]" of the logging row.
    EXPECT_STREQ(dimen, "[0]");
    qvCfgXREF_select_end(xref_);
}

TEST_F(TagEdit, ADescriptionChangeWritesOnlyTheObjectRow) {
    ASSERT_EQ(change("MOTOR", QVCFGTAG_ATTR_DESCR, "Main drives"), 0);
    // The calls file would exist if the program had been started. A description is not part of any
    // reference, so no run is needed.
    EXPECT_FALSE(fs::exists(dir_ / "install/bin/lgtgedit.calls"));
    ASSERT_EQ(qvCfgObj_select_begin(object_), 0);
    ASSERT_EQ(qvCfgObj_select_name(object_, "MOTOR", tag_), 0);
    const char* descr = nullptr;
    qvCfgTag_get_attrvalp(tag_, QVCFGTAG_ATTR_DESCR, &descr);
    EXPECT_STREQ(descr, "Main drives");
    qvCfgObj_select_end(object_);
    EXPECT_EQ(column("ALMDEF", "TAGNAME"), (Names{"MOTOR[1]", "MOTOR[2]", "TANK[0].LEVEL", "TANK[1].TEMP"}));
}

TEST_F(TagEdit, AProgramThatFailsTheCheckChangesNothing) {
    log_row("MOTOR[2]");
    // The steer lines apply to the check run, which gives two messages and exits with 1. The
    // update run must then not take place.
    steer("check message first\ncheck message second\ncheck exit 1\n");
    EXPECT_EQ(change("MOTOR", QVCFGTAG_ATTR_NAME, "PUMP"), QVCFG_E_TAGEDIT);
    ASSERT_EQ(texts().size(), 3u);
    // The program's messages are numbered and shown first, in their order, and the cancel notice
    // follows as the third.
    EXPECT_EQ(texts()[0], "lgtgedit -- Message 1 of 2|first");
    EXPECT_EQ(texts()[1], "lgtgedit -- Message 2 of 2|second");
    EXPECT_EQ(texts()[2], "Tag edit errors|The tag change is canceled; no table was changed.");
    EXPECT_EQ(column("LOGDEF", "TAGNAME"), (Names{"FLOW", "TANK[1].LEVEL", "MOTOR[2]", "OPERATOR"}));
    EXPECT_EQ(column("ALMDEF", "TAGNAME")[1], "MOTOR[2]");
    ASSERT_EQ(qvCfgObj_select_begin(object_), 0);
    // The object row has to keep its old name as well, or the references checked above would point
    // to a missing tag.
    EXPECT_EQ(qvCfgObj_select_name(object_, "MOTOR", tag_), 0);
    qvCfgObj_select_end(object_);
}

TEST_F(TagEdit, AChangeWaitsForNoOtherProcessToWrite) {
    Peer peer;
    ASSERT_EQ(peer.run("open " + app()), 0);
    // Another process holds the tables from here until "ew". The change must come back with an
    // error, since the peer gets its next command only after the call returns and waiting would
    // never end.
    ASSERT_EQ(peer.run("bw"), 0);
    EXPECT_EQ(change("MOTOR", QVCFGTAG_ATTR_NAME, "PUMP"), QVCFG_E_DBLOCK);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].caption, "Error");
    EXPECT_EQ(column("ALMDEF", "TAGNAME")[1], "MOTOR[2]");
    ASSERT_EQ(peer.run("ew"), 0);
    // The same change now succeeds, so the refused one left no lock or half-finished edit behind.
    EXPECT_EQ(change("MOTOR", QVCFGTAG_ATTR_NAME, "PUMP"), 0);
}

}  // namespace
