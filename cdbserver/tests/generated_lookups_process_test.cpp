// The lookups of IAppObjWrite as the template library and the tree meet them from another
// process, with the hub and a sink in processes of their own: the file on disk that a file path
// names, the announcements of written and removed files, the rows of a table with the values
// their related tables select on, and one row's fields.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "hub_sink.h"
#include "interfaces/app_obj_write.h"
#include "interfaces/qorv_tree.h"
#include "rows_application.h"

namespace {

using cdbserver::testing::arg;
using cdbserver::testing::HubSink;
using com::Variant;

constexpr const char *files_ac =
    "task \"FILES\", \"Files\"\n"
    "ct \"NOTES\", \"notes.txt\", \"Notes\"\n\tedit text\nend\n"
    "ct \"FIXED\", \"%s/fixed.txt\", \"Fixed\"\n\tedit text\nend\n";
constexpr const char *files_map = "\nAC \"files.ac\"\nBEGIN\n\tTASK \"FILES\"\n\tTITLE \"Files\"\n\tCT \"NOTES\"\n\tCT \"FIXED\"\nEND\n";

class GeneratedLookups : public cdbserver::testing::RowsApplication {
 protected:
  GeneratedLookups() : RowsApplication(5) {
    std::ofstream(install() + "/ac/files.ac") << files_ac;
    std::ofstream(install() + "/ac/ac2ct.map", std::ios::app) << files_map;
    writes_->put_Qorv(install());
  }

  // The file path of task, domain, section and file name.
  com::Ptr<qv::IRecordPath> file_path(const std::string &task, const std::string &domain, const std::string &section,
                                      const std::string &file) {
    auto path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    path->put_Application(app());
    path->put_Task(task);
    path->put_Domain(domain);
    path->AddLevel(section);
    path->SetFileName(file);
    return path;
  }
  std::string file_of(com::Ptr<qv::IRecordPath> path) { return com::CStr(writes_->FilePath(path)); }

  Variant server_ = com::CreateObject("QorvCDBServer.cQorv6");
  com::Ptr<qv::IAppObjWrite> writes_ = com::query<qv::IAppObjWrite>(server_.object());
};

TEST_F(GeneratedLookups, AFilePathNamesTheFileInItsSectionsDirectoryAndNothingOutsideIt) {
  const std::string in_user_rxl = app() + "/USER/rxl/";
  struct Case {
    std::string task, domain, section, file, expected;
  };
  const std::vector<Case> cases = {
      {"MATHLOGIC", "USER", "PROCS", "first.prg", in_user_rxl + "first.prg"},
      {"MATHLOGIC", "SHARED", "MAKEFILE", "rxl.mak", app() + "/SHARED/rxl/rxl.mak"},
      // The system files are named by their full path, whatever the section.
      {"ao_system_file_task", "USER", "ANY", "/opt/files/system.txt", "/opt/files/system.txt"},
      // A section without a directory answers its file pattern.
      {"FILES", "USER", "NOTES", "other.txt", "notes.txt"},
      // A name that is not a bare file name could leave the directory.
      {"MATHLOGIC", "USER", "PROCS", "..", ""},
      {"MATHLOGIC", "USER", "PROCS", "a/b.prg", ""},
      {"MATHLOGIC", "USER", "PROCS", "a\\b.prg", ""},
      {"MATHLOGIC", "USER", "PROCS", "/etc/passwd", ""},
      {"MATHLOGIC", "USER", "PROCS", "", ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.expected, file_of(file_path(c.task, c.domain, c.section, c.file))) << c.task << " " << c.file;
  }
  // A file pattern naming a file that exists is the answer as it stands.
  const std::string fixed = app() + "/USER/fixed.txt";
  std::ofstream(fixed) << "x";
  com::Ptr<qv::IRecordPath> existing = file_path("FILES", "USER", "FIXED", "fixed.txt");
  EXPECT_EQ(app() + "/USER/fixed.txt", file_of(existing));
  // A table path is no file path.
  com::Ptr<qv::IRecordPath> table = rows_path({"NUMBERS"});
  EXPECT_EQ("", file_of(table));
  // The tree answers by the same rule.
  com::Ptr<qv::IQorvTree> tree = com::query<qv::IQorvTree>(server_.object());
  for (const Case &c : {cases[0], cases[2]}) {
    EXPECT_EQ(c.expected, tree->FilePath(file_path(c.task, c.domain, c.section, c.file))) << c.file;
  }
}

TEST_F(GeneratedLookups, EachFileAnnouncementIsOneEventWithTheFileName) {
  HubSink sink;
  com::Ptr<qv::IRecordPath> written = file_path("MATHLOGIC", "USER", "PROCS", "first.prg");
  writes_->UpdatedFile(written);
  ASSERT_TRUE(sink.received(1));
  com::Ptr<qv::IRecordPath> removed = file_path("MATHLOGIC", "USER", "PROCS", "second.prg");
  writes_->DeletedFile(removed);
  ASSERT_TRUE(sink.received(2));
  const std::string log = sink.log();
  // The sink's members for the two file events are its eighth and ninth.
  EXPECT_EQ(0u, log.find("8(3):<")) << log;
  EXPECT_NE(std::string::npos, log.find(",first.prg\n9(3):<")) << log;
  EXPECT_EQ(",second.prg\n", log.substr(log.size() - 12)) << log;
  EXPECT_EQ(2, sink.count());
}

TEST_F(GeneratedLookups, RowsComeWithTheValuesTheirRelatedTablesSelectOn) {
  std::string needed = "ignored", start;
  Variant values, ids;
  int32_t all = 99999999;
  writes_->ReturnRecords(arg(rows_path({"HOUSE"})), needed, values, ids, start, all);
  // What ROOM and DOOR select on; HOUSE alone is a field of the table.
  EXPECT_NE(std::string::npos, needed.find("HOUSE")) << needed;
  ASSERT_EQ(1, values.array().ubound(1));
  ASSERT_EQ(3, values.array().ubound(2));
  for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ("H" + std::to_string(i), com::CStr(values.array().get({1, i})));
  EXPECT_EQ("1", com::CStr(ids.array().get({1})));  // a table without row identifiers numbers them

  writes_->ReturnRecords(arg(rows_path({"NUMBERS"})), needed, values, ids, start, all);
  EXPECT_EQ("", needed);
  EXPECT_EQ(0, values.array().ubound(1));
  EXPECT_EQ(5, values.array().ubound(2));
  EXPECT_EQ(5, ids.array().ubound());

  int32_t none = 0;
  writes_->ReturnRecords(arg(rows_path({"NUMBERS"})), needed, values, ids, start, none);
  EXPECT_EQ(0, values.array().ubound(2));
  EXPECT_EQ(0, ids.array().ubound());
}

TEST_F(GeneratedLookups, ARowsFieldsAreThePathsRowOrTheOneNamedAndAnUnknownRowHasNone) {
  std::string needed, start;
  Variant values, ids;
  int32_t two = 2;
  writes_->ReturnRecords(arg(rows_path({"NUMBERS"})), needed, values, ids, start, two);
  const std::string second = com::CStr(ids.array().get({2}));

  std::string row;
  const Variant of_path = writes_->ReturnRecordFields(arg(rows_path({"NUMBERS:" + second})), row);
  EXPECT_EQ(second, row);
  com::Ptr<qv::IFields> fields = com::query<qv::IFields>(of_path.object());
  EXPECT_EQ(number_name(2), fields->get_Item(Variant("NAME"))->get_Value());
  EXPECT_EQ("note 2", fields->get_Item(Variant("NOTE"))->get_Value());

  std::string unknown = "{00000000-0000-0000-0000-000000000000}";
  EXPECT_TRUE(writes_->ReturnRecordFields(arg(rows_path({"NUMBERS"})), unknown).is_nothing());

  com::Ptr<qv::IFields> kept = fields;
  EXPECT_FALSE(com::CBool(writes_->RecordExists(arg(rows_path({"NUMBERS"})), unknown, kept)));
  ASSERT_TRUE(kept);
  EXPECT_EQ(number_name(2), kept->get_Item(Variant("NAME"))->get_Value());
  com::Ptr<qv::IFields> found;
  std::string first = com::CStr(ids.array().get({1}));
  EXPECT_TRUE(com::CBool(writes_->RecordExists(arg(rows_path({"NUMBERS"})), first, found)));
  ASSERT_TRUE(found);
  EXPECT_EQ(number_name(1), found->get_Item(Variant("NAME"))->get_Value());
}

}  // namespace
