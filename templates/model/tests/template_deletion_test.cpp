// Deleting templates at the server: the rows on the template's ID, its page file and the
// announcement; templates in use, the root and the folders refused.
#include <filesystem>
#include <fstream>

#include "template_store_fixture.h"
#include "templatelib/ao_constants.h"

namespace servertest {
namespace {

// Fixture that writes templates straight into the database as rows, lets the server delete them
// and then compares the row counts of six class tables as one line of text. Helpers reach the
// database apart from the server, so a check doesn't rest on the server's own reading.
class TemplateDeletion : public TemplateStoreTest {
 protected:
  // A template row with its folder link, property row, cross reference and page row.
  void stored_template(const std::string &id, const std::string &name, int32_t kind = 0) const {
    template_row(id, name, kind);
    // Kind 0 is linked below the record folder and any other kind below the application folder, so
    // a test that needs another folder has to link the template itself.
    link(templatelib::template_root, kind == 0 ? templatelib::record_objects_folder : templatelib::application_objects_folder,
         "", id, "");
    // Both property tables get a row whatever the kind, so a deletion that cleared just the table
    // of the template's kind would leave a count of 1 behind.
    sql("INSERT INTO ClassRecordObjects (ID) VALUES ('" + id + "')");
    sql("INSERT INTO ClassFileObjects (ID) VALUES ('" + id + "')");
    sql("INSERT INTO ClassTVariablesXREF VALUES ('" + id + "', '{V}')");
    sql("INSERT INTO ClassWebPages (ClassID) VALUES ('" + id + "')");
  }
  // The rows of every class table that carry id, "table:count" each.
  std::string rows_of(const std::string &id) const {
    std::string found;
    for (const auto &[table, condition] :
         std::initializer_list<std::pair<const char *, const char *>>{
             {"ClassDefinitions", "ID = ?"},
             {"ClassRelationships", "ChildID = ? OR ParentID = ? OR ContainerID = ?"},
             {"ClassTVariablesXREF", "ClassID = ?"},
             {"ClassRecordObjects", "ID = ?"},
             {"ClassFileObjects", "ID = ?"},
             {"ClassWebPages", "ClassID = ?"}}) {
      std::string where = condition;
      // Puts the quoted ID in place of each question mark, three times for ClassRelationships. The
      // search restarts at the beginning, so an ID that itself held a question mark would keep the
      // loop from ending.
      for (size_t at; (at = where.find('?')) != std::string::npos;) where.replace(at, 1, "'" + id + "'");
      found += std::string(table) + ":" + rows(database(), std::string("SELECT COUNT(*) FROM ") + table + " WHERE " + where)[0] + " ";
    }
    return found;
  }
  // Compared as text with the result of rows_of, so it must keep the same table order and the
  // blank after the last count.
  static constexpr const char *all_gone =
      "ClassDefinitions:0 ClassRelationships:0 ClassTVariablesXREF:0 ClassRecordObjects:0 ClassFileObjects:0 "
      "ClassWebPages:0 ";
};

TEST_F(TemplateDeletion, ATemplateLinkedOnlyIntoItsFolderGoesWithEveryRowAndItsPageAndIsAnnounced) {
  com::Variant peer = listener();
  stored_template("{P}", "Pump");
  std::ofstream(app_ + "/APPOBJ/Pump.htm") << "page";
  variable_row("{V}", "Speed");
  EXPECT_TRUE(server_->DeleteObject(app_, "{P}", ""));
  EXPECT_EQ(all_gone, rows_of("{P}"));
  EXPECT_FALSE(std::filesystem::exists(app_ + "/APPOBJ/Pump.htm"));
  // The variable's definition outlives the template: its cross reference goes, the definition row
  // stays.
  EXPECT_EQ(Rows{"1"}, rows(database(), "SELECT COUNT(*) FROM ClassTVariableDefinitions"));
  EXPECT_EQ("7(2):" + app_ + ",{P}\n", heard(peer, 1));
}

TEST_F(TemplateDeletion, ATemplateUsedAsAChildIsRefusedAndKeepsItsRows) {
  stored_template("{P}", "Pump");
  // No template {K} is stored. The relationship row naming {P} as a child is enough to make it
  // count as used.
  link("{K}", "{K}", "", "{P}", "");
  const std::string before = rows_of("{P}");
  EXPECT_FALSE(server_->DeleteObject(app_, "{P}", ""));
  // The name differs from the stored one in case, and the refusal is the same as by ID.
  EXPECT_FALSE(server_->DeleteObject(app_, "", "pump"));
  EXPECT_EQ(before, rows_of("{P}"));
}

TEST_F(TemplateDeletion, AContainersInnerTreeGoesAndItsChildrenStay) {
  stored_template("{K}", "Box", qv::AOApplicationObject);
  stored_template("{A}", "A");
  link("{K}", "{K}", "", "{A}", "a");
  // The second {A} hangs below the first, yet its row still names {K} as the container, so both
  // links belong to the tree that goes with {K}.
  link("{K}", "{A}", "a", "{A}", "b");
  EXPECT_TRUE(server_->DeleteObject(app_, "{K}", ""));
  EXPECT_EQ(all_gone, rows_of("{K}"));
  // What remains is the link of {A} into its own folder, whose container is the root and not {K}.
  EXPECT_EQ((Rows{"TemplateLibRoot|TemplateLibConfigObjRoot||{A}|"}), links());
  EXPECT_EQ(Rows{"1"}, rows(database(), "SELECT COUNT(*) FROM ClassDefinitions WHERE ID = '{A}'"));
}

TEST_F(TemplateDeletion, ByNameTheIDFoundIsDeletedAndAnnouncedAndAnIDWithoutTemplateStillCounts) {
  com::Variant peer = listener();
  stored_template("{P}", "Pump");
  // An ID of blanks counts as none, so the name decides, in any case.
  EXPECT_TRUE(server_->DeleteObject(app_, "  ", "PUMP"));
  EXPECT_EQ(all_gone, rows_of("{P}"));
  // There are links for {ORPHAN} but no definition row. Deleting it still reports success and
  // clears the links.
  link("{ORPHAN}", "{ORPHAN}", "", "{X}", "");
  EXPECT_TRUE(server_->DeleteObject(app_, "{ORPHAN}", ""));
  EXPECT_EQ(Rows{}, links());
  EXPECT_FALSE(server_->DeleteObject(app_, "", "NoSuchTemplate"));
  EXPECT_FALSE(server_->DeleteObject(dir_ / "nowhere", "{P}", ""));
  // The two successful deletions are announced in order, the second by its ID alone. The unknown
  // name and the directory that doesn't exist add no line.
  EXPECT_EQ("7(2):" + app_ + ",{P}\n7(2):" + app_ + ",{ORPHAN}\n", heard(peer, 2));
}

TEST_F(TemplateDeletion, TheRootAndTheFoldersAreNeverDeleted) {
  stored_template("{P}", "Pump");
  stored_template("{K}", "Box", qv::AOApplicationObject);
  const Rows before = links();
  for (const char *id : {templatelib::template_root, templatelib::record_objects_folder,
                         templatelib::file_objects_folder, templatelib::application_objects_folder}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(server_->DeleteObject(app_, id, ""));
    EXPECT_FALSE(server_->DeleteObject(app_, com::LCase(id), ""));
    // The IDs are tried as names too, so neither way of addressing a template gets at the root or
    // a folder.
    EXPECT_FALSE(server_->DeleteObject(app_, "", id));
  }
  EXPECT_EQ(before, links());
  // {P} and {K} account for two of the five rows. The other three were in the database before the
  // test stored anything.
  EXPECT_EQ(Rows{"5"}, rows(database(), "SELECT COUNT(*) FROM ClassDefinitions"));
}

TEST_F(TemplateDeletion, ATemplateNamedOutsideThePageDirectoryTouchesNoFile) {
  // Joined to the page directory, this name would lead to x.htm one level up. The rows must go
  // while that file stays.
  stored_template("{P}", "../x");
  std::ofstream(app_ + "/x.htm") << "not a page";
  EXPECT_TRUE(server_->DeleteObject(app_, "{P}", ""));
  EXPECT_EQ(all_gone, rows_of("{P}"));
  EXPECT_TRUE(std::filesystem::exists(app_ + "/x.htm"));
}

}  // namespace
}  // namespace servertest
