#include <string>
#include <vector>

#include "sql_exec_fixture.h"

namespace {

class SqlRing : public SqlDatabase {
protected:
    // RING with rows 1, 2, 3 and a ring maximum of 3, written into its catalogue row as the
    // library never writes a maximum itself.
    void make_ring(const char* ring_line) {
        ok("CREATE TABLE RING (N INT)");
        ok("CREATE UNIQUE INDEX BYN ON RING (N)");
        for (const char* n : {"1", "2", "3"}) ok("INSERT INTO RING VALUES (?)", {n});
        set_catalogue("RING", "INDX_EXP", ring_line);
    }
    std::string ring_line() {
        for (const CatalogueRow& row : catalogue_rows(dir_.path()))
            if (row.at("TNAME") == "RING" && row.at("INAME").empty()) return row.at("INDX_EXP");
        return "";
    }
};

}  // namespace

TEST_F(SqlRing, FullRingOverwritesItsRowsInTurnAndKeepsThePositionAcrossCloses) {
    make_ring("MAXREC 3 3");
    ok("INSERT INTO RING VALUES (4)");
    EXPECT_EQ(select("SELECT N FROM RING"), (std::vector<std::string>{"4", "2", "3"}));
    ok("INSERT INTO RING VALUES (5)");
    reopen();
    EXPECT_EQ(ring_line(), "MAXREC 3 2");
    ok("INSERT INTO RING VALUES (6)");
    EXPECT_EQ(select("SELECT N FROM RING"), (std::vector<std::string>{"4", "5", "6"}));
    // Back at row 1 the production index is built anew before the row is written.
    ok("INSERT INTO RING VALUES (7)");
    EXPECT_EQ(select("SELECT N FROM RING"), (std::vector<std::string>{"7", "5", "6"}));
    EXPECT_EQ(select("SELECT N FROM RING ORDER BY N"), (std::vector<std::string>{"5", "6", "7"}));
    reopen();
    EXPECT_EQ(ring_line(), "MAXREC 3 1");
}

TEST_F(SqlRing, RowRefusedByAUniqueKeyLeavesTheOldRowAndThePosition) {
    make_ring("MAXREC 3 1");
    const RunResult refused = run("INSERT INTO RING VALUES (3)");
    EXPECT_EQ(refused.result, -1);
    EXPECT_EQ(sv_engine_error(), -340);
    EXPECT_EQ(select("SELECT N FROM RING"), (std::vector<std::string>{"1", "2", "3"}));
    reopen();
    EXPECT_EQ(ring_line(), "MAXREC 3 1");
}

TEST_F(SqlRing, CompactionKeepsThePositionOnTheRowsThatRemain) {
    make_ring("MAXREC 3 2");
    ok("DELETE FROM RING WHERE N = 1");
    SV_STMT* compact = sv_stmt_new(connection_);
    ASSERT_EQ(sv_stmt_prepare_kind(compact, SQLK_COMPACT, "RING"), 0);
    EXPECT_EQ(sv_stmt_execute(compact), 0);
    sv_stmt_release(compact);
    EXPECT_EQ(select("SELECT N FROM RING"), (std::vector<std::string>{"2", "3"}));
    reopen();
    EXPECT_EQ(ring_line(), "MAXREC 3 1");
}
