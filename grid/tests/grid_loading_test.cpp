// Loading a table: the columns its field descriptions give, the column members, when SetGrid
// reloads and when it only moves, the widths a user gives a table, and the text of a failed load.
#include <gtest/gtest.h>

#include "com/array.h"
#include "grid_fixture.h"
#include "settings/settings.h"

namespace qorvgrid::testing {
namespace {

class GridLoading : public GridFixture {
 protected:
  // Each test starts from an empty field list and adds its own fields before it loads. The
  // identifier column comes after them, so a table with n fields has n + 1 columns.
  void SetUp() override {
    GridFixture::SetUp();
    server_->fields = com::create<qv::IFields>("QorvCDBObjects.cFields");
    server_->rows = 3;
  }
  void add(const std::string &name, const std::string &title, int32_t display, const std::string &flags = "",
           const std::string &keys = "", const std::string &type = "CHARACTER", const std::string &default_value = "") {
    add_field(*server_->fields, name, title, display, flags, keys, type, default_value);
  }
  // The key holds the table name alone, not its path, which is what lets tables of one name in
  // different applications share widths.
  std::string saved_widths(const std::string &table) const {
    return settings::get_setting("Haldrex", "Grid", table + " Column Widths");
  }
};

TEST_F(GridLoading, ColumnsFollowTheFieldDescriptions) {
  // The b flag puts an empty choice first, so the list for A,B starts with a tab.
  add("GROUP", "Group", 20, "b", "A,B");
  add("OWNER", "Owner", 20, "", "X,Y", "TAGKEY");
  add("STATE", "State", 20, "R", "ON,OFF", "CHARACTER", "ON");
  add("TAG", "Tag|Name", 80);
  add("CODE", "Code", 20, "", "SHORT,AVERYLONGKEYITEM");
  // Its display size overflows the 16-bit reckoning: the column keeps the width it was made with.
  add("HUGE", "Huge", 4000);
  load(table_path("ALMGRP"));
  forms::CellGrid &grid = cells();
  ASSERT_EQ(7, grid.ColumnCount());
  EXPECT_EQ("\tA\tB", grid.get_ColumnChoiceList(0));
  EXPECT_EQ("'X\t'Y", grid.get_ColumnChoiceList(1));
  EXPECT_EQ("ON\tOFF", grid.get_ColumnChoiceList(2));
  EXPECT_EQ(forms::cell_read_only, grid.get_ColumnEditMode(2));
  EXPECT_EQ(forms::cell_editable, grid.get_ColumnEditMode(0));
  EXPECT_EQ("Tag\r\nName", grid.get_ColumnTitle(3));
  // Two heading lines give 540, the same as the fixture reckons for one; the third line below
  // brings 810, so 270 for each line with room for at least two.
  EXPECT_EQ(540, grid.get_ColumnHeaderHeight());
  EXPECT_EQ(20, grid.get_ColumnMaxLength(0));
  // 60 twips a character: a short title and display size 20 give the least width, 600.
  EXPECT_EQ(600, grid.get_ColumnWidth(0));
  EXPECT_EQ(900, grid.get_ColumnWidth(3));
  // The longest choice sets this width: AVERYLONGKEYITEM has 16 characters of 60 twips, so 1.3 *
  // 960 + 100 = 1348 once the fraction is cut off.
  EXPECT_EQ(static_cast<int32_t>(1.3 * 16 * 60 + 100 + 0.5), grid.get_ColumnWidth(4));
  EXPECT_EQ(1200, grid.get_ColumnWidth(5));
  EXPECT_EQ("Row ID", grid.get_ColumnTitle(6));
  EXPECT_EQ(2000, grid.get_ColumnWidth(6));
  EXPECT_TRUE(grid.get_ColumnHidden(6));

  // Two "|" in one title make a third heading line; debug mode shows the identifiers.
  add("NOTE", "A|B|C", 10);
  // The path hasn't changed, so the load below is forced; without that the new field and its third
  // heading line would not be picked up.
  probe().debug_mode() = true;
  load(table_path("ALMGRP"), true);
  EXPECT_EQ(810, grid.get_ColumnHeaderHeight());
  EXPECT_FALSE(grid.get_ColumnHidden(grid.ColumnCount() - 1));
}

TEST_F(GridLoading, TheObjectTablesAttributesAreReadOnlyUntilAColumnMemberChangesThem) {
  add("TAGNAME", "Tag Name", 20);
  add("TAGTYPE", "Tag Type", 20, "b", "ANALOG,DIGITAL", "TAGKEY");
  add("DESCR", "Description", 40, "", "X,Y");
  grid_->SetGrid(com::Variant("/apps/plant/TAGS/SHARED/OBJECT"), com::Variant::missing(), com::Variant::missing(),
                 com::Variant::missing());
  forms::CellGrid &grid = cells();
  EXPECT_EQ(forms::cell_read_only, grid.get_ColumnEditMode(0));
  EXPECT_EQ(forms::cell_read_only, grid.get_ColumnEditMode(1));
  EXPECT_EQ("", grid.get_ColumnChoiceList(1));
  EXPECT_EQ(forms::cell_editable, grid.get_ColumnEditMode(2));

  // The name is matched without regard to case. The column gets its choices back, and its mode
  // becomes cell_editable_again, which differs from the cell_editable of a column that was
  // editable from the start.
  grid_->SetFieldToReadWrite(com::Variant("tagtype"), com::Variant::missing());
  EXPECT_EQ(forms::cell_editable_again, grid.get_ColumnEditMode(1));
  EXPECT_EQ("\tANALOG\tDIGITAL", grid.get_ColumnChoiceList(1));

  grid_->SetFieldToReadOnly(com::Variant("NOSUCH"), com::Variant::missing());
  EXPECT_EQ(forms::cell_editable, grid.get_ColumnEditMode(2));
  grid_->SetFieldToReadWrite(com::Variant::missing(), com::Variant::missing());
  grid_->SetFieldToReadOnly(com::Variant::missing(), com::Variant::missing());
  EXPECT_EQ(forms::cell_read_only, grid.get_ColumnEditMode(0));
  // The identifier column is no field column.
  grid_->SetFieldToReadOnly(com::Variant::missing(), com::Variant(int32_t{3}));
  EXPECT_EQ(forms::cell_editable, grid.get_ColumnEditMode(3));

  grid_->SetAutoFillField(com::Variant::missing(), com::Variant(int32_t{2}), com::Variant("X"), com::Variant(true));
  EXPECT_EQ(2, probe().auto_fill_column());
  EXPECT_EQ(forms::cell_read_only, grid.get_ColumnEditMode(2));
  // Column 3 is the identifier column behind the three fields. Asking for it doesn't keep the
  // earlier choice of column 2 but clears it to -1.
  grid_->SetAutoFillField(com::Variant::missing(), com::Variant(int32_t{3}), com::Variant("X"), com::Variant(false));
  EXPECT_EQ(-1, probe().auto_fill_column());
}

TEST_F(GridLoading, TheSamePathKeepsTheEditsAndOnlyMovesToTheStartingRow) {
  add("NAME", "Name", 20);
  server_->rows = 500;
  const std::string path = table_path("ALMGRP");
  load(path);
  ASSERT_EQ(1u, server_->table_infos.size());
  // Stands for an edit: a reload would empty this buffer, so the count checked after both moves
  // shows that none took place.
  probe().updated().Add("ID2", "1");
  // A row of the loaded block: no server call.
  grid_->SetGrid(com::Variant(path), com::Variant::missing(), com::Variant("ID7"), com::Variant(false));
  EXPECT_EQ(6, cells().get_CurrentLine());
  EXPECT_TRUE(server_->positions_asked.empty());
  // A row outside it: the server tells its position.
  grid_->SetGrid(com::Variant(path), com::Variant::missing(), com::Variant("ID400"), com::Variant(false));
  EXPECT_EQ(std::vector<int32_t>{400}, server_->positions_asked);
  EXPECT_EQ(399, cells().get_CurrentLine());
  EXPECT_EQ(1u, server_->table_infos.size());
  EXPECT_EQ(1, probe().updated().Count());

  // Each path differs from the one before: first only in the table name's case, then by a filter,
  // then in the filter's value. Three loads on top of the first make 4.
  for (const std::string &other : {table_path("almgrp"), table_path("almgrp", "HORN=1"), table_path("almgrp", "HORN=2")}) {
    load(other);
  }
  EXPECT_EQ(4u, server_->table_infos.size());
  load(table_path("almgrp", "HORN=2"), true);
  EXPECT_EQ(5u, server_->table_infos.size());
  EXPECT_FALSE(grid_->IsDirty());
}

TEST_F(GridLoading, WidthsTheUserGivesAreKeptPerTableName) {
  add("GROUP", "Group", 20);
  add("DESCR", "Description", 40);
  load("/apps/plant/ALARM/SHARED/ALMGRP");
  cells().user_resize_column(1, 3000);
  EXPECT_EQ("DESCR=3000", saved_widths("ALMGRP"));
  cells().user_resize_column(0, 1500);
  // Entries stand in the order the user gave the widths, not in column order: DESCR is column 1
  // and GROUP column 0.
  EXPECT_EQ("DESCR=3000,GROUP=1500", saved_widths("ALMGRP"));
  // The table of that name in another application takes them; building columns saves nothing.
  load("/apps/other/ALARM/SHARED/ALMGRP");
  EXPECT_EQ(1500, cells().get_ColumnWidth(0));
  EXPECT_EQ(3000, cells().get_ColumnWidth(1));
  EXPECT_EQ("DESCR=3000,GROUP=1500", saved_widths("ALMGRP"));

  // This width is set by the program, on the identifier column. The reset clears the saved text
  // and gives GROUP back its reckoned width of 600, but leaves column 2 alone.
  cells().put_ColumnWidth(2, 2500);
  probe().ResetColumnWidths();
  EXPECT_EQ("", saved_widths("ALMGRP"));
  EXPECT_EQ(600, cells().get_ColumnWidth(0));
  EXPECT_EQ(2500, cells().get_ColumnWidth(2));
}

TEST_F(GridLoading, TheTextOfAFailedLoadComesFromTheServersPairs) {
  // The pairs follow the two bars. The field's value replaces %s, and ValFldName and ValFldValue,
  // where present, are used instead of FldName and FldValue. A blank value leaves %s standing and
  // shows nothing after Value:, a source without a field gives the message alone, and one without
  // pairs gives no text.
  const struct {
    const char *source, *text;
  } cases[] = {
      {"TableInfo||Return Value = 530,Msg=Value %s bad,FldName=F,FldValue=V", "Value V bad\r\nField:F\r\nValue:V"},
      {"TableInfo||Return Value = 540,Msg=Bad %s,FldName=F,FldValue=V,ValFldName=G,ValFldValue=W",
       "Bad W\r\nField:G\r\nValue:W"},
      {"TableInfo||Msg=Bad %s,FldName=F,FldValue= ", "Bad %s\r\nField:F\r\nValue:"},
      {"TableInfo||Msg=No table", "No table"},
      {"TableInfo", ""},
  };
  for (const auto &c : cases) EXPECT_EQ(c.text, probe().ServerErrorText(c.source)) << c.source;
  // A NUL value stands for no value.
  EXPECT_EQ("Bad %s\r\nField:F\r\nValue:" + std::string(1, '\0'),
            probe().ServerErrorText("T||Msg=Bad %s,FldName=F,FldValue=" + std::string(1, '\0')));
}

TEST_F(GridLoading, AFailedLoadLeavesTheGridOnItsTableAndTellsWhy) {
  add("GROUP", "Group", 20);
  load(table_path("ALMGRP"));
  // An edit the failed load must not lose; the checks below also find the old path and the old two
  // columns, GROUP and the identifier.
  probe().updated().Add("ID1", "0");
  server_->fail_table_info = com::Error(536, "TableInfo||Return Value = 536,Msg=No table %s,TableName=ALMDEF",
                                        "No row");
  load(table_path("ALMDEF"));
  EXPECT_EQ(1, boxes());
  EXPECT_NE(std::string::npos, environment_.log().find("No table")) << environment_.log();
  std::string text;
  probe().record_path().PathText(true, true, 1, true, text);
  EXPECT_EQ(table_path("ALMGRP"), text);
  EXPECT_EQ(2, cells().ColumnCount());
  EXPECT_EQ(1, probe().updated().Count());
  // The same path again is tried again; an error without the server's source shows its description.
  server_->fail_table_info = com::Error(com::err::server_unavailable, "", "The server is gone");
  load(table_path("ALMDEF"));
  // ALMGRP once and ALMDEF twice: the failed path isn't taken as the loaded one, so asking for it
  // again reaches the server without force.
  EXPECT_EQ(3u, server_->table_infos.size());
  EXPECT_NE(std::string::npos, environment_.log().find("The server is gone")) << environment_.log();
  EXPECT_EQ(2, boxes());
}

TEST_F(GridLoading, ATableOfTheUsersDomainOffersBothDomainsForTags) {
  add("NAME", "Name", 20);
  load(table_path("ALMGRP"));
  EXPECT_EQ("SHARED", probe().possible_domains());
  load("/apps/plant/ALARM/USER/ALMGRP");
  EXPECT_EQ("SHARED,USER", probe().possible_domains());
}

TEST_F(GridLoading, TheCrossReferenceTableIsReadOnlyWithoutANewRowLine) {
  add("NAME", "Name", 20);
  server_->rows = 7;
  // Disabled beforehand so that the check after the load shows the XREF table turning the toolbar
  // on again.
  bool disabled = true;
  grid_->put_DisableToolbar(disabled);
  load(table_path("XREF"));
  EXPECT_TRUE(grid_->get_ReadOnly());
  EXPECT_FALSE(grid_->get_DisableToolbar());
  // Seven rows and no eighth line: a read-only grid has no new-row line to add to the count.
  EXPECT_EQ(7, cells().get_LineCount());
}

}  // namespace
}  // namespace qorvgrid::testing
