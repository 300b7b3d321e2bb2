#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "model/acdef.h"
#include "model/acmap.h"
#include "session/lock_registry.h"
#include "tagdb_fixture.h"
#include "tags/tag_text.h"
#include "tags/tgedit.h"
#include "tags/tgedit_record.h"
#include "tags/xref_sync.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// The tag database with the sample's alarm definitions (ALMDEF, edited by the library alone)
// and logging definitions (LOGDEF, whose task also has the program lgtgedit) over a copy of
// the sample installation whose bin/ holds the stand-in program as lgtgedit. The test holds the
// lock registry's read transaction, as the callers of the transactions do.
class Tgedit : public TagDbTest {
protected:
    void SetUp() override {
        TagDbTest::SetUp();
        fs::copy(QV_SAMPLES_DIR "/install", install_.path(), fs::copy_options::recursive);
        install_.mkdir("bin");
        fs::copy_file(QV_TGEDIT_STANDIN, program_path());
        add_row(domain_, {{"DMNNAME", "SHARED"}});
        add_row(domain_, {{"DMNNAME", "USER"}, {"DMNPARENT", "SHARED"}});
        for (const char* type : {"ANALOG", "DIGITAL", "FLOAT"}) add_row(type_, {{"SEGTYPE", type}, {"SEGDOMAIN", "SHARED"}});
        add_tag("MOTOR", "", "4");
        add_tag("TANK", "S", "2");
        add_tag("TANK.LEVEL", "M", "2");
        add_tag("VALVE", "", "", "DIGITAL");
        map_ = acmap_new(install_.path().c_str());
        ASSERT_NE(map_, nullptr);
        ASSERT_EQ(acmap_read(map_), 0);
        almdef_ = acmap_find_table(map_, "ALMDEF");
        logdef_ = acmap_find_table(map_, "LOGDEF");
        ASSERT_NE(almdef_, nullptr);
        ASSERT_NE(logdef_, nullptr);
        for (QVCFG_CDB* table : {almdef_, logdef_}) {
            ASSERT_EQ(cdb_open(app_.path().c_str(), table, 1), 0) << table->name;
            cdb_close(table);
        }
        session_ = {install_.path().c_str(), app_.path().c_str(), map_};
        ASSERT_EQ(cmlock_open(app_.path().c_str()), 0);
        ASSERT_EQ(cmlock_begin_read(), 0);
        shown().clear();
    }
    void TearDown() override {
        tgedit_free(&edit_);
        cmlock_close();
        for (QVCFG_CDB* table : {almdef_, logdef_})
            while (table != nullptr && table->open_count > 0) cdb_close(table);
        acmap_free(map_);
        TagDbTest::TearDown();
    }

    std::string program_path() const { return install_ / "bin/lgtgedit"; }
    void steer(const std::string& lines) { install_.write("bin/lgtgedit.steer", lines); }
    // The lines that the stand-in recorded, one per line of its calls file.
    Names calls() const {
        Names lines;
        std::istringstream in(install_.read("bin/lgtgedit.calls"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    Names recorded(const char* prefix) const {
        Names out;
        for (const std::string& line : calls())
            if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(std::strlen(prefix)));
        return out;
    }

    // A configuration row written as the row API writes it, with its cross references.
    void add_config_row(QVCFG_CDB* table, Values values, const char* group = "") {
        ASSERT_EQ(cdb_open(app_.path().c_str(), table, 0), 0);
        for (QVCFG_FLD* fld = table->first_field; fld != nullptr; fld = fld->next)
            if (fld->value != nullptr) fld->value[0] = '\0';
        if (table->domain_field != nullptr) std::snprintf(table->domain_field->value, 9, "SHARED");
        for (const auto& [name, value] : values) {
            QVCFG_FLD* fld = cdb_find_field(table, name);
            ASSERT_NE(fld, nullptr) << name;
            std::snprintf(fld->value, size_t(fld->width) + 1, "%s", value);
        }
        if (QVCFG_SELFLD* first = table->first_select; first != nullptr) {
            std::snprintf(first->value, size_t(first->width) + 1, "%s", group);
            std::snprintf(first->saved_value, size_t(first->width) + 1, "%s", group);
        }
        ASSERT_EQ(cdb_lock_table(table), 0);
        ASSERT_EQ(cdb_append_row(table), 0);
        const std::string recno = std::to_string(dbase::d4recno(table->dbfile->data));
        ASSERT_EQ(xref_sync_row(table, 1, recno.c_str()), 0);
        ASSERT_EQ(cdb_flush_unlock(table), 0);
        cdb_close(table);
    }
    Names config_column(QVCFG_CDB* table, const char* name) {
        EXPECT_EQ(cdb_open(app_.path().c_str(), table, 0), 0);
        Names values = column(table, name);
        cdb_close(table);
        return values;
    }

    // The tag as it stands, with the changes that the test makes.
    QVCFG_TAG tag_of(const char* name) {
        QVCFG_TAG tag{};
        EXPECT_EQ(tagdb_read_tag(object_, name, &tag), 0) << name;
        return tag;
    }
    int32_t change(const char* old_name, const QVCFG_TAG& new_tag, uint32_t mask) {
        if (tgedit_begin(&session_, old_name, &edit_) != 0) return -100;
        const int32_t rc = tgedit_run(edit_, &new_tag, mask);
        tgedit_free(&edit_);
        return rc;
    }
    // MOTOR[2] in an alarm row, MOTOR[1] in a logging row.
    void reference_motor() {
        add_config_row(almdef_, {{"GROUP", "G1"}, {"TAGNAME", "MOTOR[2]"}, {"LIMIT", "0"}}, "G1");
        add_config_row(logdef_, {{"TAGNAME", "MOTOR[1]"}, {"RATE", "60"}});
    }
    QVCFG_TAG renamed(const char* old_name, const char* new_name) {
        QVCFG_TAG tag = tag_of(old_name);
        std::snprintf(tag.name, sizeof tag.name, "%s", new_name);
        return tag;
    }

    TempDir install_;
    QVCFG_ACMAP* map_ = nullptr;
    QVCFG_CDB* almdef_ = nullptr;
    QVCFG_CDB* logdef_ = nullptr;
    QVCFG_TGSESS session_;
    QVCFG_TGEDIT* edit_ = nullptr;
};

TEST_F(Tgedit, ARenameRewritesEveryReferenceAndRunsTheTasksProgramInBothPhases) {
    reference_motor();
    ASSERT_EQ(change("MOTOR", renamed("MOTOR", "PUMP"), TAG_CHG_NAME), 0);
    EXPECT_EQ(config_column(almdef_, "TAGNAME"), Names{"PUMP[2]"});
    EXPECT_EQ(config_column(logdef_, "TAGNAME"), Names{"PUMP[1]"});
    EXPECT_EQ(column(xref_, "XREFNAME"), (Names{"PUMP", "PUMP"}));
    EXPECT_EQ(column(xref_, "XREFDIMEN"), (Names{"[2]", "[1]"}));
    EXPECT_EQ(column(object_, "TAGNAME"), (Names{"PUMP", "TANK", "TANK.LEVEL", "VALVE"}));

    const std::string install = install_.path();
    const Names check = {program_path(), "-p" + install, "-a" + app_.path(), "-ilgtgedit.tei", "-wlgtgedit.tew",
                         "-oxxtgedit.teo"};
    Names update = check;
    update.push_back("-u");
    Names expected_args = check;
    expected_args.insert(expected_args.end(), update.begin(), update.end());
    EXPECT_EQ(recorded("arg "), expected_args);
    EXPECT_EQ(recorded("cwd "), (Names{app_.path(), app_.path()}));
    // The input file holds the logging table's reference only, with its table and column ids.
    const QVCFG_FLD* column = cdb_find_field(logdef_, "TAGNAME");
    const std::string item = "MOTOR|[1]|LOGDEF|1|TAGNAME|1|" + std::to_string(column->resource_id) + "|0";
    EXPECT_EQ(recorded("item "), (Names{item, item}));
    EXPECT_EQ(recorded("tags "), (Names{"MOTOR|PUMP|1", "MOTOR|PUMP|1"}));
    EXPECT_FALSE(fs::exists(app_ / "lgtgedit.tei"));
    EXPECT_FALSE(fs::exists(app_ / "lgtgedit.tew"));
    EXPECT_TRUE(shown().empty()) << texts()[0];
}

TEST_F(Tgedit, RenamingAStructureRenamesItsMembersAndTheirReferences) {
    add_config_row(logdef_, {{"TAGNAME", "TANK[1].LEVEL"}, {"RATE", "60"}});
    add_config_row(almdef_, {{"GROUP", "G1"}, {"TAGNAME", "TANK[0]"}, {"LIMIT", "TANK[1].LEVEL"}}, "G1");
    ASSERT_EQ(change("TANK", renamed("TANK", "VESSEL"), TAG_CHG_NAME), 0);
    EXPECT_EQ(config_column(logdef_, "TAGNAME"), Names{"VESSEL[1].LEVEL"});
    EXPECT_EQ(config_column(almdef_, "TAGNAME"), Names{"VESSEL[0]"});
    EXPECT_EQ(config_column(almdef_, "LIMIT"), Names{"VESSEL[1].LEVEL"});
    EXPECT_EQ(column(object_, "TAGNAME"), (Names{"MOTOR", "VALVE", "VESSEL", "VESSEL.LEVEL"}));
    EXPECT_EQ(column(xref_, "XREFNAME"), (Names{"VESSEL", "VESSEL.LEVEL", "VESSEL.LEVEL"}));
    EXPECT_EQ(column(xref_, "XREFDIMEN"), (Names{"[0]", "[1]", "[1]"}));
    EXPECT_TRUE(shown().empty()) << texts()[0];
}

TEST_F(Tgedit, AChangeThatNoReferenceFollowsWritesOnlyTheObjectRow) {
    reference_motor();
    QVCFG_TAG tag = tag_of("MOTOR");
    std::snprintf(tag.descr, sizeof tag.descr, "Main drive");
    ASSERT_EQ(change("MOTOR", tag, TAG_CHG_DESCR), 0);
    EXPECT_EQ(tag_of("MOTOR").descr, std::string("Main drive"));
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(config_column(almdef_, "TAGNAME"), Names{"MOTOR[2]"});
    EXPECT_FALSE(fs::exists(app_ / "lgtgedit.tei"));
    // Nothing to do at all.
    ASSERT_EQ(tgedit_begin(&session_, "MOTOR", &edit_), 0);
    EXPECT_EQ(tgedit_run(edit_, &tag, 0), 0);
}


TEST_F(Tgedit, AProgramThatFailsTheCheckPhaseShowsItsMessagesAndChangesNothing) {
    reference_motor();
    steer("check message first warning\ncheck message second\nline\ncheck exit 1\n");
    EXPECT_EQ(change("MOTOR", renamed("MOTOR", "PUMP"), TAG_CHG_NAME), -1);
    ASSERT_EQ(texts(), (Names{"lgtgedit -- Message 1 of 2|first warning", "lgtgedit -- Message 2 of 2|second",
                              "Tag edit errors|The tag change is canceled; no table was changed."}));
    EXPECT_EQ(shown()[2].style, QVCFG_MBOX_OK);
    EXPECT_EQ(recorded("arg ").size(), 6u);  // no update phase
    EXPECT_EQ(config_column(almdef_, "TAGNAME"), Names{"MOTOR[2]"});
    EXPECT_EQ(config_column(logdef_, "TAGNAME"), Names{"MOTOR[1]"});
    EXPECT_EQ(column(xref_, "XREFNAME"), (Names{"MOTOR", "MOTOR"}));
    EXPECT_EQ(tag_of("MOTOR").name, std::string("MOTOR"));
    EXPECT_FALSE(fs::exists(app_ / "lgtgedit.tei"));
    EXPECT_TRUE(fs::exists(app_ / "xxtgedit.teo"));  // kept until the next transaction
}

TEST_F(Tgedit, WarningsOfTheCheckPhaseAskWhetherToGoOn) {
    reference_motor();
    steer("check message just a warning\n");
    const std::string question =
        "Tag edit warnings|The tag edit has warnings. OK goes on with the change, Cancel leaves every table as it is.";
    answer() = 1;  // Cancel at every box
    EXPECT_EQ(change("MOTOR", renamed("MOTOR", "PUMP"), TAG_CHG_NAME), -1);
    EXPECT_EQ(texts(), (Names{"lgtgedit -- Message 1 of 1|just a warning", question}));
    EXPECT_EQ(shown()[1].style, QVCFG_MBOX_OKCANCEL);
    EXPECT_EQ(recorded("arg ").size(), 6u);  // no update phase
    EXPECT_EQ(config_column(almdef_, "TAGNAME"), Names{"MOTOR[2]"});
    EXPECT_EQ(column(xref_, "XREFNAME"), (Names{"MOTOR", "MOTOR"}));

    shown().clear();
    answer() = 0;
    EXPECT_EQ(change("MOTOR", renamed("MOTOR", "PUMP"), TAG_CHG_NAME), 0);
    EXPECT_EQ(texts(), (Names{"lgtgedit -- Message 1 of 1|just a warning", question}));
    EXPECT_EQ(config_column(almdef_, "TAGNAME"), Names{"PUMP[2]"});
}

TEST_F(Tgedit, AFailedUpdatePhaseStillCompletesTheChangeAndSaysSo) {
    reference_motor();
    steer("update message could not rewrite\nupdate exit 1\n");
    EXPECT_EQ(change("MOTOR", renamed("MOTOR", "PUMP"), TAG_CHG_NAME), -1);
    const std::string commit =
        "The tag change could not be completed; some tables may hold the change and others not.";
    EXPECT_EQ(texts(), (Names{"lgtgedit -- Message 1 of 1|could not rewrite", "Tag edit errors|" + commit,
                              "Error|" + commit}));
    EXPECT_EQ(config_column(almdef_, "TAGNAME"), Names{"PUMP[2]"});
    EXPECT_EQ(column(xref_, "XREFNAME"), (Names{"PUMP", "PUMP"}));
    EXPECT_EQ(tag_of("PUMP").name, std::string("PUMP"));
    EXPECT_FALSE(fs::exists(app_ / "lgtgedit.tei"));
}

TEST_F(Tgedit, ProgramsThatCannotRunFailTheCheckPhase) {
    struct Case {
        const char* what;
        const char* program;  // the table's tagedit name
        const char* steering;
        bool reported_start;  // an "e_tgexec" message
    };
    const Case cases[] = {
        {"killed by a signal", "lgtgedit", "check signal\n", true},
        {"exit 1 without messages", "lgtgedit", "check exit 1\n", true},
        {"another exit code", "lgtgedit", "check exit 3\n", true},
        {"missing from bin", "nosuchprog", "", true},
        {"a path", "../lgtgedit", "", true},
        {"sixteen characters", "lgtgedit_sixteen", "", true},
    };
    reference_motor();
    char* const saved = logdef_->tagedit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown().clear();
        fs::remove(install_ / "bin/lgtgedit.calls");
        logdef_->tagedit = const_cast<char*>(c.program);
        steer(c.steering);
        EXPECT_EQ(change("MOTOR", renamed("MOTOR", "PUMP"), TAG_CHG_NAME), -1);
        ASSERT_EQ(shown().size(), 2u);
        EXPECT_EQ(shown()[0].caption, "The tag-edit program did not run -- Message 1 of 1");
        EXPECT_EQ(shown()[1].caption, "Tag edit errors");
        EXPECT_EQ(config_column(almdef_, "TAGNAME"), Names{"MOTOR[2]"});
    }
    logdef_->tagedit = saved;
    // The message carries the command line with the directories in quotes.
    shown().clear();
    steer("check exit 7\n");
    EXPECT_EQ(change("MOTOR", renamed("MOTOR", "PUMP"), TAG_CHG_NAME), -1);
    EXPECT_EQ(shown()[0].message, program_path() + " \"-p" + install_.path() + "\" \"-a" + app_.path() +
                                      "\" -ilgtgedit.tei -wlgtgedit.tew -oxxtgedit.teo");
}

TEST_F(Tgedit, TheProgramGetsTheLowerCasedNamesOfTheFilesItIsGiven) {
    reference_motor();
    char* const saved = logdef_->tagedit;
    logdef_->tagedit = const_cast<char*>("LgTgEdit");
    EXPECT_EQ(change("MOTOR", renamed("MOTOR", "PUMP"), TAG_CHG_NAME), 0);
    logdef_->tagedit = saved;
    const Names args = recorded("arg ");
    ASSERT_EQ(args.size(), 13u);
    EXPECT_EQ(args[0], program_path());
    EXPECT_EQ(args[3], "-ilgtgedit.tei");
    EXPECT_EQ(args[4], "-wlgtgedit.tew");
    EXPECT_EQ(recorded("item ").size(), 2u);  // the program found the file it was named
}

TEST_F(Tgedit, ACommandLineLongerThanTheProgramsTakeIsNeverCut) {
    reference_motor();
    const std::string long_install = install_.path() + "/" + std::string(500, 'd');
    session_.install_dir = long_install.c_str();
    EXPECT_EQ(change("MOTOR", renamed("MOTOR", "PUMP"), TAG_CHG_NAME), -1);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].caption, "The tag-edit program did not run -- Message 1 of 1");
    // The message file holds the whole line; a box shows its first characters.
    const std::string line = long_install + "/bin/lgtgedit \"-p" + long_install + "\" \"-a" + app_.path() +
                             "\" -ilgtgedit.tei -wlgtgedit.tew -oxxtgedit.teo";
    EXPECT_NE(app_.read("xxtgedit.teo").find(line + "\r\n"), std::string::npos);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(config_column(almdef_, "TAGNAME"), Names{"MOTOR[2]"});
}

TEST_F(Tgedit, ARowChangedBehindTheLibrarysBackFailsTheCheckPhase) {
    reference_motor();
    ASSERT_EQ(cdb_open(app_.path().c_str(), almdef_, 0), 0);
    ASSERT_EQ(cdb_lock_table(almdef_), 0);
    dbase::Data4* data = almdef_->dbfile->data;
    ASSERT_EQ(dbase::d4go(data, 1), 0);
    dbase::f4assign(dbase::d4field(data, "TAGNAME"), "MOTOR[3]");
    ASSERT_EQ(dbase::d4write(data, 1), 0);
    ASSERT_EQ(cdb_flush_unlock(almdef_), 0);
    cdb_close(almdef_);
    EXPECT_EQ(change("MOTOR", renamed("MOTOR", "PUMP"), TAG_CHG_NAME), -1);
    ASSERT_EQ(texts().size(), 2u);
    EXPECT_EQ(texts()[0], "Tag edit of the configuration tables -- Message 1 of 1|The cross reference MOTOR[2] of "
                          "table ALMDEF, row 1, does not match the row");
    EXPECT_EQ(texts()[1], "Tag edit errors|The tag change is canceled; no table was changed.");
    EXPECT_EQ(config_column(logdef_, "TAGNAME"), Names{"MOTOR[1]"});
}

TEST_F(Tgedit, TheChecksRunBeforeAnyPhase) {
    reference_motor();
    QVCFG_TAG narrower = tag_of("MOTOR");
    std::snprintf(narrower.dimen, sizeof narrower.dimen, "2");  // [2] is in use
    EXPECT_EQ(change("MOTOR", narrower, TAG_CHG_DIMEN), -1);
    EXPECT_EQ(texts(), Names{"Canceled|Dimension 0 must keep at least 3 elements"});
    EXPECT_TRUE(calls().empty());
    // The logging table's tag column takes every type, the alarm limit only numbers: a
    // digital type is refused only once a limit names the tag.
    shown().clear();
    QVCFG_TAG digital = tag_of("MOTOR");
    std::snprintf(digital.type, sizeof digital.type, "DIGITAL");
    EXPECT_EQ(change("MOTOR", digital, TAG_CHG_TYPE), 0);
    add_config_row(almdef_, {{"GROUP", "G2"}, {"TAGNAME", "VALVE"}, {"LIMIT", "MOTOR[0]"}}, "G2");
    std::snprintf(digital.type, sizeof digital.type, "ANALOG");
    EXPECT_EQ(change("MOTOR", digital, TAG_CHG_TYPE), 0);
    shown().clear();
    std::snprintf(digital.type, sizeof digital.type, "DIGITAL");
    EXPECT_EQ(change("MOTOR", digital, TAG_CHG_TYPE), -1);
    EXPECT_EQ(texts(), Names{"Canceled|Type DIGITAL is not accepted by every column that references the tag"});
}

TEST_F(Tgedit, ATransactionNeedsTheReadLockAndItsTablesDefinitions) {
    reference_motor();
    cmlock_end_read();
    EXPECT_EQ(tgedit_begin(&session_, "MOTOR", &edit_), -1);
    EXPECT_EQ(edit_, nullptr);
    EXPECT_EQ(texts(), Names{"Error|A tag edit needs the read lock of the application"});
    ASSERT_EQ(cmlock_begin_read(), 0);
    shown().clear();
    EXPECT_EQ(tgedit_begin(&session_, "NOSUCHTAG", &edit_), -1);
    EXPECT_EQ(shown().size(), 1u);
    // A cross reference to a table that no AC defines.
    shown().clear();
    add_row(xref_, {{"XREFNAME", "VALVE"}, {"XREFCTNAME", "GONE"}, {"XREFRECID", "1"}, {"XREFCOLUMN", "TAG"}});
    EXPECT_EQ(tgedit_begin(&session_, "VALVE", &edit_), -1);
    EXPECT_EQ(texts(), Names{"Error|The table GONE of a cross reference is not defined"});
}

TEST_F(Tgedit, ReferencesAreGroupedByProgramWithTheLibrarysTablesFirst) {
    reference_motor();
    add_config_row(almdef_, {{"GROUP", "G2"}, {"TAGNAME", "MOTOR[3]"}, {"LIMIT", "0"}}, "G2");
    ASSERT_EQ(tgedit_begin(&session_, "MOTOR", &edit_), 0);
    ASSERT_EQ(edit_->tasks.size(), 2u);
    EXPECT_EQ(edit_->tasks[0].program, "");
    ASSERT_EQ(edit_->tasks[0].tables.size(), 1u);
    EXPECT_EQ(edit_->tasks[0].tables[0].table, almdef_);
    EXPECT_EQ(edit_->tasks[0].tables[0].items.size(), 2u);
    EXPECT_EQ(edit_->tasks[1].program, "lgtgedit");
    EXPECT_EQ(edit_->tasks[1].tables[0].table, logdef_);
    EXPECT_EQ(edit_->dim_count, 1);
    EXPECT_EQ(edit_->used_extents[0], 4);  // [3] in use
    EXPECT_EQ(edit_->type_candidates, (Names{"ANALOG", "DIGITAL", "FLOAT"}));
    // Every reference's row lies in the root domain: a tag there can move nowhere below it.
    ASSERT_EQ(edit_->domain_candidates.size(), 1u);
    EXPECT_EQ(edit_->domain_candidates[0].first, "SHARED");
}

}  // namespace
