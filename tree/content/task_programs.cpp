/*
 * Turns a task's -E value into a path in the installation's bin directory and reads the list of
 * hidden tasks. A name must pass the character check before a path is built from it, so no
 * separator gets into the lookup.
 */
#include "task_programs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <fstream>

#include "com/basic.h"
#include "qvfs/fs.h"

namespace qorvtree {
namespace {

bool is_bare_name(const std::string &name) {
  // Two dots in a row are refused anywhere, so "a..b" fails too, while "a.b" passes.
  if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
  for (unsigned char c : name) {
    if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.')) return false;
  }
  return true;
}

bool is_executable_file(const std::string &path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

TaskProgram TaskProgramPath(const std::string &installation, const std::string &e_value, const std::string &a_value) {
  std::string name = e_value;
  // The length test keeps size() - 4 from wrapping round. "Calc.EXE" becomes "Calc"; ".exe"
  // becomes empty and is refused below.
  if (name.size() >= 4 && com::LCase(name.substr(name.size() - 4)) == ".exe") name.resize(name.size() - 4);
  if (!is_bare_name(name)) return {.name = name, .path = "", .refused = true};
  const std::string path = qvfs::resolve_case(installation + "/bin/" + name);
  if (!a_value.empty() || is_executable_file(path)) return {.name = name, .path = path, .refused = false};
  return {.name = name, .path = "", .refused = false};
}

std::set<std::string> ReadHiddenTasks(const std::string &installation) {
  std::set<std::string> hidden;
  std::ifstream file(qvfs::resolve_case(installation + "/AC/thidden"), std::ios::binary);
  std::string line;
  while (std::getline(file, line)) {
    // Binary mode can leave the carriage return of a CRLF line in place.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string name = com::Trim(line);
    if (!name.empty()) hidden.insert(com::UCase(name));
  }
  return hidden;
}

}  // namespace qorvtree
