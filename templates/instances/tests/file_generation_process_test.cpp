// The text files of a file template's instances, through the configuration database server in its
// own process (which places them by the sample's REPORTS entry, in the domain's gen directory) and
// announced through the table-change hub to a sink in this process.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ado/command.h"
#include "com/create.h"
#include "com/error.h"
#include "file_generation_fixture.h"

namespace instancetest {
namespace {

// The header is changed before report() makes the node, because a node takes the template's
// properties as they are then. The lone byte E9 is not valid UTF-8 and must reach the file as that
// same single byte. The line end follows the footer only, so header, line and footer run together.
TEST_F(FileGeneration, ASeparateFileIsHeaderTextAndFooterWithALineEndAndIsAnnounced) {
  set("FileHeaderText", "head {Name}\xE9|");
  com::Ptr<templatelib::AOIObject> G = report();
  ASSERT_TRUE(generate(G, 1, "tank1", "full"));
  EXPECT_EQ(bytes(gen("tank1.txt")), "head tank1\xE9|line full|foot tank1\r\n");
  EXPECT_EQ(G->get_GeneratedFileOwner(), qv::AOFileOwnedByAO);
  EXPECT_EQ(G->get_GeneratedFilePath(), gen("tank1.txt"));
  EXPECT_EQ(events(), std::vector<std::string>{updated("tank1.txt")});

  // The FileIDs row keeps the whole path text, which a record path reads back.
  EXPECT_EQ(rows(database(), "SELECT InstanceNumber, FilePath, Path, OwnedByAO FROM FileIDs"),
            Rows{"1|" + gen("tank1.txt") + "|" + record_path("tank1.txt") + "|0"});
  // A fresh record path object parses the stored text, so the file name and application can come
  // from nothing but that text.
  auto path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  path->SetPathText(G->get_GeneratedFileRecordPath());
  std::string file_name;
  path->FileName(file_name);
  EXPECT_EQ(file_name, "tank1.txt");
  EXPECT_EQ(path->get_Application(), app_);
}

// Action 0 leaves a file that is already there, gives its ownership to others and announces
// nothing; action 1 replaces it, owns it and announces it. In both cases generate still returns
// true.
TEST_F(FileGeneration, AnExistingFileIsLeftOrReplacedByTheExistsAction) {
  struct Case {
    const char *action;
    bool replaced;
  };
  for (const Case &c : {Case{"0", false}, Case{"1", true}}) {
    SCOPED_TRACE(c.action);
    set("FileExistsAction", c.action);
    // The old contents are written again for each case, before the stat that later times are
    // compared with.
    write(gen("tank1.txt"), "old");
    struct stat before;
    ASSERT_EQ(::stat(gen("tank1.txt").c_str(), &before), 0);
    // An object ID per case, {REPORT-0} and then {REPORT-1}, keeps the instance rows of the first
    // case apart from the second.
    com::Ptr<templatelib::AOIObject> G = report(std::string("{REPORT-") + c.action + "}");
    ASSERT_TRUE(generate(G, 1, "tank1", "full"));
    struct stat after;
    ASSERT_EQ(::stat(gen("tank1.txt").c_str(), &after), 0);
    if (c.replaced) {
      EXPECT_EQ(bytes(gen("tank1.txt")), "head tank1|line full|foot tank1\r\n");
      EXPECT_EQ(G->get_GeneratedFileOwner(), qv::AOFileOwnedByAO);
      EXPECT_EQ(events(), std::vector<std::string>{updated("tank1.txt")});
    } else {
      EXPECT_EQ(bytes(gen("tank1.txt")), "old");
      // Equal bytes alone would not rule out a rewrite with the same contents. The modification
      // time shows that the file was not written in place, the inode that no other file was moved
      // over it.
      EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
      EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(G->get_GeneratedFileOwner(), qv::AOFileOwnedByOther);
      EXPECT_EQ(events(), std::vector<std::string>{});
    }
  }
}

// 7 is neither the shared form (0) nor the separate one (1). The call still succeeds and the node
// names the library as owner, so neither the owner nor the event proves that a file exists.
TEST_F(FileGeneration, AnUnknownCreationWritesNothingButIsAnnouncedAsTheLibrarysFile) {
  set("FileObjectCreation", "7");
  com::Ptr<templatelib::AOIObject> G = report();
  EXPECT_TRUE(generate(G, 1, "tank1", "full"));
  EXPECT_FALSE(std::filesystem::exists(gen("tank1.txt")));
  EXPECT_EQ(G->get_GeneratedFileOwner(), qv::AOFileOwnedByAO);
  EXPECT_EQ(events(), std::vector<std::string>{updated("tank1.txt")});
}

// Puts all instances with the same {Group} into one file by naming the file after the group
// instead of {Name}. These settings run after the base constructor's and override them. The file
// is written at EndServerAction, so each test brackets its generate calls with BeginServerAction
// and EndServerAction.
class SharedFile : public FileGeneration {
 protected:
  SharedFile() {
    set("FileObjectCreation", "0");
    set("FileRecordPath", "MATHLOGIC/SHARED/REPORTS!$FILENAME={Group}.txt");
    set("FileHeaderText", "head {Name}|");
    set("FileFooterText", "foot {Name}");
  }
};

TEST_F(SharedFile, IsWrittenOnceAtTheEndFromTheInstancesInNumberOrder) {
  com::Ptr<templatelib::AOIObject> G = report();
  server_->BeginServerAction();
  // Generated as 5, 1, 2 to show that the order of the calls does not matter: the lines come out
  // as t1, t2, t5, the header takes its name from the lowest instance (n1) and the footer from the
  // highest (n5).
  for (const int32_t n : {5, 1, 2}) ASSERT_TRUE(generate(G, n, "n" + std::to_string(n), "t" + std::to_string(n)));
  // So far the file is only queued, yet the node already knows its owner and path.
  EXPECT_FALSE(std::filesystem::exists(gen("G.txt")));
  EXPECT_EQ(G->get_GeneratedFileOwner(), qv::AOFileOwnedByAO);
  EXPECT_EQ(G->get_GeneratedFilePath(), gen("G.txt"));
  server_->EndServerAction();
  EXPECT_EQ(bytes(gen("G.txt")), "head n1|line t1|line t2|line t5|foot n5\r\n");
  EXPECT_EQ(events(), std::vector<std::string>{updated("G.txt")});
}

// Two objects of one template, {A} with instance 1 and {B} with instance 2. With base name G for
// both, one file opens with a1's header and closes with b2's footer; with G and H, each object
// gets a complete file of its own.
TEST_F(SharedFile, ObjectsShareAFileByBaseNameAndTemplate) {
  struct Case {
    const char *what;
    const char *second_group;
    std::vector<std::string> files;  // file name, then its bytes
  };
  const Case cases[] = {
      {"the same base name", "G", {"G.txt", "head a1|line a|line b|foot b2\r\n"}},
      {"another base name", "H", {"G.txt", "head a1|line a|foot a1\r\n", "H.txt", "head b2|line b|foot b2\r\n"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The instance rows go along with the files, so the second case starts without stored
    // instances of the first.
    std::filesystem::remove_all(app_ + "/SHARED/gen");
    sql("DELETE FROM InstanceDefinitions");
    sql("DELETE FROM InstanceDetails");
    sql("DELETE FROM InstanceRelationships");
    sql("DELETE FROM TVariableValues");
    server_->BeginServerAction();
    ASSERT_TRUE(generate(report("{A}"), 1, "a1", "a", "G"));
    ASSERT_TRUE(generate(report("{B}"), 2, "b2", "b", c.second_group));
    server_->EndServerAction();
    std::vector<std::string> announced;
    // The list holds pairs of name and bytes, hence the step of two. The events are expected in
    // the same order as the pairs.
    for (size_t i = 0; i < c.files.size(); i += 2) {
      EXPECT_EQ(bytes(gen(c.files[i])), c.files[i + 1]);
      announced.push_back(updated(c.files[i]));
    }
    EXPECT_EQ(events(), announced);
  }
}

TEST_F(SharedFile, IsLeftAsItWasAfterAnErrorOrAnUnknownVariableInItsHeader) {
  write(gen("G.txt"), "old");
  com::Ptr<templatelib::AOIObject> G = report();
  server_->BeginServerAction();
  ASSERT_TRUE(generate(G, 1, "n1", "t1"));
  // Set after the instance was generated but before the action ends, so it is the closing rewrite
  // that the pending error holds back.
  server_->SetLastError(999, "failed", "test");
  server_->EndServerAction();
  EXPECT_EQ(bytes(gen("G.txt")), "old");

  // Without this the second round would leave the file alone because of the old error, and the
  // unknown {Foo} in the header would go untested.
  server_->ClearLastError();
  set("FileHeaderText", "head {Foo}|");
  server_->BeginServerAction();
  ASSERT_TRUE(generate(G, 2, "n2", "t2"));
  server_->EndServerAction();
  EXPECT_EQ(bytes(gen("G.txt")), "old");
  // Asked once for both rounds, so neither may have announced anything.
  EXPECT_EQ(events(), std::vector<std::string>{});
}

TEST_F(SharedFile, WithoutInstancesLeftIsDeletedAndAnnouncedForTheQueuedPath) {
  write(gen("G.txt"), "old");
  server_->BeginServerAction();
  // Queues the rewrite directly, with no instance generated for base name G. The rewrite then
  // finds nothing to write and removes the file, and the event carries the record path passed
  // here.
  server_->QueueFileRewrite(app_, "G", report_id, gen("G.txt"), record_path("G.txt"));
  server_->EndServerAction();
  EXPECT_FALSE(std::filesystem::exists(gen("G.txt")));
  EXPECT_EQ(events(), std::vector<std::string>{deleted("G.txt")});
}

// With no instances the first rewrite would be a deletion, as in the test before, but its path
// lies outside the application and the file stays. The second has an instance to write but no
// directory to write into.
TEST_F(SharedFile, OutsideTheApplicationOrUnwritableIsNeitherDeletedNorAnnounced) {
  const std::string outside = dir_ / "outside.txt";
  write(outside, "theirs");
  server_->BeginServerAction();
  server_->QueueFileRewrite(app_, "G", report_id, outside, record_path("G.txt"));
  server_->EndServerAction();
  EXPECT_EQ(bytes(outside), "theirs");

  // A plain file in place of the gen directory makes G.txt impossible to create. generate still
  // returns true, because the writing waits for EndServerAction.
  write(app_ + "/SHARED/gen", "plain");
  com::Ptr<templatelib::AOIObject> G = report();
  server_->BeginServerAction();
  ASSERT_TRUE(generate(G, 1, "n1", "t1"));
  server_->EndServerAction();
  EXPECT_EQ(bytes(app_ + "/SHARED/gen"), "plain");
  EXPECT_EQ(events(), std::vector<std::string>{});
}

// Replacing {Name} turns "<{Name}|{Note}>" into "<x{Note}|{Note}>"; replacing {Note} then fills
// both places and gives "<xy|y>". A value may therefore refer to a variable whose turn is still to
// come.
TEST_F(FileGeneration, SubstitutionReplacesValuesInTurnAndRefusesAnUnknownName) {
  com::Ptr<templatelib::AOIObject> G = report();
  G->LocateVariableFiles(G->get_AppObject()->FindVariable("Name"), com::Variant(std::string("x{Note}")));
  G->LocateVariableFiles(G->get_AppObject()->FindVariable("Note"), com::Variant(std::string("y")));
  // The value of Name brings a reference to Note, which comes later in the text.
  EXPECT_EQ(server_->SubstituteVars("<{Name}|{Note}>", G), "<xy|y>");
  try {
    server_->SubstituteVars("a {Foo} b", G);
    // Without this line a call that raises nothing would pass unnoticed.
    ADD_FAILURE() << "an unknown name was substituted";
  } catch (const com::Error &error) {
    EXPECT_EQ(error.number(), 999);
    EXPECT_EQ(error.source(), "AOObjectServer:SubstituteVars");
    EXPECT_EQ(error.description(), "Error retrieving variable  Foo ");
  }
}

// Paths that template texts, values or the installation steer out of the application directory.
TEST_F(FileGeneration, AFileOutsideTheApplicationIsRefusedWithNothingWrittenOrAnnounced) {
  const std::string outside = dir_ / "outside";
  std::filesystem::create_directories(outside);
  write(outside + "/existing.txt", "theirs");
  {
    // Adds an entry to the fixture's copy of the installation, so the sample itself stays
    // unchanged. The second case reaches the outside file through it.
    std::ofstream ac(qorv_ + "/ac/mathlogic.ac", std::ios::app);
    ac << "\nct \"ELSEWHERE\", \"" << outside << "/existing.txt\", \"Elsewhere\"\n\tedit text\nend\n";
  }
  struct Case {
    const char *what;
    std::string record_path;
    std::string name;
    std::function<void()> prepare;
  };
  const Case cases[] = {
      {"a value leading out", "MATHLOGIC/SHARED/REPORTS!$FILENAME={Name}.txt", "../../outside/new", [] {}},
      {"a text entry naming a file outside", "MATHLOGIC/SHARED/ELSEWHERE!$FILENAME={Name}", "existing.txt", [] {}},
      {"gen a link to a directory outside", "MATHLOGIC/SHARED/REPORTS!$FILENAME={Name}.txt", "new",
       [&] { ASSERT_EQ(::symlink(outside.c_str(), (app_ + "/SHARED/gen").c_str()), 0); }},
      {"gen a plain file", "MATHLOGIC/SHARED/REPORTS!$FILENAME={Name}.txt", "new",
       [&] { write(app_ + "/SHARED/gen", "plain"); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Removes a link itself and not what it points to, so clearing up after the link case leaves
    // the outside directory intact for the next one.
    std::filesystem::remove_all(app_ + "/SHARED/gen");
    c.prepare();
    set("FileRecordPath", c.record_path);
    set("FileExistsAction", "1");
    // The node is made after both settings so that it takes them. Exists action 1 would replace an
    // existing file, so "theirs" can survive only because the path is refused.
    com::Ptr<templatelib::AOIObject> G = report();
    // A separate file is written during the call, so the refusal shows in the result, unlike a
    // shared file's, which comes at the end of the action.
    EXPECT_FALSE(generate(G, 1, c.name, "full"));
    EXPECT_EQ(bytes(outside + "/existing.txt"), "theirs");
    EXPECT_FALSE(std::filesystem::exists(outside + "/new.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "new.txt"));
    EXPECT_EQ(events(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace instancetest
