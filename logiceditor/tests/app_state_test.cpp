// The editor's command line and its process-wide state: the procedure commands a path makes
// available, and the colouring language the language data gives.
#include <gtest/gtest.h>

#include "CMLApp.h"
#include "CMLCommandLineInfo.h"
#include "logic_sample.h"

namespace exprit {
namespace {

// The arguments of one start and what the parsed line should answer: three paths taken by position
// and three flags.
struct LineCase {
  std::vector<std::string> arguments;
  std::string file, install, app;
  bool registers, unregisters, server;
};

// Position 0 is the file, 1 the installation and 2 the application directory, and a flag uses up
// its position. So "/Embedding file qorv qvapp" gives no file, installs from "file", takes "qorv"
// as the application and drops "qvapp". A leading slash alone makes no flag: "/opt/q" counts as a
// plain parameter.
TEST(CommandLine, PlainParametersCountTheirPositionFlagsIncluded) {
  const LineCase cases[] = {
      {{"/Embedding", "file", "qorv", "qvapp"}, "", "file", "qorv", false, false, true},
      {{"/Create", "file.prg"}, "", "file.prg", "", false, false, false},
      {{"file.prg", "/Create"}, "file.prg", "", "", false, false, false},
      {{"x.prg", "/opt/q", "/srv/app", "-Automation"}, "x.prg", "/opt/q", "/srv/app", false, false, true},
      {{"a.prg", "-REGSERVER"}, "a.prg", "", "", true, false, false},
      {{"-unregserver"}, "", "", "", false, true, false},
  };
  for (const LineCase &c : cases) {
    CMLCommandLineInfo line{com::ServerCommand(c.arguments)};
    std::string shown = c.arguments[0];
    EXPECT_EQ(c.file, line.file_name()) << shown;
    EXPECT_EQ(c.install, line.install_dir()) << shown;
    EXPECT_EQ(c.app, line.app_dir()) << shown;
    EXPECT_EQ(c.registers, line.reg_server()) << shown;
    EXPECT_EQ(c.unregisters, line.unreg_server()) << shown;
    EXPECT_EQ(c.server, line.server_mode()) << shown;
  }
}

TEST(CommandState, AProcedurePathMakesTheCommandsAvailableAndAMakeFileKeepsDisplayTag) {
  CMLApp app;
  app.SetCurrentPath("/app/shared/procs/x.prg");  // stored lower-cased by the document
  app.UpdateCommandState();
  EXPECT_EQ(1, app.command_flags().insert_procedure);
  EXPECT_EQ(1, app.command_flags().display_tag);
  EXPECT_EQ(1, app.ValidationEnabled());
  app.SetCurrentPath("/app/shared/rxl/rxl.mak");
  app.UpdateCommandState();
  EXPECT_EQ(0, app.command_flags().insert_procedure);
  EXPECT_EQ(0, app.command_flags().triggers);
  EXPECT_EQ(1, app.command_flags().display_tag);
  EXPECT_EQ(0, app.ValidationEnabled());

  // A new object, since display_tag would still be set from the procedure path above.
  CMLApp fresh;
  // None of these is a procedure path: "prg" has no dot, and the upper-case extension does not
  // match because the path is expected in lower case.
  for (const char *path : {"", "prg", "/A/X.PRG"}) {
    fresh.SetCurrentPath(path);
    fresh.UpdateCommandState();
    EXPECT_EQ(0, fresh.command_flags().display_tag) << path;
    EXPECT_EQ(0, fresh.command_flags().first_error) << path;
  }
  fresh.SetProcName("PROC ");
  EXPECT_EQ("", fresh.GetProcName());
  fresh.SetProcName("PROC p");
  EXPECT_EQ("PROC p", fresh.GetProcName());
}

class ColouringLanguage : public testing::LogicSample {};

TEST_F(ColouringLanguage, KeywordsJoinTheTagNamesOfTheDomainsShown) {
  CMLApp editor;
  editor.SetInstallDir(install());
  editor.SetAppDir(app());
  ASSERT_EQ(0, editor.language_data().GatherData());
  ASSERT_EQ(0, editor.GetHelperObjDataAgain());
  EXPECT_EQ(1, editor.ValidationEnabled());
  const std::string shared = editor.language().keywords();
  // The empty line comes from the line end GetTagNames puts after the last name, followed by the
  // separator before the reserved words.
  EXPECT_NE(std::string::npos, shared.find("\nTANK\nPUMP1\nSETPOINT\n\nadd_tag\n"));
  EXPECT_EQ(std::string::npos, shared.find("OPERATOR"));
  // "\nunsigned" is 9 characters long, so finding it at size - 9 means the list ends with it.
  EXPECT_EQ(shared.size() - 9, shared.find("\nunsigned"));
  EXPECT_EQ("BEGIN\n{", editor.language().begin_scope());
  EXPECT_EQ("#\n'", editor.language().single_line_comments());
  EXPECT_EQ(';', editor.language().terminator());

  editor.SetDomain(1);
  ASSERT_EQ(0, editor.GetHelperObjDataAgain());
  // Domain 1 adds the user names behind the unchanged shared text, again with a line end after the
  // last name.
  EXPECT_EQ(shared + "\nOPERATOR\n", editor.language().keywords());
}

}  // namespace
}  // namespace exprit
