// The ACs of a session: the map's ACs in map order followed by the reserved ones, with their
// tasks, titles and file names read without parsing.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "model/acmap.h"
#include "table/cdb_selection.h"
#include "session/session.h"
#include "session_fixture.h"
#include "table/table_layer.h"

namespace {

// The files under dir that this process holds open.
std::vector<std::string> open_files_under(const std::string& dir) {
    std::vector<std::string> open;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code failed;
        const std::string target = std::filesystem::read_symlink(entry.path(), failed).string();
        if (!failed && target.rfind(dir + "/", 0) == 0) open.push_back(target);
    }
    return open;
}

}  // namespace

using SessionAcsTest = SessionTest;

TEST_F(SessionAcsTest, ListsTheMapsAcsThenTheReservedOnes) {
    ASSERT_EQ(open(), QVCFG_E_GOOD);
    struct Expected {
        const char* file;
        const char* task;
        const char* title;
    };
    // Titles of the map go through the translations; the reserved ACs, which the map does not
    // list, bring their own from their task lines.
    const std::vector<Expected> expected = {
        {"alarm.ac", "ALARM", "Alarms"},
        {"logging.ac", "LOGGING", "Data Logging"},
        {"scaling.ac", "SCALING", "Scaling and Deadband"},
        {"mathlogic.ac", "MATHLOGIC", "Math and Logic"},
        {"rxiv.ac", "RXI", "Math and Logic Variables"},
        {"rxit.ac", "RXI", "Math and Logic Triggers"},
        {"xref.ac", "XREF", "Cross References"},
        {"type.ac", "TYPE", "Tag Types"},
        {"object.ac", "OBJECT", "Tags"},
        {"domain.ac", "DOMAIN", "Domains"},
    };
    ASSERT_EQ(qvCfgSess_num_ac(sess_), static_cast<int32_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].file);
        QVCFG_AC* ac = nullptr;
        ASSERT_EQ(qvCfgSess_nth_ac(sess_, static_cast<int32_t>(i), &ac), QVCFG_E_GOOD);
        EXPECT_STREQ(qvCfgAC_get_filename(ac), expected[i].file);
        EXPECT_STREQ(qvCfgAC_get_task(ac), expected[i].task);
        EXPECT_STREQ(qvCfgAC_get_title(ac), expected[i].title);
    }
}

TEST_F(SessionAcsTest, IndexOutsideTheListAnswersNotFoundWithNoAc) {
    ASSERT_EQ(open(), QVCFG_E_GOOD);
    QVCFG_AC* ac = nullptr;
    ASSERT_EQ(qvCfgSess_nth_ac(sess_, 0, &ac), QVCFG_E_GOOD);
    for (int32_t index : {qvCfgSess_num_ac(sess_), -1}) {
        EXPECT_EQ(qvCfgSess_nth_ac(sess_, index, &ac), QVCFG_E_NOTFOUND);
        EXPECT_EQ(ac, nullptr);
    }
    EXPECT_EQ(qvCfgSess_nth_ac(nullptr, 0, &ac), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgSess_nth_ac(sess_, 0, nullptr), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgSess_num_ac(nullptr), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgAC_get_title(nullptr), nullptr);
    EXPECT_EQ(qvCfgAC_get_task(nullptr), nullptr);
    EXPECT_EQ(qvCfgAC_get_filename(nullptr), nullptr);
}

TEST_F(SessionAcsTest, ReservedTablesCloseOnlyWithTheSession) {
    ASSERT_EQ(open(), QVCFG_E_GOOD);
    QVCFG_AC* ac = nullptr;
    ASSERT_EQ(qvCfgSess_nth_ac(sess_, 8, &ac), QVCFG_E_GOOD);
    ASSERT_STREQ(qvCfgAC_get_filename(ac), "object.ac");
    EXPECT_EQ(qvCfgAC_close_cdbs(ac), QVCFG_E_RSVDTBL);
    ASSERT_EQ(qvCfgSess_nth_ac(sess_, 0, &ac), QVCFG_E_GOOD);
    EXPECT_EQ(qvCfgAC_close_cdbs(ac), QVCFG_E_CDBCLOSED);  // alarm.ac is not read yet
    EXPECT_EQ(qvCfgAC_close_cdbs(nullptr), QVCFG_E_INVARG);
}

// The AC's tables are opened here through the table layer, as its table calls will open them;
// one of them is inside a selection, whose table lock closing must give back first.
TEST_F(SessionAcsTest, ClosingAnAcEndsItsSelectionsAndClosesItsTables) {
    ASSERT_EQ(open(), QVCFG_E_GOOD);
    QVCFG_AC* ac = nullptr;
    ASSERT_EQ(qvCfgSess_nth_ac(sess_, 0, &ac), QVCFG_E_GOOD);
    ASSERT_EQ(cfg_ac_ensure_loaded(ac), 0);
    std::vector<QVCFG_CDB*> tables;
    for (QVCFG_CDB* cdb = ac->definition->first_cdb; cdb != nullptr; cdb = cdb->next) {
        ASSERT_EQ(cdb_open(app().c_str(), cdb, 1), 0) << cdb->name;
        tables.push_back(cdb);
    }
    ASSERT_EQ(tables.size(), 2u);
    QVCFG_CDB* selected = tables[1];
    ASSERT_EQ(cdb_lock_table(selected), 0);
    selected->flags |= CDB_SELECTING | CDB_POSITIONED;

    EXPECT_EQ(qvCfgAC_close_cdbs(ac), QVCFG_E_GOOD);
    for (QVCFG_CDB* cdb : tables) {
        EXPECT_EQ(cdb->open_count, 0) << cdb->name;
        EXPECT_EQ(cdb->dbfile, nullptr) << cdb->name;
    }
    EXPECT_EQ(selected->flags & (CDB_SELECTING | CDB_POSITIONED), 0u);
    EXPECT_EQ(qvCfgCDB_select_end(selected), QVCFG_E_NOSELBGN);
}

// Tables found by name through the map belong to ACs that no caller was handed, so
// qvCfgAC_close_cdbs refuses them; closing the session closes them all the same, the one
// inside a selection too, and the process keeps none of the application's files open.
TEST_F(SessionAcsTest, ClosingTheSessionClosesTablesOpenedThroughTheMapByName) {
    ASSERT_EQ(open(), QVCFG_E_GOOD);
    QVCFG_CDB* groups = acmap_find_table(sess_->ac_map, "almgrp");
    QVCFG_CDB* alarms = acmap_find_table(sess_->ac_map, "ALMDEF");
    ASSERT_NE(groups, nullptr);
    ASSERT_NE(alarms, nullptr);
    ASSERT_EQ(groups->acdef->map_entry->session, nullptr);
    for (QVCFG_CDB* cdb : {groups, groups, alarms}) ASSERT_EQ(cdb_open(app().c_str(), cdb, 1), 0);
    ASSERT_EQ(cdb_lock_table(alarms), 0);
    alarms->flags |= CDB_SELECTING | CDB_POSITIONED;
    ASSERT_EQ(qvCfgAC_close_cdbs(groups->acdef->map_entry), QVCFG_E_ACLOAD);
    const std::vector<std::string> before = open_files_under(app());
    for (const char* file : {"/almgrp.cdb", "/almgrp.mdx", "/almdef.cdb", "/almdef.mdx"})
        EXPECT_NE(std::find(before.begin(), before.end(), app() + file), before.end()) << file;

    ASSERT_EQ(qvCfgSess_close(&sess_), QVCFG_E_GOOD);
    EXPECT_EQ(open_files_under(app()), std::vector<std::string>{});
}
