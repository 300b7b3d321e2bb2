// Selections over the sample's tables: the state machine and its refusals, moves with and
// without a filter, counting, truncation, record numbers and row identifiers.
#include <functional>

#include "plant_fixture.h"

namespace {

using Names = std::vector<std::string>;

class Selection : public AlarmTest {
protected:
    // The alarms of the group PUMPS, from its first row on: the group's row stands in the
    // buffers of the groups, from which the alarms take their criteria.
    void select_pumps() {
        // Only the group's buffers name PUMPS. The empty TAGNAME then keeps the selection from
        // narrowing to one tag, so all alarms of the group are in it.
        set_all(groups_, {{"DOMAIN", "SHARED"}, {"GROUP", "PUMPS"}});
        set_all(alarms_, {{"TAGNAME", ""}});
    }
};

TEST_F(Selection, CallsAreRefusedByTheStateOfTheSelection) {
    QVCFG_EXPR* expr = nullptr;
    int32_t number = 0;
    struct Case {
        const char* call;
        std::function<int32_t(QVCFG_CDB*)> run;
        bool begun;  // the state the call is made in: a selection begun without a first row, or none
        int32_t expected;
    };
    // The table lists update and current twice because the refusal depends on the state: NOSELBGN
    // without a selection, NOSEL1ST when one is begun but no row has been read. The moves next,
    // previous and skip also need that first row, while beginning again, inserting and changing
    // the filter are refused as long as a selection is open.
    const Case cases[] = {
        {"begin", qvCfgCDB_select_begin, true, QVCFG_E_SELBEGUN},
        {"insert", [&](QVCFG_CDB* t) { return qvCfgCDB_row_insert(t, err_); }, true, QVCFG_E_SELBEGUN},
        {"set_filter", [](QVCFG_CDB* t) { return qvCfgCDB_set_filter(t, ".T."); }, true, QVCFG_E_SELBEGUN},
        {"reset_filter", qvCfgCDB_reset_filter, true, QVCFG_E_SELBEGUN},
        {"create_expr", [&](QVCFG_CDB* t) { return qvCfgCDB_create_expr(t, ".T.", &expr); }, true, QVCFG_E_SELBEGUN},
        {"end", qvCfgCDB_select_end, false, QVCFG_E_NOSELBGN},
        {"first", qvCfgCDB_select_first, false, QVCFG_E_NOSELBGN},
        {"last", qvCfgCDB_select_last, false, QVCFG_E_NOSELBGN},
        {"last_ex", [](QVCFG_CDB* t) { return qvCfgCDB_select_last_ex(t, 8); }, false, QVCFG_E_NOSELBGN},
        {"rowno", [](QVCFG_CDB* t) { return qvCfgCDB_select_rowno(t, 1); }, false, QVCFG_E_NOSELBGN},
        {"rowid", [](QVCFG_CDB* t) { return qvCfgCDB_select_rowid(t, "{X}"); }, false, QVCFG_E_NOSELBGN},
        {"current", qvCfgCDB_select_current, false, QVCFG_E_NOSELBGN},
        {"count", [&](QVCFG_CDB* t) { return qvCfgCDB_count(t, &number); }, false, QVCFG_E_NOSELBGN},
        {"record number", [&](QVCFG_CDB* t) { return qvCfgCDB_rowno(t, &number); }, false, QVCFG_E_NOSELBGN},
        {"update", [&](QVCFG_CDB* t) { return qvCfgCDB_select_update(t, err_); }, false, QVCFG_E_NOSELBGN},
        {"next", qvCfgCDB_select_next, true, QVCFG_E_NOSEL1ST},
        {"previous", qvCfgCDB_select_previous, true, QVCFG_E_NOSEL1ST},
        {"skip", [](QVCFG_CDB* t) { return qvCfgCDB_select_skip(t, 1); }, true, QVCFG_E_NOSEL1ST},
        {"current", qvCfgCDB_select_current, true, QVCFG_E_NOSEL1ST},
        {"update", [&](QVCFG_CDB* t) { return qvCfgCDB_select_update(t, err_); }, true, QVCFG_E_NOSEL1ST},
    };
    for (const Case& c : cases) {
        if (c.begun) {
            ASSERT_EQ(qvCfgCDB_select_begin(groups_), 0);
        }
        EXPECT_EQ(c.run(groups_), c.expected) << c.call << (c.begun ? " during a selection" : " without one");
        if (c.begun) {
            // Succeeds only if the refused call left the selection begun, and it gives the next
            // case a fresh start.
            EXPECT_EQ(qvCfgCDB_select_end(groups_), 0);
        }
    }
    // The refused create_expr must not have stored anything.
    EXPECT_EQ(expr, nullptr);
    // A table whose files are not open, and a null table.
    QVCFG_AC* logging = open_ac("logging.ac");
    QVCFG_CDB* closed = table(logging, "LOGDEF");
    // Only the files are closed; the definition stays loaded, so the pointer is valid and the
    // refusal is about the closed files. The null table gets a different error.
    cdb_close(closed);
    EXPECT_EQ(qvCfgCDB_select_begin(closed), QVCFG_E_CDBCLOSED);
    EXPECT_EQ(qvCfgCDB_select_begin(nullptr), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgCDB_select_first(nullptr), QVCFG_E_INVARG);
}

TEST_F(Selection, WalksTheRowsOfItsKeyInBothDirections) {
    select_pumps();
    EXPECT_EQ(rows(alarms_, "TAGNAME"), (Names{"MOTOR[1]", "MOTOR[2]"}));
    // rows() ended its own selection, so another is begun here to walk backwards.
    ASSERT_EQ(qvCfgCDB_select_begin(alarms_), 0);
    ASSERT_EQ(qvCfgCDB_select_last(alarms_), 0);
    EXPECT_EQ(column(alarms_, "TAGNAME"), "MOTOR[2]");
    EXPECT_EQ(qvCfgCDB_select_previous(alarms_), 0);
    EXPECT_EQ(column(alarms_, "TAGNAME"), "MOTOR[1]");
    // A step before the first row reports the end of the selection, just as a step past the last
    // one does.
    EXPECT_EQ(qvCfgCDB_select_previous(alarms_), QVCFG_E_ENDOFSEL);
    ASSERT_EQ(qvCfgCDB_select_end(alarms_), 0);
    // A filter passes over the rows on which it is false.
    ASSERT_EQ(qvCfgCDB_set_filter(alarms_, "MESSAGE = \"Motor 2\""), 0);
    select_pumps();
    EXPECT_EQ(rows(alarms_, "TAGNAME"), (Names{"MOTOR[2]"}));
    ASSERT_EQ(qvCfgCDB_select_begin(alarms_), 0);
    ASSERT_EQ(qvCfgCDB_select_first(alarms_), 0);
    ASSERT_EQ(qvCfgCDB_select_last_ex(alarms_, 4), 0);
    // Reads the row again after select_last_ex, so that the check below sees the row on which that
    // call left the selection.
    ASSERT_EQ(qvCfgCDB_select_current(alarms_), 0);
    EXPECT_EQ(column(alarms_, "TAGNAME"), "MOTOR[2]");
    ASSERT_EQ(qvCfgCDB_select_end(alarms_), 0);
}

TEST_F(Selection, ASkipPastTheEndLeavesTheSelectionOnlyWithoutAFilter) {
    // The case without a filter has to come first, because the filter set in the second round
    // stays on the table.
    for (const bool filtered : {false, true}) {
        if (filtered) {
            // True for both rows of the group, so the two rounds select the same rows and differ
            // only in having a filter.
            ASSERT_EQ(qvCfgCDB_set_filter(alarms_, "GROUP = \"PUMPS\""), 0);
        }
        select_pumps();
        ASSERT_EQ(qvCfgCDB_select_begin(alarms_), 0);
        ASSERT_EQ(qvCfgCDB_select_first(alarms_), 0);
        // The group has two alarms, so three steps from the first go beyond the last. The result
        // is the same in both rounds; what differs is the position afterwards. With a filter the
        // selection stands on MOTOR[2], the last row that matched, and without one it has no
        // current row.
        EXPECT_EQ(qvCfgCDB_select_skip(alarms_, 3), QVCFG_E_ENDOFSEL) << filtered;
        if (filtered) {
            EXPECT_EQ(qvCfgCDB_select_current(alarms_), 0);
            EXPECT_EQ(column(alarms_, "TAGNAME"), "MOTOR[2]");
        } else {
            EXPECT_EQ(qvCfgCDB_select_current(alarms_), QVCFG_E_ENDOFSEL);
        }
        ASSERT_EQ(qvCfgCDB_select_end(alarms_), 0);
    }
}

TEST_F(Selection, TruncatingAtTheDomainFieldSelectsEveryRow) {
    set_all(groups_, {{"DOMAIN", "USER"}, {"GROUP", "LOCAL"}});
    EXPECT_EQ(rows(groups_, "GROUP"), (Names{"LOCAL"}));
    ASSERT_EQ(qvCfgCDB_select_truncate(groups_, "DOMAIN"), 0);
    // The table's index sorts by domain first, so the two groups of SHARED come before LOCAL of
    // USER.
    EXPECT_EQ(rows(groups_, "GROUP"), (Names{"PUMPS", "TANKS", "LOCAL"}));
    // At a select field the rows share the fields before it; a name not known clears only.
    set_all(groups_, {{"DOMAIN", "SHARED"}});
    // Cuts the criteria at GROUP, so only the domain is left to match and LOCAL drops out.
    ASSERT_EQ(qvCfgCDB_select_truncate(groups_, "GROUP"), 0);
    EXPECT_EQ(rows(groups_, "GROUP"), (Names{"PUMPS", "TANKS"}));
    EXPECT_EQ(qvCfgCDB_select_truncate(groups_, "NOSUCH"), QVCFG_E_NOTFOUND);
    // Names are compared with case here, so the lower-case form is unknown too.
    EXPECT_EQ(qvCfgCDB_select_truncate(groups_, "domain"), QVCFG_E_NOTFOUND);
}

TEST_F(Selection, RecordNumbersAndRowIdentifiersFindRowsOutsideTheSelection) {
    select_pumps();
    ASSERT_EQ(qvCfgCDB_select_begin(alarms_), 0);
    // Record 3 is an alarm of the group TANKS although the selection is on PUMPS: a record number
    // is looked up in the file and not among the selected rows.
    ASSERT_EQ(qvCfgCDB_select_rowno(alarms_, 3), 0);
    EXPECT_EQ(column(alarms_, "TAGNAME"), "TANK[0].LEVEL");
    int32_t number = 0;
    EXPECT_EQ(qvCfgCDB_rowno(alarms_, &number), 0);
    EXPECT_EQ(number, 3);
    const std::string rowid = column(alarms_, "ROWID");
    // Moves away first, so that finding the tank again must be the work of the row identifier.
    ASSERT_EQ(qvCfgCDB_select_rowno(alarms_, 1), 0);
    ASSERT_EQ(qvCfgCDB_select_rowid(alarms_, rowid.c_str()), 0);
    EXPECT_EQ(column(alarms_, "TAGNAME"), "TANK[0].LEVEL");
    EXPECT_EQ(qvCfgCDB_select_rowid(alarms_, "{00000000-0000-0000-0000-000000000001}"), QVCFG_E_NOTFOUND);
    EXPECT_EQ(qvCfgCDB_select_rowno(alarms_, 99), QVCFG_E_NOTFOUND);
    EXPECT_EQ(qvCfgCDB_select_rowno(alarms_, -1), QVCFG_E_NOTFOUND);
    // A deleted record is no row.
    ASSERT_EQ(qvCfgCDB_select_rowno(alarms_, 1), 0);
    ASSERT_EQ(qvCfgCDB_select_end(alarms_), 0);
    ASSERT_EQ(qvCfgCDB_select_delete(alarms_), 0);
    ASSERT_EQ(qvCfgCDB_select_begin(alarms_), 0);
    // The deleted record still takes up its place in the file, so the number exists and the error
    // is DBERROR, unlike the NOTFOUND for 99 or -1.
    EXPECT_EQ(qvCfgCDB_select_rowno(alarms_, 1), QVCFG_E_DBERROR);
    ASSERT_EQ(qvCfgCDB_select_end(alarms_), 0);
}

TEST_F(Selection, TheSequenceFieldHoldsTheValueOfTheLastRowRead) {
    QVCFG_CDB* logs = table(open_ac("logging.ac"), "LOGDEF");
    set_all(logs, {{"DOMAIN", "SHARED"}});
    EXPECT_EQ(rows(logs, "TAGNAME"), (Names{"FLOW", "TANK[1].LEVEL"}));
    // The walk ends with a call that finds no further row, and that call leaves the field alone:
    // it still holds the 20000 of the second row.
    EXPECT_EQ(logs->seq_field->value, 20000);
}

class Counting : public PlantTest {};

TEST_F(Counting, CountsEveryRowWithOrWithoutAFilterAndKeepsAFilterThatDidNotCompile) {
    // Makes units 1001 to 1300, all four digits long, so that comparing them as text gives the
    // same order as comparing them as numbers.
    for (int i = 1; i <= 300; ++i) {
        const std::string no = std::to_string(1000 + i);
        ASSERT_EQ(insert(unit_, {{"DOMAIN", "SHARED"}, {"CODE", "C"}, {"UNITNO", no.c_str()}}), 0);
    }
    // A neighbour under the next code, which a count that ran past its key would include.
    ASSERT_EQ(insert(unit_, {{"DOMAIN", "SHARED"}, {"CODE", "D"}, {"UNITNO", "1"}}), 0);
    auto count = [&]() {
        // The units take their code from the plants' buffers, so the code is set there. The empty
        // UNITNO lets every unit of that code in.
        set_all(plant_, {{"DOMAIN", "SHARED"}, {"CODE", "C"}});
        set_all(unit_, {{"UNITNO", ""}});
        // Starts at -1, so that a count that was not written cannot pass for a result.
        int32_t n = -1;
        EXPECT_EQ(qvCfgCDB_select_begin(unit_), 0);
        EXPECT_EQ(qvCfgCDB_count(unit_, &n), 0);
        EXPECT_EQ(qvCfgCDB_select_end(unit_), 0);
        return n;
    };
    EXPECT_EQ(count(), 300);
    ASSERT_EQ(qvCfgCDB_set_filter(unit_, "CODE = \"C\""), 0);
    EXPECT_EQ(count(), 300);
    ASSERT_EQ(qvCfgCDB_set_filter(unit_, "UNITNO < \"1100\""), 0);
    // The units 1001 to 1099 lie below the limit, which makes 99.
    EXPECT_EQ(count(), 99);
    EXPECT_EQ(qvCfgCDB_set_filter(unit_, "UNITNO < "), QVCFG_E_BADEXPR);
    // The filter that did not compile was refused and the one before it still applies; had it been
    // dropped, the count would be 300 again.
    EXPECT_EQ(count(), 99);
    ASSERT_EQ(qvCfgCDB_reset_filter(unit_), 0);
    set_all(plant_, {{"CODE", "E"}});
    int32_t none = -1;
    ASSERT_EQ(qvCfgCDB_select_begin(unit_), 0);
    // A key without rows is no error: the call succeeds and writes 0 over the -1.
    EXPECT_EQ(qvCfgCDB_count(unit_, &none), 0);
    EXPECT_EQ(none, 0);
    ASSERT_EQ(qvCfgCDB_select_end(unit_), 0);
}

TEST_F(Counting, ExpressionsTestTheCurrentRow) {
    fill_plants();
    QVCFG_EXPR* expr = nullptr;
    // Created before any selection begins, because creating one is refused during a selection. The
    // expression then serves two selections in turn.
    ASSERT_EQ(qvCfgCDB_create_expr(plant_, "CODE = \"B\"", &expr), 0);
    // The same variable is passed again on purpose: the failed call must leave the first
    // expression in it, which the evaluations below still use.
    EXPECT_EQ(qvCfgCDB_create_expr(plant_, "CODE = ", &expr), QVCFG_E_BADEXPR);
    go_to_plant("P1");
    // The expression is tested against the row just read: P1 has the code A and does not match, P2
    // has B and does.
    EXPECT_EQ(qvCfgCDB_evaluate_expr(expr), QVCFG_E_NOEXPRMATCH);
    ASSERT_EQ(qvCfgCDB_select_end(plant_), 0);
    go_to_plant("P2");
    EXPECT_EQ(qvCfgCDB_evaluate_expr(expr), 0);
    ASSERT_EQ(qvCfgCDB_select_end(plant_), 0);
    // Takes the address of the pointer in order to clear it, so a second destroy meets null and
    // returns an error instead of freeing twice.
    EXPECT_EQ(qvCfgCDB_destroy_expr(&expr), 0);
    EXPECT_EQ(expr, nullptr);
    EXPECT_EQ(qvCfgCDB_destroy_expr(&expr), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgCDB_evaluate_expr(nullptr), QVCFG_E_INVARG);
}

}  // namespace
