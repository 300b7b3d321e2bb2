// The recent-file list in a private settings directory.
#include <gtest/gtest.h>

#include "com/testing/com_environment.h"
#include "recent_files.h"
#include "registry_functions.h"

namespace exprit {
namespace {

using RecentFiles = com::testing::ComTest;

TEST_F(RecentFiles, FourNewestFirstAndAReopenedFileMovesToTheFront) {
  RecentFileList list;
  list.Load();
  EXPECT_TRUE(list.files().empty());
  for (const char *path : {"/a/one.prg", "/a/two.prg", "/a/three.prg", "/a/four.prg", "/a/five.prg"}) list.Add(path);
  list.Add("/a/three.prg");
  ASSERT_TRUE(list.Save());

  RecentFileList again;
  again.Load();
  EXPECT_EQ((std::vector<std::string>{"/a/three.prg", "/a/five.prg", "/a/four.prg", "/a/two.prg"}), again.files());

  // A shorter list empties the entries past its end, which a load leaves out.
  RecentFileList one;
  one.Add("/b/only.mak");
  ASSERT_TRUE(one.Save());
  again.Load();
  EXPECT_EQ(std::vector<std::string>{"/b/only.mak"}, again.files());
}

}  // namespace
}  // namespace exprit
