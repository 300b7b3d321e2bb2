// Where a program task's program lies and which tasks the installation hides: a program named by
// a task definition runs only from the installation's bin directory, under a bare name.
#pragma once

#include <set>
#include <string>

namespace qorvtree {

struct TaskProgram {
  std::string name;       // the -E value without its ".exe"
  std::string path;       // "" when the task gets no node
  bool refused = false;   // the name is no bare name: the user is told (message 1060)
};

// The program of a task's -E value (a trailing ".exe" in any case dropped): with an -A value
// <installation>/bin/<name> as it stands, without one only when that is an executable regular
// file. Nothing is looked up on the search path.
TaskProgram TaskProgramPath(const std::string &installation, const std::string &e_value, const std::string &a_value);

// The upper-cased AC file names of <installation>/AC/thidden (names in any case), one a line
// trimmed of blanks, empty lines ignored; empty when the file is missing or unreadable.
std::set<std::string> ReadHiddenTasks(const std::string &installation);

}  // namespace qorvtree
