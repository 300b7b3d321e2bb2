// Paths as the launcher hands them on: normalised local paths, shares of this machine made
// local, and the programs it may start from Bin.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "NormalizePath.h"
#include "ProgramExists.h"
#include "RewriteArguments.h"
#include "com/testing/com_environment.h"
#include "settings/settings.h"

namespace {

namespace fs = std::filesystem;
using launcher::NormalizePath;

class LauncherPaths : public com::testing::ComTest {
 protected:
  // Builds a small tree with mixed case in its names and registers srv/apps as the share "apps" of
  // this machine, which the share tests below rely on.
  void SetUp() override {
    root_ = fs::path(environment_.runtime_dir()) / "tree";
    fs::create_directories(root_ / "srv/apps/plant");
    fs::create_directories(root_ / "srv/apps/p q");
    fs::create_directories(root_ / "inst/Bin/Sub");
    std::ofstream(root_ / "inst/Bin/tabrun") << "x";
    std::ofstream(root_ / "outside") << "x";
    // An entry of Bin whose target lies outside it, for the program test.
    fs::create_symlink(root_ / "outside", root_ / "inst/Bin/link");
    settings::Changes changes;
    changes.set_value("SYSTEM\\CurrentControlSet\\Services\\LanmanServer\\Shares", "apps",
                      (root_ / "srv/apps").string());
    ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, changes));
  }
  std::string at(const std::string &relative) const { return (root_ / relative).string(); }
  fs::path root_;
};

TEST_F(LauncherPaths, ExistingPathsBecomeTheirNormalNativeFormAndOthersFail) {
  std::string out;
  // The case is corrected, and the doubled slash, the ".", the "Plant/.." and the trailing slash
  // all drop out.
  EXPECT_TRUE(NormalizePath(at("SRV//apps/./Plant/../plant/"), out));
  EXPECT_EQ(at("srv/apps/plant"), out);
  // A failure still fills the output with the path, so callers must go by the returned value.
  EXPECT_FALSE(NormalizePath(at("srv/none"), out));
  EXPECT_EQ(at("srv/none"), out);
  // Nothing names no directory, not the current one.
  EXPECT_FALSE(NormalizePath("", out));
  EXPECT_EQ("", out);
  // An existing path longer than 259 characters is refused rather than cut.
  std::string deep = at("srv/apps/plant") + "/" + std::string(200, 'a') + "/" + std::string(100, 'b');
  fs::create_directories(deep);
  EXPECT_FALSE(NormalizePath(deep, out));
  EXPECT_EQ(deep, out);
}

TEST_F(LauncherPaths, SharesOfThisMachineBecomeTheirDirectories) {
  // The array starts zeroed and its last byte is never offered, so the name is terminated even if
  // it was cut.
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  struct Case {
    std::string path;
    bool ok;
    std::string expected;
  };
  // The share's name matches in any case. Unlike a local path, what follows it need not exist:
  // "missing\x" is appended with slashes. Another host, an unknown share or a missing share name
  // fails and gives the path back unchanged.
  const Case cases[] = {
      {"\\\\localhost\\APPS\\plant", true, at("srv/apps/plant")},
      {std::string("\\\\") + host + "\\apps", true, at("srv/apps")},
      {"\\\\localhost\\apps\\missing\\x", true, at("srv/apps") + "/missing/x"},
      {"\\\\otherhost\\apps\\plant", false, "\\\\otherhost\\apps\\plant"},
      {"\\\\localhost\\nosuch\\plant", false, "\\\\localhost\\nosuch\\plant"},
      {"\\\\localhost", false, "\\\\localhost"},
  };
  for (const Case &c : cases) {
    std::string out;
    EXPECT_EQ(c.ok, NormalizePath(c.path, out)) << c.path;
    EXPECT_EQ(c.expected, out) << c.path;
  }
}

TEST_F(LauncherPaths, ArgumentsNamingSharesOfThisMachineGetLocalPaths) {
  // A share is found behind an option's letters, inside quotes and more than once in a line.
  // Quotes are kept, and in them a blank belongs to the path. Single backslashes, other hosts and
  // unknown shares stay as they are.
  const std::pair<std::string, std::string> cases[] = {
      {"-a\\\\localhost\\apps\\plant -v", "-a" + at("srv/apps/plant") + " -v"},
      {"\"\\\\localhost\\apps\\p q\" -v", "\"" + at("srv/apps/p q") + "\" -v"},
      {"-x \\\\localhost\\apps\\plant \\\\localhost\\apps", "-x " + at("srv/apps/plant") + " " + at("srv/apps")},
      {"\\\\otherhost\\apps\\p -v", "\\\\otherhost\\apps\\p -v"},
      {"\\\\localhost\\nosuch\\p", "\\\\localhost\\nosuch\\p"},
      {"-a c:\\apps\\plant \\x", "-a c:\\apps\\plant \\x"},
  };
  for (const auto &[arguments, expected] : cases)
    EXPECT_EQ(expected, launcher::RewriteArguments(arguments)) << arguments;
}

TEST_F(LauncherPaths, OnlyBareNamesOfEntriesDirectlyInBinArePrograms) {
  // Case and a trailing ".exe" do not matter, and a directory such as Sub counts as an entry.
  // Names with a separator or a blank are refused, and so is the link that leads out of Bin.
  const std::pair<std::string, bool> cases[] = {
      {"tabrun", true},     {"TABRUN", true},   {"tabrun.exe", true},
      {"sub", true},        {"nosuch", false},  {"..\\bin\\tabrun", false},
      {"../tabrun", false}, {"/bin/sh", false}, {"sub/x", false},
      {"", false},          {"..", false},      {"link", false},
      {"tab run", false},
  };
  for (const auto &[name, exists] : cases) {
    EXPECT_EQ(exists, launcher::ProgramExists(at("inst"), name)) << name;
  }
  // The path carries the spelling found on disk, not the one asked for.
  EXPECT_EQ(at("inst/Bin/tabrun"), launcher::ProgramPath(at("inst"), "TabRun.EXE"));
  // This check looks at the name alone: neither file exists in this tree.
  EXPECT_TRUE(launcher::is_bare_program_name("~QVRBldCT.bat"));
  EXPECT_TRUE(launcher::is_bare_program_name("STOWMAP.EXE"));
}

}  // namespace
