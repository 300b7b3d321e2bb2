/*
 * Builds the files and rows that the editor's tests run on. The constructor copies the sample,
 * lays the fixture's definitions over it and patches the table map to match, then opens a session
 * to add a tag and related rows through the library. The files are changed before that session
 * opens, and it is closed again before a derived fixture opens its own. A failing ASSERT leaves
 * just the helper it stands in.
 */
#include "tageditor_sample.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <utility>

#include "qvcfg.h"
#include "tables/definition_search.h"

namespace tageditor::testing {
namespace {

namespace fs = std::filesystem;
using Values = std::initializer_list<std::pair<const char *, const char *>>;

// Binary mode keeps the line ends as they are. A file that cannot be opened gives an empty text.
std::string file_text(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The map names SCALE.AC where it named scaling.ac, and the two new definitions after it.
void rewrite_map(const fs::path &install) {
  fs::path map = install / "ac" / "ac2ct.map";
  std::string text = file_text(map);
  const std::string old_entry = "AC \"scaling.ac\"\nBEGIN\n\tTASK \"SCALING\"";
  size_t at = text.find(old_entry);
  // With npos the replace below would throw; the assertion says instead that the sample has
  // changed, and the map stays as copied.
  ASSERT_NE(std::string::npos, at) << "the sample's map changed";
  text.replace(at, old_entry.size(), "AC \"SCALE.AC\"\nBEGIN\n\tTASK \"SCALE\"");
  text += file_text(QV_TAGEDITOR_FIXTURES "/install/ac/ac2ct.map.add");
  // The whole map has been read by now, so truncating it loses nothing. The temporary stream
  // closes at the end of the statement, which flushes the text.
  std::ofstream(map, std::ios::binary) << text;
}

void lay_fixture_over(const fs::path &install, const fs::path &app) {
  fs::copy(QV_TAGEDITOR_FIXTURES "/install", install,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  // This is a fragment that rewrite_map reads from the fixture directory, so the copy is not
  // needed.
  fs::remove(install / "ac" / "ac2ct.map.add");
  // The cross-reference page cuts a field's title at "/".
  fs::path xref = install / "ac" / "xref.ac";
  std::string definition = file_text(xref);
  const std::string subrow = "\"XREFSUBRID\", \"CHARACTER\", 16, , , , , , \"b\"";
  size_t subrow_at = definition.find(subrow);
  ASSERT_NE(std::string::npos, subrow_at) << "the sample's xref.ac changed";
  // Inserted directly behind the field's text, the heading becomes that field's title; the X-Ref
  // test expects "Sub" of it.
  definition.insert(subrow_at + subrow.size(), " heading \"Sub/Row\", 8");
  std::ofstream(xref, std::ios::binary) << definition;
  fs::remove(install / "ac" / "scaling.ac");
  fs::remove(app / "scale.cdb");
  fs::remove(app / "scale.mdx");
  rewrite_map(install);
}

// The tag and the error are created and destroyed here; objects comes from the session and is not
// released.
void add_tag(QVCFG_SESS *session, const char *name, const char *type, const char *dimensions) {
  QVCFG_CDB *objects = nullptr;
  QVCFG_TAG *tag = nullptr;
  QVCFG_VALERR *error = nullptr;
  ASSERT_EQ(0, qvCfgObj_get_cdb(session, &objects));
  ASSERT_EQ(0, qvCfgTag_create(&tag));
  ASSERT_EQ(0, qvCfgValErr_create(&error));
  for (auto [attribute, value] : {std::pair{QVCFGTAG_ATTR_NAME, name}, {QVCFGTAG_ATTR_DOMAIN, "SHARED"},
                                  {QVCFGTAG_ATTR_TYPE, type}, {QVCFGTAG_ATTR_DIMEN, dimensions},
                                  {QVCFGTAG_ATTR_PERWHEN, "NONE"}, {QVCFGTAG_ATTR_CHGBITS, "OFF"}}) {
    qvCfgTag_set_attrval(tag, attribute, value);
  }
  EXPECT_EQ(0, qvCfgObj_add(objects, tag, error))
      << name << ": " << qvCfgValErr_get_fldname(error) << " " << qvCfgValErr_get_valmsg(error);
  qvCfgValErr_destroy(&error);
  qvCfgTag_destroy(&tag);
}

// A row of table: the parents' related values (the current rows of their selections), the
// domain SHARED and the values given.
void insert_row(QVCFG_CDB *table, Values values) {
  // This comes first, so that the domain and the given values are set over what the parents
  // supply.
  qvCfgCDB_select_criteria(table);
  QVCFG_DOMFLD *domain = nullptr;
  if (qvCfgCDB_get_domfld(table, &domain) == 0) qvCfgDom_set_value(domain, "SHARED");
  for (auto [name, value] : values) {
    QVCFG_FLD *field = nullptr;
    ASSERT_EQ(0, qvCfgCDB_find_fld(table, name, &field)) << name;
    qvCfgFld_set_value(field, value);
    // A header table's key columns are its select fields too.
    for (int32_t index = 0; index < qvCfgCDB_num_selfld(table); ++index) {
      QVCFG_SELFLD *select = nullptr;
      qvCfgCDB_nth_selfld(table, index, &select);
      // qvCfgSel_set_value is given a writable pointer, so the constant text is copied, afresh for
      // each select field.
      std::string text = value;
      if (std::string(qvCfgSel_get_name(select)) == name) qvCfgSel_set_value(select, text.data());
    }
  }
  QVCFG_VALERR *error = nullptr;
  qvCfgValErr_create(&error);
  EXPECT_EQ(0, qvCfgCDB_row_insert(table, error))
      << qvCfgCDB_get_name(table) << ": " << qvCfgValErr_get_fldname(error) << " " << qvCfgValErr_get_valmsg(error);
  qvCfgValErr_destroy(&error);
}

// The header table of a definition and the table related to it, its tables open.
struct Tables {
  QVCFG_AC *ac = nullptr;
  QVCFG_CDB *header = nullptr, *child = nullptr;
};

Tables open_tables(QVCFG_SESS *session, const char *file, const char *header, const char *child) {
  Tables tables;
  // EXPECT with a return of its own, because gtest's ASSERT cannot be used in a function that
  // returns a value. The caller then gets null tables.
  EXPECT_EQ(0, FindAcByFile(session, file, &tables.ac)) << file;
  if (tables.ac == nullptr) return tables;
  int32_t opened = qvCfgAC_open_cdbs(tables.ac, 1);
  EXPECT_TRUE(opened == 0 || opened == QVCFG_E_ISOPEN) << file << " " << opened;
  FindHeaderTable(tables.ac, header, &tables.header);
  if (child != nullptr) {
    EXPECT_EQ(0, FindTableInTree(tables.header, child, &tables.child)) << child;
  }
  return tables;
}

// Inserts the header row, then the children below it.
void insert_family(const Tables &tables, Values header, std::initializer_list<Values> children) {
  insert_row(tables.header, header);
  // The selection makes a header row current, and children inserted before select_end take their
  // related values from it. With no children, as for SCALE, the null tables.child is not used.
  qvCfgCDB_select_begin(tables.header);
  ASSERT_EQ(0, qvCfgCDB_select_first(tables.header));
  for (Values child : children) insert_row(tables.child, child);
  qvCfgCDB_select_end(tables.header);
  qvCfgAC_close_cdbs(tables.ac);
}

void write_rows(QVCFG_SESS *session) {
  insert_family(open_tables(session, "AL_DEF.AC", "AL_GROUP", "AL_INFO"), {{"GRPNAM", "PUMPS"}},
                {{{"ATAG", "FLOW"}, {"ALMTYP", "HI"}},
                 {{"ATAG", "TANK[0].LEVEL"}, {"ALMTYP", "LO"}, {"ALMACK", "PUMP1"}}});
  insert_family(open_tables(session, "SCALE.AC", "SCALE", nullptr), {{"STAG", "FLOW"}, {"DBTYPE", "ABSOLUTE"}}, {});
  insert_family(open_tables(session, "TRENDKEEP.AC", "TRENDHDR", "TRENDOVR"), {{"LOGTBL", "HOURLY"}},
                {{{"LTAG", "SETPOINT"}, {"LOGUNIT", "SECONDS"}}});
}

}  // namespace

TagEditorSample::TagEditorSample() {
  fs::copy(QV_SAMPLES_DIR "/install", dir_ / "install", fs::copy_options::recursive);
  fs::copy(QV_SAMPLES_DIR "/app", dir_ / "app", fs::copy_options::recursive);
  lay_fixture_over(dir_ / "install", dir_ / "app");
  QVCFG_SESS *session = nullptr;
  EXPECT_EQ(0, qvCfgSess_open(install().c_str(), app().c_str(), &session));
  // EXPECT lets the constructor go on, so without a session it has to leave here.
  if (session == nullptr) return;
  add_tag(session, "GRID", "ANALOG", "3,4");
  write_rows(session);
  qvCfgSess_close(&session);
}

void TagEditorSample::set_application_release(const std::string &release) const {
  std::string path = app() + "/qvapp.id";
  std::stringstream rewritten;
  std::istringstream lines(file_text(path));
  for (std::string line; std::getline(lines, line);) {
    // rfind from position 0 matches at the start of the line alone. With release "4.1" that line
    // becomes "Release: 4.1"; other lines are copied.
    rewritten << (line.rfind("Release:", 0) == 0 ? "Release: " + release : line) << "\n";
  }
  std::ofstream(path) << rewritten.str();
}

}  // namespace tageditor::testing
