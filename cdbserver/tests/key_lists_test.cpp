// Key lists read from the key files under QORV: the entries' first items, comments and blank
// lines passed over, what cannot be read and names outside the key directory giving "".
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "server_fixture.h"
#include "sessions/cQorv6.h"

namespace {

namespace fs = std::filesystem;

class KeyLists : public cdbserver::testing::SampleCopy {
 protected:
  KeyLists() {
    const char *saved = std::getenv("QORV");
    if (saved != nullptr) saved_ = saved;
    had_ = saved != nullptr;
    ::setenv("QORV", install().c_str(), 1);
  }
  ~KeyLists() override {
    if (had_) {
      ::setenv("QORV", saved_.c_str(), 1);
    } else {
      ::unsetenv("QORV");
    }
  }
  // Writes a key file; the sample's directory is key/EN, which the server names Key/EN.
  void write(const fs::path &relative, const std::string &text) {
    const fs::path file = fs::path(install()) / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  std::string saved_;
  bool had_ = false;
  com::Ptr<cdbserver::cQorv6> server_ = com::make<cdbserver::cQorv6>();
};

TEST_F(KeyLists, EachEntryGivesItsTextBeforeTheFirstBar) {
  struct Case {
    const char *what, *text, *expected;
  };
  const Case cases[] = {
      {"label and id", "ON 1 | Y\r\nOFF 0 | N\r\n", "ON 1,OFF 0"},
      {"lines ended by LF", "ON 1 | Y\nOFF 0 | N", "ON 1,OFF 0"},
      {"comments and blank lines", "* kinds\n   * indented\n\n    \r\nA | x\n", "A"},
      {"only comments", "* one\n* two\n", ""},
      {"nothing", "", ""},
      {"more bars", "A|B|C\n", "A"},
      {"no bar", "  whole line  \n", "whole line"},
      {"a tab stays", "\tTAB | x\n", "\tTAB"},
      {"a label with a comma", "A, B | x\nC | y\n", "A, B,C"},
      {"a line starting with a bar", "| x\nA | y\n", ",A"},
  };
  for (const Case &c : cases) {
    write("key/EN/case.key", c.text);
    EXPECT_EQ(c.expected, server_->RetrieveKeys("case")) << c.what;
  }
}

TEST_F(KeyLists, AFileThatCannotBeReadOrANameOutsideTheKeyDirectoryGivesNothing) {
  write("key/x.key", "OUTSIDE | x\n");
  write("key/EN/a/b.key", "INSIDE | x\n");
  write("key/EN/..x.key", "DOTS | x\n");
  for (const char *name : {"missing", "../x", "a/b", "a\\b", "..", ".", "", "/etc/passwd"}) {
    EXPECT_EQ("", server_->RetrieveKeys(name)) << name;
  }
  EXPECT_EQ("DOTS", server_->RetrieveKeys("..x"));  // dots inside a bare name are its own
  fs::create_directories(fs::path(install()) / "key/EN/folder.key");
  EXPECT_EQ("", server_->RetrieveKeys("folder"));
}

TEST_F(KeyLists, AClientAsksTheServerProgramForAKeyListByName) {
  com::Variant server = com::CreateObject("QorvCDBServer.cQorv6");
  EXPECT_EQ("ON        1,OFF       0", com::CStr(com::call(server, "RetrieveKeys", "onoff")));
  EXPECT_EQ("", com::CStr(com::call(server, "RetrieveKeys", "../EN/onoff")));
}

}  // namespace
