// Inserting, updating and deleting rows through the API on copies of the sample: sequence
// numbers, validation refusals, cross references, and the rows of related tables.
#include <algorithm>
#include <filesystem>

#include "dbase/dbase.h"
#include "failing_writes.h"
#include "model/acdef.h"
#include "model/reserved.h"
#include "msg_catalogue.h"
#include "plant_fixture.h"
#include "tags/tagdb.h"

namespace {

using Names = std::vector<std::string>;

class RowEdit : public AlarmTest {
protected:
    void SetUp() override {
        AlarmTest::SetUp();
        xref_ = reserved_acdef(ReservedAc::xref)->first_cdb;
    }

    // An alarm of the group TANKS on tag, with a number as its limit.
    int32_t insert_alarm(const char* tag) {
        return insert(alarms_, {{"DOMAIN", "SHARED"}, {"GROUP", "TANKS"}, {"TAGNAME", tag}, {"ALMTYPE", "HI"},
                                {"LIMIT", "50"}, {"DEADBAND", "1"}, {"MESSAGE", "test"}});
    }
    // Stands the alarms on the alarm of tag in the group TANKS (the selection stays begun); the
    // group's row stands in the buffers of the groups, from which the alarms take their criteria.
    void go_to_alarm(const char* tag) {
        set_all(groups_, {{"DOMAIN", "SHARED"}, {"GROUP", "TANKS"}});
        set_all(alarms_, {{"TAGNAME", tag}});
        ASSERT_EQ(qvCfgCDB_select_begin(alarms_), 0);
        ASSERT_EQ(qvCfgCDB_select_first(alarms_), 0);
        ASSERT_EQ(column(alarms_, "TAGNAME"), tag);
    }
    Names tanks(const char* column_name = "TAGNAME") {
        set_all(groups_, {{"DOMAIN", "SHARED"}, {"GROUP", "TANKS"}});
        set_all(alarms_, {{"TAGNAME", ""}});
        return rows(alarms_, column_name);
    }

    // The live cross references that alarms of the group TANKS make, one
    // "<name>|<subscripts>|<record>|<column>" each, in the cross-reference table's order.
    Names tank_xrefs() {
        Names out;
        dbase::Data4* data = xref_->dbfile->data;
        EXPECT_EQ(cdb_lock_table(xref_), 0);
        auto text = [data](const char* name) {
            std::string value = dbase::f4str(dbase::d4field(data, name));
            return value.erase(value.find_last_not_of(' ') + 1);
        };
        for (int rc = dbase::d4top(data); rc == 0 && !dbase::d4eof(data); rc = dbase::d4skip(data, 1)) {
            if (dbase::d4deleted(data) || text("XREFCTNAME") != "ALMDEF" || text("XREFTBLNAM") != "TANKS") continue;
            out.push_back(text("XREFNAME") + "|" + text("XREFDIMEN") + "|" + text("XREFRECID") + "|" +
                          text("XREFCOLUMN"));
        }
        EXPECT_EQ(cdb_unlock_table(xref_), 0);
        std::sort(out.begin(), out.end());
        return out;
    }

    QVCFG_CDB* xref_ = nullptr;
};

TEST_F(RowEdit, ASequenceValueOfZeroNumbersTheRowAfterTheLastOfItsKey) {
    QVCFG_CDB* logs = table(open_ac("logging.ac"), "LOGDEF");
    // USER's only row goes first, so that its key has none.
    set_all(logs, {{"DOMAIN", "USER"}});
    ASSERT_EQ(qvCfgCDB_select_begin(logs), 0);
    ASSERT_EQ(qvCfgCDB_select_first(logs), 0);
    ASSERT_EQ(qvCfgCDB_select_end(logs), 0);
    ASSERT_EQ(qvCfgCDB_select_delete(logs), 0);
    struct Case {
        const char* domain;
        int32_t given, expected;
    };
    for (const Case& c : {Case{"SHARED", 0, 30000}, Case{"USER", 0, 10000}, Case{"SHARED", 5, 5}}) {
        for (QVCFG_FLD* fld = logs->first_field; fld != nullptr; fld = fld->next)
            if (fld->value != nullptr) fld->value[0] = '\0';
        set_all(logs, {{"DOMAIN", c.domain}, {"TAGNAME", "FLOW"}, {"MODE", "PERIODIC"}, {"RATE", "60"},
                       {"LOGFILE", "DATALOG"}});
        logs->seq_field->value = c.given;
        ASSERT_EQ(qvCfgCDB_row_insert(logs, err_), 0) << qvCfgValErr_get_valmsg(err_);
        EXPECT_EQ(logs->seq_field->value, c.expected) << c.domain << " " << c.given;
    }
    set_all(logs, {{"DOMAIN", "SHARED"}});
    EXPECT_EQ(rows(logs, "SEQNUM"), (Names{"00005", "10000", "20000", "30000"}));
    set_all(logs, {{"DOMAIN", "USER"}});
    EXPECT_EQ(rows(logs, "SEQNUM"), (Names{"10000"}));
}

TEST_F(RowEdit, AnInsertIsRefusedBeforeAnythingIsWritten) {
    const Names before = tanks();
    // A key-only select field left empty.
    set_all(alarms_, {{"DOMAIN", "SHARED"}, {"GROUP", "TANKS"}, {"ALMTYPE", "HI"}, {"LIMIT", "5"}});
    std::snprintf(cdb_find_field(alarms_, "TAGNAME")->value, 33, "MOTOR[3]");
    cdb_find_selfld(alarms_, "TAGNAME")->value[0] = '\0';
    EXPECT_EQ(qvCfgCDB_row_insert(alarms_, err_), QVCFG_E_VALERR);
    EXPECT_STREQ(qvCfgValErr_get_fldname(err_), "TAGNAME");
    EXPECT_STREQ(qvCfgValErr_get_valmsg(err_), msg_text("VINVSEL"));
    // A domain that the domain table does not hold.
    EXPECT_EQ(insert(alarms_, {{"DOMAIN", "NOWHERE"}, {"GROUP", "TANKS"}, {"TAGNAME", "MOTOR[3]"}}), QVCFG_E_VALERR);
    EXPECT_STREQ(qvCfgValErr_get_fldname(err_), "DOMAIN");
    EXPECT_STREQ(qvCfgValErr_get_valmsg(err_), msg_text("VINVDOM"));
    // A reserved table.
    EXPECT_EQ(qvCfgCDB_row_insert(reserved_acdef(ReservedAc::object)->first_cdb, err_), QVCFG_E_RSVDTBL);
    EXPECT_EQ(qvCfgCDB_select_delete(reserved_acdef(ReservedAc::domain)->first_cdb), QVCFG_E_RSVDTBL);
    EXPECT_EQ(tanks(), before);
}

TEST_F(RowEdit, CrossReferencesFollowTheRowThroughInsertUpdateAndDelete) {
    ASSERT_EQ(insert_alarm("MOTOR[2]"), 0) << qvCfgValErr_get_valmsg(err_);
    // The new row is record 5, named in plain decimal, as removing the reference names it.
    EXPECT_EQ(tank_xrefs(), (Names{"MOTOR|[2]|5|TAGNAME", "SETPOINT||3|LIMIT", "TANK.LEVEL|[0]|3|TAGNAME",
                                   "TANK.TEMP|[1]|4|TAGNAME"}));
    go_to_alarm("MOTOR[2]");
    set(alarms_, "LIMIT", "SETPOINT");
    std::snprintf(cdb_find_field(alarms_, "TAGNAME")->value, 33, "MOTOR[3]");
    ASSERT_EQ(qvCfgCDB_select_update(alarms_, err_), 0) << qvCfgValErr_get_valmsg(err_);
    ASSERT_EQ(qvCfgCDB_select_end(alarms_), 0);
    EXPECT_EQ(tanks(), (Names{"MOTOR[3]", "TANK[0].LEVEL", "TANK[1].TEMP"}));
    EXPECT_EQ(tank_xrefs(), (Names{"MOTOR|[3]|5|TAGNAME", "SETPOINT||3|LIMIT", "SETPOINT||5|LIMIT",
                                   "TANK.LEVEL|[0]|3|TAGNAME", "TANK.TEMP|[1]|4|TAGNAME"}));
    go_to_alarm("MOTOR[3]");
    ASSERT_EQ(qvCfgCDB_select_end(alarms_), 0);
    ASSERT_EQ(qvCfgCDB_select_delete(alarms_), 0);
    EXPECT_EQ(tank_xrefs(), (Names{"SETPOINT||3|LIMIT", "TANK.LEVEL|[0]|3|TAGNAME", "TANK.TEMP|[1]|4|TAGNAME"}));
    EXPECT_TRUE(shown().empty()) << texts().front();
}

TEST_F(RowEdit, AChangedSelectValueIsRefusedAndNothingWritten) {
    go_to_alarm("TANK[0].LEVEL");
    set(alarms_, "GROUP", "PUMPS");
    set(alarms_, "MESSAGE", "changed");
    EXPECT_EQ(qvCfgCDB_select_update(alarms_, err_), QVCFG_E_INVUPD);
    ASSERT_EQ(qvCfgCDB_select_end(alarms_), 0);
    EXPECT_EQ(tanks(), (Names{"TANK[0].LEVEL", "TANK[1].TEMP"}));
    EXPECT_EQ(tanks("MESSAGE"), (Names{"Tank 0 full", "Tank 1 cold"}));
}

TEST_F(RowEdit, ARewriteTheFileRefusesKeepsTheOldRowsReferences) {
    go_to_alarm("TANK[1].TEMP");
    const std::string other = [&] {
        EXPECT_EQ(qvCfgCDB_select_previous(alarms_), 0);
        return column(alarms_, "ROWID");
    }();
    ASSERT_EQ(qvCfgCDB_select_next(alarms_), 0);
    // Another row's identifier: the unique row-id index refuses the record.
    set(alarms_, "ROWID", other.c_str());
    set(alarms_, "LIMIT", "SETPOINT");
    EXPECT_EQ(qvCfgCDB_select_update(alarms_, err_), QVCFG_E_DBERROR);
    ASSERT_EQ(qvCfgCDB_select_end(alarms_), 0);
    EXPECT_EQ(tank_xrefs(), (Names{"SETPOINT||3|LIMIT", "TANK.LEVEL|[0]|3|TAGNAME", "TANK.TEMP|[1]|4|TAGNAME"}));
    EXPECT_EQ(tanks("LIMIT"), (Names{"SETPOINT", "5"}));
}

TEST_F(RowEdit, AnInsertWhoseCrossReferenceCannotBeWrittenLeavesNoRow) {
    // Enough references that the cross-reference files outgrow every file of the alarms.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(xref_add(xref_, "FLOW", "TAGNAME", "FILLER", "", std::to_string(i + 1).c_str(), "", "X", "SHARED"), 0);
    namespace fs = std::filesystem;
    const fs::path app = this->app();
    const rlim_t limit = std::max({fs::file_size(app / "almdef.cdb"), fs::file_size(app / "almdef.mdx"),
                                   fs::file_size(app / "qvcmlock.cdb")}) + 4096;
    ASSERT_GT(fs::file_size(app / "xref.cdb"), limit + 4096);
    const Names before = tanks();
    EXPECT_TRUE(in_child_with_failing_writes(
        [&](const WritesSwitch& writes) {
            writes(false);
            const int32_t rc = insert_alarm("MOTOR[2]");
            writes(true);
            return rc == QVCFG_E_DBERROR && tanks() == before && tank_xrefs().size() == 3;
        },
        limit));
}

class RelatedRows : public PlantTest {};

TEST_F(RelatedRows, ChangingAColumnThatChildrenSelectOnRewritesThemAtEveryDepth) {
    fill_plants();
    go_to_plant("P1");
    set(plant_, "CODE", "Z");
    ASSERT_EQ(qvCfgCDB_select_update(plant_, err_), 0) << qvCfgValErr_get_valmsg(err_);
    ASSERT_EQ(qvCfgCDB_select_end(plant_), 0);
    EXPECT_EQ(codes(plant_), (Names{"Z", "B"}));
    EXPECT_EQ(codes(unit_), (Names{"B", "B", "Z", "Z"}));
    EXPECT_EQ(codes(part_), (Names{"B", "B", "Z", "Z"}));
    EXPECT_EQ(codes(note_), (Names{"B", "Z"}));
    // While one of those tables is in a selection the change is refused.
    go_to_plant("P2");
    set(plant_, "CODE", "Y");
    ASSERT_EQ(qvCfgCDB_select_begin(part_), 0);
    EXPECT_EQ(qvCfgCDB_select_update(plant_, err_), QVCFG_E_SELBEGUN);
    ASSERT_EQ(qvCfgCDB_select_end(part_), 0);
    ASSERT_EQ(qvCfgCDB_select_end(plant_), 0);
    EXPECT_EQ(codes(plant_), (Names{"Z", "B"}));
}

TEST_F(RelatedRows, DeletingAParentDeletesItsRowsInEveryChildTableFirst) {
    fill_plants();
    go_to_plant("P1");
    ASSERT_EQ(qvCfgCDB_select_delete(plant_), 0);
    ASSERT_EQ(qvCfgCDB_select_current(plant_), 0);
    EXPECT_EQ(column(plant_, "NAME"), "P2");  // the next parent row
    ASSERT_EQ(qvCfgCDB_select_end(plant_), 0);
    EXPECT_EQ(codes(plant_), (Names{"B"}));
    EXPECT_EQ(codes(unit_), (Names{"B", "B"}));
    EXPECT_EQ(codes(part_), (Names{"B", "B"}));
    EXPECT_EQ(codes(note_), (Names{"B"}));
}

TEST_F(RelatedRows, AChildRowThatCannotBeDeletedKeepsTheParent) {
    fill_plants();
    // The notes' criteria name a column that the plants lack: their selection fails with -14.
    note_->first_select->rel_column = "NOSUCH";
    go_to_plant("P1");
    ASSERT_EQ(qvCfgCDB_select_end(plant_), 0);
    EXPECT_EQ(qvCfgCDB_select_delete(plant_), QVCFG_E_DBERROR);
    note_->first_select->rel_column = "CODE";
    EXPECT_EQ(codes(plant_), (Names{"A", "B"}));
    EXPECT_EQ(codes(note_), (Names{"A", "B"}));
    // The units went before the notes failed, as a delete that stops part way leaves them.
    EXPECT_EQ(codes(unit_), (Names{"B", "B"}));
}

TEST_F(RelatedRows, AFailedLockWithRelatedTablesReleasesEveryLevelItTook) {
    cdb_close(note_);
    EXPECT_EQ(qvCfgCDB_lock(plant_, 1), QVCFG_E_DBLOCK);
    for (QVCFG_CDB* cdb : {plant_, unit_, part_}) EXPECT_EQ(cdb->dbfile->lock_depth, 0) << cdb->name;
    EXPECT_EQ(qvCfgCDB_lock(plant_, 0), 0);
    EXPECT_EQ(plant_->dbfile->lock_depth, 1);
    EXPECT_EQ(qvCfgCDB_unlock(plant_, 0), 0);
    EXPECT_EQ(plant_->dbfile->lock_depth, 0);
}

}  // namespace
