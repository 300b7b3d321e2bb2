// The environment of a test that uses the automation layer: a private settings directory that
// starts as a copy of the build's registrations (QV_SETTINGS_DIR), a private run-time directory
// of mode 0700 (QV_RUNTIME_DIR), and in it the prompt script and log (QV_PROMPT_SCRIPT,
// QV_PROMPT_LOG, neither file there until written). Child processes inherit all four; the
// variables are put back and the directories removed when the environment ends.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace com::testing {

class ComEnvironment {
 public:
  ComEnvironment();
  ~ComEnvironment();
  ComEnvironment(const ComEnvironment &) = delete;
  ComEnvironment &operator=(const ComEnvironment &) = delete;

  const std::string &settings_dir() const { return settings_dir_; }
  const std::string &runtime_dir() const { return runtime_dir_; }
  const std::string &prompt_script() const { return prompt_script_; }
  const std::string &prompt_log() const { return prompt_log_; }

  // Writes the prompt script, one answer a line.
  void write_script(const std::vector<std::string> &lines) const;
  // What the prompt log holds, empty when nothing was asked.
  std::string log() const;

 private:
  std::string root_;
  std::string settings_dir_, runtime_dir_, prompt_script_, prompt_log_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A test with its own automation environment.
class ComTest : public ::testing::Test {
 protected:
  ComEnvironment environment_;
};

}  // namespace com::testing
