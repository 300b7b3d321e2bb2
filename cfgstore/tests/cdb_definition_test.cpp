// What the row API tells of a table's definition, on the sample's tables.
#include "row_fixture.h"

namespace {

// Keeps one table from each of two more ACs beside the alarm tables of the base fixture, so that a
// table with a feature can be set against one without it: logs_ has a sequence field and groups_
// has none, scale_ has a dialog and a control field and groups_ has neither.
class TableDefinition : public AlarmTest {
protected:
    void SetUp() override {
        AlarmTest::SetUp();
        scale_ = table(open_ac("scaling.ac"), "SCALE");
        logs_ = table(open_ac("logging.ac"), "LOGDEF");
    }
    QVCFG_CDB* scale_ = nullptr;
    QVCFG_CDB* logs_ = nullptr;
};

TEST_F(TableDefinition, NamesFieldsAndKeys) {
    EXPECT_STREQ(qvCfgCDB_get_name(alarms_), "ALMDEF");
    EXPECT_STREQ(qvCfgCDB_get_title(alarms_), "Alarm Definitions");
    QVCFG_DOMFLD* domain = nullptr;
    EXPECT_EQ(qvCfgCDB_get_domfld(logs_, &domain), 0);
    // The getter hands out the definition's own object, so the pointers themselves are equal, not
    // just the names.
    EXPECT_EQ(domain, logs_->domain_field);
    QVCFG_SEQFLD* seq = nullptr;
    EXPECT_EQ(qvCfgCDB_get_seqfld(logs_, &seq), 0);
    EXPECT_STREQ(seq->name, "SEQNUM");
    // seq still points at SEQNUM from the call above, so the null below shows that a failed lookup
    // clears the caller's pointer.
    EXPECT_EQ(qvCfgCDB_get_seqfld(groups_, &seq), QVCFG_E_NOTFOUND);
    EXPECT_EQ(seq, nullptr);
    QVCFG_FLD* rowid = nullptr;
    EXPECT_EQ(qvCfgCDB_get_RowIDfld(groups_, &rowid), 0);
    EXPECT_STREQ(rowid->name, "ROWID");

    // The declared select field GROUP and, once open, the key-only TAGNAME of the index.
    EXPECT_EQ(qvCfgCDB_num_selfld(alarms_), 2);
    // A non-null pointer that is no select field: the name check after the call holds only if the
    // call stored a new pointer.
    QVCFG_SELFLD* sel = reinterpret_cast<QVCFG_SELFLD*>(alarms_);
    EXPECT_EQ(qvCfgCDB_nth_selfld(alarms_, 1, &sel), 0);
    EXPECT_STREQ(sel->name, "TAGNAME");
    // Indexes count from 0, so with two select fields 2 is the first index past the end.
    EXPECT_EQ(qvCfgCDB_nth_selfld(alarms_, 2, &sel), QVCFG_E_NOTFOUND);
    EXPECT_EQ(sel, nullptr);
    EXPECT_EQ(qvCfgCDB_find_selfld(alarms_, "GROUP", &sel), 0);
    EXPECT_EQ(qvCfgCDB_find_selfld(alarms_, "group", &sel), QVCFG_E_NOTFOUND);

    // Columns: the row-id column is found by name but neither counted nor walked.
    EXPECT_EQ(qvCfgCDB_num_fld(groups_), 5);
    QVCFG_FLD* fld = nullptr;
    EXPECT_EQ(qvCfgCDB_nth_fld(groups_, 4, &fld), 0);
    EXPECT_STREQ(fld->name, "PRIORITY");
    EXPECT_EQ(qvCfgCDB_nth_fld(groups_, 5, &fld), QVCFG_E_NOTFOUND);
    EXPECT_EQ(fld, nullptr);
    EXPECT_EQ(qvCfgCDB_find_fld(groups_, "ROWID", &fld), 0);
    EXPECT_EQ(qvCfgCDB_find_fld(groups_, "Descr", &fld), QVCFG_E_NOTFOUND);
}

TEST_F(TableDefinition, RelatedTablesDialogsAndControlFields) {
    EXPECT_EQ(qvCfgCDB_num_relatecdb(groups_), 1);
    QVCFG_CDB* child = nullptr;
    EXPECT_EQ(qvCfgCDB_nth_relatecdb(groups_, 0, &child), 0);
    EXPECT_EQ(child, alarms_);
    EXPECT_EQ(qvCfgCDB_nth_relatecdb(groups_, 1, &child), QVCFG_E_NOTFOUND);
    // The relation runs one way: the groups table lists the alarms table, which lists nothing
    // back.
    EXPECT_EQ(qvCfgCDB_num_relatecdb(alarms_), 0);

    EXPECT_STREQ(qvCfgCDB_get_dialog_name(scale_), "IDD_SCALE");
    EXPECT_EQ(qvCfgCDB_get_dialog_id(scale_), 2400);
    EXPECT_EQ(qvCfgCDB_get_dialog_name(groups_), nullptr);
    // A table without a dialog gives the same code as a null table, and it comes back in place of
    // an id.
    EXPECT_EQ(qvCfgCDB_get_dialog_id(groups_), QVCFG_E_INVARG);

    EXPECT_EQ(qvCfgCDB_num_ctrlfld(scale_), 1);
    QVCFG_CTRLFLD* ctrl = nullptr;
    ASSERT_EQ(qvCfgCDB_nth_ctrlfld(scale_, 0, &ctrl), 0);
    EXPECT_STREQ(qvCfgCtrl_get_name(ctrl), "DEADBAND");
    EXPECT_EQ(qvCfgCDB_nth_ctrlfld(scale_, 1, &ctrl), QVCFG_E_NOTFOUND);
    EXPECT_EQ(ctrl, nullptr);
    EXPECT_EQ(qvCfgCDB_num_ctrlfld(groups_), 0);
}

TEST_F(TableDefinition, ANullArgumentIsRefused) {
    QVCFG_FLD* fld = nullptr;
    EXPECT_EQ(qvCfgCDB_get_name(nullptr), nullptr);
    EXPECT_EQ(qvCfgCDB_get_title(nullptr), nullptr);
    EXPECT_EQ(qvCfgCDB_get_dialog_name(nullptr), nullptr);
    EXPECT_EQ(qvCfgCtrl_get_name(nullptr), nullptr);
    EXPECT_EQ(qvCfgCDB_get_RowIDfld(groups_, nullptr), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgCDB_find_fld(groups_, nullptr, &fld), QVCFG_E_INVARG);
    // The counting functions return the error code in place of a count, so a caller has to tell
    // the two apart. All the calls run before the first check, and a failure does not say which
    // call caused it.
    for (int32_t rc : {qvCfgCDB_num_selfld(nullptr), qvCfgCDB_num_fld(nullptr), qvCfgCDB_num_relatecdb(nullptr),
                       qvCfgCDB_num_ctrlfld(nullptr), qvCfgCDB_get_dialog_id(nullptr),
                       qvCfgCDB_nth_fld(nullptr, 0, &fld)})
        EXPECT_EQ(rc, QVCFG_E_INVARG);
}

}  // namespace
