#include "table_fixture.h"

#include "catalogue_rows.h"
#include "msg_catalogue.h"

TEST_F(TableTest, MissingTableWithoutCreateFailsAndIsReported) {
    EXPECT_EQ(cdb_open(dir(), points_, 0), -1);
    EXPECT_EQ(points_->engine_error, ECM_OPNDB);
    EXPECT_EQ(points_->open_count, 0);
    EXPECT_EQ(points_->dbfile, nullptr);
    ASSERT_EQ(g_shown_messages.size(), 1u);
    EXPECT_EQ(g_shown_messages[0].caption, msg_text("dberr"));
    EXPECT_EQ(g_shown_messages[0].message, std::string(msg_text("ECM_OPNDB")) + " - points");
    EXPECT_FALSE(std::filesystem::exists(data_path()));
}

TEST_F(TableTest, CreatedTableHasCharacterColumnsAndIsRegistered) {
    // A new catalogue: the sample's lists the sample's own tables.
    std::filesystem::remove(app_ / "sys_file.cdb");
    std::filesystem::remove(app_ / "sys_file.mdx");
    ASSERT_EQ(cdb_open(dir(), points_, 1), 0);
    EXPECT_TRUE(g_shown_messages.empty());
    EXPECT_TRUE(std::filesystem::exists(app_ / "pointlist.mdx"));
    dbase::Data4* data = points_->dbfile->data;
    std::vector<std::string> names;
    for (int j = 1; j <= dbase::d4num_fields(data); ++j) {
        dbase::Field4* field = dbase::d4field_j(data, j);
        EXPECT_EQ(dbase::f4type(field), 'C');
        names.push_back(dbase::f4name(field));
    }
    // Key fields first, each name once, upper case and at most 10 characters.
    EXPECT_EQ(names, (std::vector<std::string>{"DOMAIN", "GROUP", "NAME", "DESCRIPTIO", "KIND",
                                               "ROWID"}));
    cdb_close(points_);

    const std::vector<CatalogueRow> rows = catalogue_rows(app_.path());
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2].at("TNAME"), "POINTLIS");  // the file spec's first 8 characters
    EXPECT_EQ(rows[2].at("TFILE"), "pointlist.cd");  // the catalogue's column holds 12
    EXPECT_EQ(rows[3].at("INAME"), "MAIN");
    EXPECT_EQ(rows[3].at("INDX_EXP"), "DOMAIN+GROUP+NAME");
    EXPECT_EQ(rows[4].at("INAME"), "ROWIDNDX");
    EXPECT_EQ(rows[4].at("INDX_EXP"), "ROWID");
}

TEST_F(TableTest, FirstIndexComponentsBecomeKeyOnlySelectFields) {
    ASSERT_EQ(cdb_open(dir(), points_, 1), 0);
    QVCFG_SELFLD* group = points_->first_select;
    ASSERT_STREQ(group->name, "GROUP");
    EXPECT_EQ(group->flags & SEL_IN_FIRST_INDEX, SEL_IN_FIRST_INDEX);
    QVCFG_SELFLD* name = group->next;
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->name, "NAME");
    EXPECT_EQ(name->flags, uint32_t(SEL_IN_FIRST_INDEX | SEL_IS_COLUMN));  // never matched on
    EXPECT_EQ(name->width, 12);
    EXPECT_EQ(name->next, nullptr);
    EXPECT_EQ(points_->domain_field->flags & SEL_IN_FIRST_INDEX, SEL_IN_FIRST_INDEX);
    // Opening again finds the field in place and adds no second one.
    cdb_close(points_);
    ASSERT_EQ(cdb_open(dir(), points_, 0), 0);
    EXPECT_EQ(points_->first_select->next, name);
    EXPECT_EQ(name->next, nullptr);
}

TEST_F(TableTest, SecondOpenMovesToTheFirstRowAgain) {
    ASSERT_EQ(cdb_open(dir(), points_, 1), 0);
    ASSERT_EQ(append("SYS", "B", "b1"), 0);
    ASSERT_EQ(append("SYS", "A", "a1"), 0);
    select_rows("SYS", "B");
    ASSERT_EQ(cdb_seek_selection(points_, 0), 0);
    ASSERT_EQ(cdb_open(dir(), points_, 0), 0);
    EXPECT_EQ(points_->open_count, 2);
    EXPECT_STREQ(select_field("GROUP")->value, "A");
    EXPECT_STREQ(select_field("GROUP")->saved_value, "A");
    EXPECT_EQ(value("NAME"), "a1");
    cdb_close(points_);
    EXPECT_NE(points_->dbfile, nullptr);
    cdb_close(points_);
    EXPECT_EQ(points_->dbfile, nullptr);
    EXPECT_EQ(column("NAME")->value, nullptr);
}

TEST_F(TableTest, TableWithoutIndexOrWithAForeignFileFails) {
    QVCFG_INDEX* indexes = points_->first_index;
    points_->first_index = nullptr;
    EXPECT_EQ(cdb_open_files(points_, dir(), 1), -1);
    EXPECT_EQ(points_->engine_error, ECM_NOIDX);
    points_->first_index = indexes;

    // A data file that lacks a column of the definition cannot be used.
    const dbase::Field4Info fields[] = {{"DOMAIN", 'C', 8, 0}, {"GROUP", 'C', 8, 0},
                                        {"NAME", 'C', 12, 0}, {nullptr, 0, 0, 0}};
    const dbase::Tag4Info tags[] = {{"MAIN", "DOMAIN+GROUP+NAME", nullptr, 0, 0},
                                    {nullptr, nullptr, nullptr, 0, 0}};
    dbase::Data4* data =
        dbase::d4create(sv_engine_start(), data_path().c_str(), fields, tags);
    ASSERT_NE(data, nullptr);
    dbase::d4close(data);
    EXPECT_EQ(cdb_open(dir(), points_, 1), -1);
    EXPECT_EQ(points_->engine_error, ECM_INVFLD);
    EXPECT_EQ(points_->dbfile, nullptr);
}

TEST_F(TableTest, ReservedTableIsNeverCreated) {
    points_->flags |= CDB_RSVD_DOMAIN;
    EXPECT_EQ(cdb_open(dir(), points_, 1), -1);
    EXPECT_EQ(points_->engine_error, ECM_OPNDB);
    EXPECT_FALSE(std::filesystem::exists(data_path()));
}

TEST_F(TableTest, ExistsAnswersForTheDataFile) {
    EXPECT_EQ(cdb_exists(points_, dir()), -1);
    ASSERT_EQ(cdb_open(dir(), points_, 1), 0);
    EXPECT_EQ(cdb_exists(points_, dir()), 0);
}

TEST_F(TableTest, DirectoryTooLongForATablePathIsRefusedWithoutCreatingElsewhere) {
    const std::string deep = app_.path() + "/" + std::string(120, 'x');
    std::filesystem::create_directories(deep);
    const auto before = std::filesystem::current_path();
    EXPECT_EQ(cdb_open(deep.c_str(), points_, 1), -1);
    EXPECT_EQ(points_->engine_error, ECM_CREDB);
    EXPECT_FALSE(std::filesystem::exists(before / "pointlist.cdb"));
    EXPECT_TRUE(std::filesystem::is_empty(deep));
}

TEST_F(TableTest, CatalogueThatCannotBeOpenedFailsTheCreationButKeepsTheFiles) {
    app_.write("sys_file.cdb", "not a table");
    EXPECT_EQ(cdb_open(dir(), points_, 1), -1);
    EXPECT_EQ(points_->engine_error, ECM_CREDB);
    ASSERT_EQ(g_shown_messages.size(), 2u);
    EXPECT_EQ(g_shown_messages[0].caption, msg_text("Error"));
    EXPECT_EQ(g_shown_messages[0].message, msg_text("opensesserr"));
    EXPECT_EQ(g_shown_messages[1].caption, msg_text("dberr"));
    EXPECT_TRUE(std::filesystem::exists(data_path()));
    EXPECT_TRUE(std::filesystem::exists(app_ / "pointlist.mdx"));
}

TEST_F(TableTest, ColumnsThatShareTheirFirstTenCharactersAreNotMerged) {
    field(points_, "DESCRIPTION_LONG", 40);
    EXPECT_EQ(cdb_open(dir(), points_, 1), -1);
    EXPECT_EQ(points_->engine_error, ECM_CREDB);
    EXPECT_FALSE(std::filesystem::exists(data_path()));
}
