// A tree control on its test site, in a private automation environment with QVAPP and QORV set;
// the control is let go in the workbench's order at the end unless the test did.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "com/testing/com_environment.h"
#include "test_tree.h"
#include "tree_site.h"

namespace treetest {

inline constexpr char environment_qvapp[] = "/apps/from_environment";
inline constexpr char environment_qorv[] = "/qorv/from_environment";

// Sets an environment variable for the scope's life.
class ScopedVariable {
 public:
  ScopedVariable(const char *name, const char *value) : name_(name) {
    if (const char *old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable &) = delete;
  ScopedVariable &operator=(const ScopedVariable &) = delete;

 private:
  const char *name_;
  std::optional<std::string> old_;
};

class TreeTest : public com::testing::ComTest {
 protected:
  ~TreeTest() override { release(); }

  // Lets the control go as the workbench does, once.
  void release() {
    if (released_) return;
    released_ = true;
    host::PropertyBag dropped;
    site_.release(*tree_, dropped);
  }

  ScopedVariable qvapp_{"QVAPP", environment_qvapp};
  ScopedVariable qorv_{"QORV", environment_qorv};
  com::Ptr<TestTree> tree_ = com::make<TestTree>();
  TreeSite site_;
  bool released_ = false;
};

}  // namespace treetest
