// Where a generated file may be written or deleted, as a table of paths over an application and
// an installation directory, with a link that leads out of the application.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "server/generated_file_paths.h"
#include "temp_dir.h"

namespace {

// One row of the path table: a path, whether the installation counts as allowed, and the answer
// wanted.
struct PathCase {
  const char *what;
  std::string path;        // below the temporary directory unless absolute
  bool system_file;        // the installation directory is allowed too
  const char *expected;    // below the temporary directory; nullptr when refused
};

class GeneratedFilePaths : public ::testing::Test {
 protected:
  // The directories are made here and not in a constructor because ASSERT_EQ returns from its
  // function, which a constructor does not permit.
  void SetUp() override {
    root.mkdir("App/SHARED/gen");
    root.mkdir("Install/bin");
    root.mkdir("outside");
    root.write("App/SHARED/plain", "x");
    // By its text a path through this link lies inside the application; only following the link
    // shows that it ends in outside.
    ASSERT_EQ(::symlink((root / "outside").c_str(), (root / "App/SHARED/link").c_str()), 0);
  }
  TempDir root;
};

// An accepted path comes back with slashes and with the existing folders spelled as on disk, while
// a name still to be made keeps its spelling: APP/shared/GEN/Tank.txt gives
// App/SHARED/gen/Tank.txt. A '..' component is refused even if it would stay inside.
TEST_F(GeneratedFilePaths, StayInsideTheApplicationOrForSystemFilesTheInstallation) {
  const PathCase cases[] = {
      {"an empty path", "", false, nullptr},
      {"blanks", "   ", false, nullptr},
      {"a file below the application", "App/SHARED/gen/tank.txt", false, "App/SHARED/gen/tank.txt"},
      {"folders still to be made", "App/SHARED/gen/new/deeper/tank.txt", false, "App/SHARED/gen/new/deeper/tank.txt"},
      {"names in another case", "APP/shared/GEN/Tank.txt", false, "App/SHARED/gen/Tank.txt"},
      {"the Windows form", "App\\SHARED\\gen\\tank.txt", false, "App/SHARED/gen/tank.txt"},
      {"a '..' component that stays inside", "App/SHARED/../SHARED/gen/tank.txt", false, nullptr},
      {"a '..' component in the Windows form", "App\\SHARED\\gen\\..\\..\\..\\outside\\x", false, nullptr},
      {"the application directory itself", "App", false, nullptr},
      {"a folder path", "App/SHARED/gen/", false, nullptr},
      {"a file beside the application", "outside/tank.txt", false, nullptr},
      {"a link to a directory outside", "App/SHARED/link/tank.txt", false, nullptr},
      {"a link in another case", "App/shared/LINK/new/tank.txt", false, nullptr},
      {"below a plain file (nothing can be written there)", "App/SHARED/plain/tank.txt", false,
       "App/SHARED/plain/tank.txt"},
      {"a system file below the installation", "Install/bin/system.txt", true, "Install/bin/system.txt"},
      {"a system file in the application", "App/SHARED/gen/system.txt", true, "App/SHARED/gen/system.txt"},
      {"an installation path of no system file", "Install/bin/system.txt", false, nullptr},
      {"a system file elsewhere", "outside/system.txt", true, nullptr},
  };
  for (const PathCase &c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = c.path;
    // Empty and blank paths go in as they are; with the root in front they would no longer test an
    // empty path.
    if (!path.empty() && path.find_first_not_of(' ') != std::string::npos) path = root.path() + "/" + path;
    // Without a system file the installation directory is passed as an empty string, which allows
    // nothing beyond the application.
    const std::string answer =
        templatelib::GeneratedFileNativePath(path, root / "App", c.system_file ? root / "Install" : std::string());
    EXPECT_EQ(answer, c.expected ? root / c.expected : std::string());
  }
}

// The application directory is matched regardless of case and answered in its disk spelling, so
// "app" finds App. If it is missing or empty, no path counts as inside and the answer is the empty
// string.
TEST_F(GeneratedFilePaths, AnApplicationNamedInAnotherCaseOrMissingIsCheckedAsSuch) {
  EXPECT_EQ(templatelib::GeneratedFileNativePath(root / "App/SHARED/gen/a.txt", root / "app"),
            root / "App/SHARED/gen/a.txt");
  EXPECT_EQ(templatelib::GeneratedFileNativePath(root / "App/SHARED/gen/a.txt", root / "Gone"), "");
  EXPECT_EQ(templatelib::GeneratedFileNativePath(root / "App/SHARED/gen/a.txt", ""), "");
}

}  // namespace
