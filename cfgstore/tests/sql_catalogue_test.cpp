/*
 * Tests the SQL layer's catalogue, the table sys_file.cdb in a database directory that records
 * each registered table and index as a row. The tests open connections on temporary directories,
 * register data files and then read the catalogue rows back to see what was written. Connections
 * on the same directory share one database object, which holds the open tables. Open tables draw
 * on a budget of 40 units common to all databases, and several tests fill it exactly. A data file
 * must exist before its table is registered, and a table must be registered before its indexes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_rows.h"
#include "sql/sql_catalogue.h"
#include "sql/sql_connection.h"
#include "sql/sql_error_codes.h"
#include "temp_dir.h"

namespace {

// Keeps a list of the connections a test has opened, so that those still open when the body ends,
// even after a failed assertion, are closed and give their budget units back to the next test.
class SqlCatalogue : public ::testing::Test {
protected:
    SV_CONN* open(const std::string& directory) {
        const SV_OPEN_DESC desc{"DB", nullptr, directory.c_str(), "tester", "NODE"};
        SV_CONN* connection = sv_open(&desc);
        if (connection) connections_.push_back(connection);
        return connection;
    }
    // Taking the connection off the list keeps TearDown from closing it a second time. After
    // sv_close the pointer is only compared, not followed.
    void close(SV_CONN* connection) {
        sv_close(connection);
        std::erase(connections_, connection);
    }
    void TearDown() override {
        for (SV_CONN* connection : connections_) sv_close(connection);
    }
    // A data file that a registration can open.
    void make_table(const std::string& file) {
        // An entry with a null name ends the field list, and the tag list below ends the same way.
        const dbase::Field4Info fields[] = {{"NAME", 'C', 10, 0}, {nullptr, 0, 0, 0}};
        const dbase::Tag4Info tags[] = {{"NAMES", "NAME", nullptr, 0, 0},
                                        {nullptr, nullptr, nullptr, 0, 0}};
        // The file gets one 10-character column and a tag NAMES on it. It is closed again at once
        // because the tests need only the file on disk.
        dbase::Data4* data =
            dbase::d4create(sv_engine_start(), (dir_ / file).c_str(), fields, tags);
        ASSERT_NE(data, nullptr);
        dbase::d4close(data);
    }
    int32_t add_table(SV_CONN* connection, const char* name, const char* file) {
        // sv_add_table takes the name through a pointer to writable characters, so the literal is
        // copied into a string first. add_index does the same for its two names.
        std::string text = name;
        return sv_add_table(connection, text.data(), file);
    }
    int32_t add_index(SV_CONN* connection, const char* table, const char* index,
                      const char* expression) {
        std::string table_name = table, index_name = index;
        return sv_add_index(connection, table_name.data(), index_name.data(), "x.mdx", expression);
    }

    TempDir dir_;
    std::vector<SV_CONN*> connections_;
};

}  // namespace

TEST_F(SqlCatalogue, FreshDirectoryGetsExactlyTheTwoRowsThatDescribeTheCatalogue) {
    ASSERT_NE(open(dir_.path()), nullptr);
    const std::vector<CatalogueRow> rows = catalogue_rows(dir_.path());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (CatalogueRow{{"TNAME", "SYSTEM_TABLE"}, {"TFILE", "sys_file.cdb"},
                                      {"INAME", ""}, {"IFILE", ""}, {"INDX_COL", ""},
                                      {"UNIQFLAG", "F"}, {"INDX_EXP", ""}}));
    // IFILE holds the first ten characters of the index name: SYSTEM_TABLE_INDEX becomes
    // SYSTEM_TAB.
    EXPECT_EQ(rows[1], (CatalogueRow{{"TNAME", "SYSTEM_TABLE"}, {"TFILE", "sys_file.cdb"},
                                      {"INAME", "SYSTEM_TABLE_INDEX"}, {"IFILE", "SYSTEM_TAB"},
                                      {"INDX_COL", "TNAME"}, {"UNIQFLAG", "F"},
                                      {"INDX_EXP", "TNAME"}}));
}

TEST_F(SqlCatalogue, DirectoryThatIsMissingOrTooLongIsRefused) {
    EXPECT_EQ(open(dir_ / "missing"), nullptr);
    EXPECT_EQ(sv_last_error(), SQLERR_NODBDIR);
    EXPECT_STREQ(sv_message(), "Database directory does not exist.");
    // A longer name is never cut to one that might be another database's.
    std::string deep = dir_.path();
    while (deep.size() <= SV_DIRECTORY_MAX) deep += "/d";
    // The directory really exists, so the refusal below can come only from the length of its name.
    std::filesystem::create_directories(deep);
    EXPECT_EQ(open(deep), nullptr);
    EXPECT_EQ(sv_last_error(), SQLERR_NODBDIR);
}

TEST_F(SqlCatalogue, RegisteringTablesAndIndexesAnswersTheirCodes) {
    make_table("points.cdb");
    SV_CONN* connection = open(dir_.path());
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(add_index(connection, "points", "BYNAME", "NAME"), -1);
    EXPECT_EQ(sv_last_error(), SQLERR_TBLNOTFOUND);
    EXPECT_EQ(add_table(connection, "points", "points.cdb"), 0);
    // Names are compared without regard to case, so POINTS is the table already registered as
    // points.
    EXPECT_EQ(add_table(connection, "POINTS", "points.cdb"), -1);
    EXPECT_EQ(sv_last_error(), SQLERR_TBLEXISTS);
    // The data file has neither a CODE column nor such a tag, so registering an index records the
    // expression without checking it against the file.
    EXPECT_EQ(add_index(connection, "points", "namesandcode", "NAME+STR(CODE,5)"), 0);
    EXPECT_EQ(add_index(connection, "POINTS", "NAMESANDCODE", "NAME"), -1);
    EXPECT_EQ(sv_last_error(), SQLERR_IDXEXISTS);
    // Unlike an index, a table is registered only if its data file opens, and there is no
    // ghost.cdb.
    EXPECT_EQ(add_table(connection, "ghost", "ghost.cdb"), -1);
    EXPECT_EQ(sv_last_error(), SQLERR_ENGINE);
    EXPECT_EQ(add_index(connection, "POINTS", "LONG", std::string(100, 'X').c_str()), -1);
    EXPECT_EQ(sv_last_error(), SQLERR_INVARGS);

    std::string owner;
    EXPECT_EQ(catalogue_table_of_index(connection->database->catalogue, "NAMESANDCODE", owner), 0);
    EXPECT_EQ(owner, "POINTS");
    EXPECT_EQ(catalogue_table_of_index(connection->database->catalogue, "NONE", owner),
              SQLWRN_NOTFOUND);

    // Two rows describe the catalogue itself, one the table and one its index. The refused
    // registrations added none.
    const std::vector<CatalogueRow> rows = catalogue_rows(dir_.path());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].at("TNAME"), "POINTS");
    EXPECT_EQ(rows[2].at("TFILE"), "points.cdb");
    EXPECT_EQ(rows[2].at("INAME"), "");
    EXPECT_EQ(rows[3].at("TNAME"), "POINTS");
    EXPECT_EQ(rows[3].at("TFILE"), "points.cdb");
    EXPECT_EQ(rows[3].at("INAME"), "NAMESANDCODE");
    EXPECT_EQ(rows[3].at("IFILE"), "NAMESANDCO");
    // The plus sign between the parts of the key becomes a comma, while the comma inside
    // STR(CODE,5) stays as it is.
    EXPECT_EQ(rows[3].at("INDX_COL"), "NAME,STR(CODE,5)");
    EXPECT_EQ(rows[3].at("INDX_EXP"), "NAME+STR(CODE,5)");
}

TEST_F(SqlCatalogue, TwoConnectionsShareOneDatabaseThatClosesWithTheSecond) {
    SV_CONN* first = open(dir_.path());
    SV_CONN* second = open(dir_.path());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    SV_DATABASE* database = first->database;
    EXPECT_EQ(second->database, database);
    EXPECT_EQ(database->connections.size(), 2u);
    close(first);
    // The second connection still holds the database, so the pointer taken from the first remains
    // valid. The one table left open is the catalogue.
    ASSERT_NE(database->catalogue, nullptr);
    EXPECT_EQ(database->tables.size(), 1u);
    close(second);
    // The last close released the catalogue's units: 20 new databases fit again.
    std::vector<std::unique_ptr<TempDir>> others;
    // Each catalogue takes 2 units, so 20 databases need all 40. A single unit kept by the closed
    // database would make the last opening fail.
    for (int i = 0; i < 20; ++i) {
        others.push_back(std::make_unique<TempDir>());
        ASSERT_NE(open(others.back()->path()), nullptr) << i;
    }
}

TEST_F(SqlCatalogue, TwentyDatabasesKeepTheirCataloguesAndTheTwentyFirstIsRefused) {
    std::vector<std::unique_ptr<TempDir>> dirs;
    for (int i = 0; i < 20; ++i) {
        dirs.push_back(std::make_unique<TempDir>());
        ASSERT_NE(open(dirs.back()->path()), nullptr) << i;
    }
    // The 20 catalogues hold all 40 units, and a catalogue is not closed to make room as a user
    // table would be.
    dirs.push_back(std::make_unique<TempDir>());
    EXPECT_EQ(open(dirs.back()->path()), nullptr);
    EXPECT_EQ(sv_last_error(), SQLERR_ENGINE);
    // A directory already open needs no units of its own.
    EXPECT_NE(open(dirs.front()->path()), nullptr);
}

TEST_F(SqlCatalogue, OpenTableIsMarkedAndLeavesTheRingLineWhenClosed) {
    make_table("points.cdb");
    SV_CONN* connection = open(dir_.path());
    ASSERT_EQ(add_table(connection, "POINTS", "points.cdb"), 0);
    ASSERT_EQ(add_index(connection, "POINTS", "NAMES", "NAME"), 0);
    SV_TABLE* table = sv_table_open(connection->database, "POINTS");
    ASSERT_NE(table, nullptr);
    // Opening a table that is already open answers the same object.
    EXPECT_EQ(sv_table_open(connection->database, "POINTS"), table);
    ASSERT_EQ(table->indexes.size(), 1u);
    EXPECT_EQ(table->indexes[0].tag_name, "NAMES");
    EXPECT_EQ(table->indexes[0].file, "points.mdx");
    EXPECT_EQ(table->indexes[0].key_columns, std::vector<int16_t>{0});
    // Rows 0 and 1 belong to the catalogue, so row 2 is the table's own. Its UNIQFLAG is T while
    // the table is open and F once it is closed.
    EXPECT_EQ(catalogue_rows(dir_.path())[2].at("UNIQFLAG"), "T");
    sv_table_close(table, SV_CLOSE_STATEMENT);
    const CatalogueRow row = catalogue_rows(dir_.path())[2];
    EXPECT_EQ(row.at("UNIQFLAG"), "F");
    // Closing also writes the ring line into the table row's INDX_EXP, which has no index
    // expression to hold.
    EXPECT_EQ(row.at("INDX_EXP"), "MAXREC 0 0");
    EXPECT_EQ(sv_table_open(connection->database, "NOSUCH"), nullptr);
}

TEST_F(SqlCatalogue, FullBudgetClosesTheTableUsedLeastRecently) {
    SV_CONN* connection = open(dir_.path());
    // The catalogue holds 2 of the 40 units; each table with one index holds 2 more.
    for (int i = 0; i < 20; ++i) {
        const std::string name = "T" + std::to_string(i);
        make_table(name + ".cdb");
        ASSERT_EQ(add_table(connection, name.c_str(), (name + ".cdb").c_str()), 0);
        ASSERT_EQ(add_index(connection, name.c_str(), "NAMES", "NAME"), 0);
    }
    // The catalogue's 2 units and 19 times 2 for T0 to T18 make exactly 40, so nothing has to be
    // closed yet.
    for (int i = 0; i < 19; ++i)
        ASSERT_NE(sv_table_open(connection->database, ("T" + std::to_string(i)).c_str()), nullptr)
            << i;
    // T19 needs 2 more units, which come from closing T0, the table opened first and not used
    // since.
    ASSERT_NE(sv_table_open(connection->database, "T19"), nullptr);
    std::vector<std::string> open_names;
    for (const SV_TABLE* table : connection->database->tables) open_names.push_back(table->name);
    EXPECT_EQ(std::count(open_names.begin(), open_names.end(), "T0"), 0);
    EXPECT_EQ(std::count(open_names.begin(), open_names.end(), "T19"), 1);
    EXPECT_EQ(open_names.size(), 20u);  // the catalogue and 19 user tables
    EXPECT_EQ(catalogue_rows(dir_.path())[2].at("UNIQFLAG"), "F");  // T0 was closed in order
}

TEST_F(SqlCatalogue, DuplicateKeyDescriptionNamesTheUniqueIndexColumns) {
    const dbase::Field4Info fields[] = {{"CODE", 'C', 6, 0}, {"NAME", 'C', 10, 0},
                                        {nullptr, 0, 0, 0}};
    // Only CODES is unique. NAMES is there to show that a column of an ordinary index stays out of
    // the description.
    const dbase::Tag4Info tags[] = {{"CODES", "CODE", nullptr, dbase::e4unique, 0},
                                    {"NAMES", "NAME", nullptr, 0, 0},
                                    {nullptr, nullptr, nullptr, 0, 0}};
    dbase::Data4* data = dbase::d4create(sv_engine_start(), (dir_ / "parts.cdb").c_str(), fields, tags);
    ASSERT_NE(data, nullptr);
    dbase::d4append_start(data);
    dbase::f4assign(dbase::d4field(data, "CODE"), "P1");
    dbase::f4assign(dbase::d4field(data, "NAME"), "pump");
    ASSERT_EQ(dbase::d4append(data), 0);
    dbase::d4close(data);
    SV_CONN* connection = open(dir_.path());
    ASSERT_EQ(add_table(connection, "PARTS", "parts.cdb"), 0);
    ASSERT_EQ(add_index(connection, "PARTS", "CODES", "CODE"), 0);
    ASSERT_EQ(add_index(connection, "PARTS", "NAMES", "NAME"), 0);
    SV_TABLE* table = sv_table_open(connection->database, "PARTS");
    ASSERT_NE(table, nullptr);
    // The description takes its values from the current record, so the table must stand on one
    // first.
    ASSERT_EQ(dbase::d4top(table->data), 0);
    char text[64];
    // The value appears at the full column width: P1 and four blanks fill the 6 characters of
    // CODE.
    EXPECT_STREQ(sv_duplicate_key_text(text, sizeof text), "Duplicated Data: CODE='P1    ' ");
    char small[12];
    // Twelve bytes hold eleven characters and the terminator, so the text ends after the blank
    // that follows the first word.
    EXPECT_STREQ(sv_duplicate_key_text(small, sizeof small), "Duplicated ");  // cut to the buffer
}
