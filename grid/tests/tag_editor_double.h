// The tag editor's double for a test: registered in the test's private settings, its answers to
// Edit written before it is asked, its log of calls read afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace qorvgrid::testing {

class TagEditorDouble {
 public:
  // directory: where its answers and its log are kept (the test's own).
  explicit TagEditorDouble(const std::string &directory)
      : answers_(directory + "/tag_editor_answers"), log_(directory + "/tag_editor_log") {
    ::setenv("QV_TAG_EDITOR_ANSWERS", answers_.c_str(), 1);
    ::setenv("QV_TAG_EDITOR_LOG", log_.c_str(), 1);
  }
  ~TagEditorDouble() {
    ::unsetenv("QV_TAG_EDITOR_ANSWERS");
    ::unsetenv("QV_TAG_EDITOR_LOG");
  }
  // Registers the double as the tag editor, in the settings the test's environment names.
  void register_it() const {
    hosttest::Run run = hosttest::run_program(QV_TAG_EDITOR_DOUBLE, {"-RegServer"});
    ASSERT_EQ(0, run.exit_code) << run.err;
  }
  // Registers a copy of the double as the tag editor and removes the copy: a program that is gone,
  // so the tag editor cannot be made whatever else is installed.
  void register_gone_copy(const std::string &directory) const {
    const std::string copy = directory + "/gone_tag_editor";
    std::filesystem::copy_file(QV_TAG_EDITOR_DOUBLE, copy, std::filesystem::copy_options::overwrite_existing);
    hosttest::Run run = hosttest::run_program(copy, {"-RegServer"});
    ASSERT_EQ(0, run.exit_code) << run.err;
    std::filesystem::remove(copy);
  }
  // Its answers to Edit, one a call (see the double's program).
  void answer(const std::vector<std::string> &lines) const {
    std::remove((answers_ + ".pos").c_str());
    std::ofstream file(answers_, std::ios::trunc);
    for (const std::string &line : lines) file << line << "\n";
  }
  // Its calls, one a line.
  std::vector<std::string> calls() const {
    std::vector<std::string> lines;
    std::ifstream file(log_);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }

 private:
  std::string answers_, log_;
};

}  // namespace qorvgrid::testing
