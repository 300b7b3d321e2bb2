// A tree control on copies of the sample installation and application, whose
// configuration database server runs in a process of its own with the copy as
// its installation.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "com/basic.h"
#include "temp_dir.h"
#include "tree_fixture.h"

namespace treetest {

class ApplicationCopy : public TreeTest {
 protected:
  void SetUp() override {
    std::filesystem::copy(QV_SAMPLES_DIR "/app", app_, std::filesystem::copy_options::recursive);
    std::filesystem::copy(QV_SAMPLES_DIR "/install", install_, std::filesystem::copy_options::recursive);
    site_.attach(*tree_);
    std::string installation = install_ + "/";
    tree_->put_Qorv(installation);
  }
  void load(const std::string &directory, std::string parent = "") {
    com::Variant application(directory), name = com::Variant::missing();
    tree_->LoadQvappTree(application, parent, name, "", "10.1.1.1");
  }
  forms::Nodes &nodes() { return tree_->tree_surface()->Tree.get_Nodes(); }
  std::string item(const std::string &key, int32_t index) { return tree_->TagItem(*nodes().find(key), index); }
  std::vector<std::string> children(const std::string &key) {
    std::vector<std::string> keys;
    for (forms::Node *child = nodes().find(key)->Child(); child != nullptr; child = child->Next()) {
      keys.push_back(child->get_Key());
    }
    return keys;
  }

  TempDir copy_;
  const std::string app_ = copy_.path() + "/app", install_ = copy_.path() + "/install";
  // The server process takes its installation from the environment it is
  // started with.
  ScopedVariable server_qorv_{"QORV", install_.c_str()};
};

}  // namespace treetest
