/*
 * Builds a temporary directory tree for one test and points four environment variables into it.
 * The constructor keeps each old value before overwriting it; the destructor puts them back and
 * then deletes the tree. The script and log methods only read and write files at the paths fixed
 * by the constructor.
 */
#include "com/testing/com_environment.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace com::testing {
namespace {

// In the same order as values in the constructor, which pairs the two by index.
constexpr const char *variables[] = {"QV_SETTINGS_DIR", "QV_RUNTIME_DIR", "QV_PROMPT_SCRIPT", "QV_PROMPT_LOG"};

}  // namespace

ComEnvironment::ComEnvironment() {
  std::string pattern = (fs::temp_directory_path() / "qvcom.XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
  root_ = pattern;
  settings_dir_ = root_ + "/settings";
  runtime_dir_ = root_ + "/runtime";
  prompt_script_ = runtime_dir_ + "/prompt-script";
  prompt_log_ = runtime_dir_ + "/prompt-log";
  fs::create_directories(settings_dir_);
  if (fs::exists(QV_COM_BUILD_SETTINGS_DIR)) {
    fs::copy(QV_COM_BUILD_SETTINGS_DIR, settings_dir_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  fs::create_directory(runtime_dir_);
  // Set explicitly, as the mode from create_directory depends on the umask.
  chmod(runtime_dir_.c_str(), 0700);
  const std::string values[] = {settings_dir_, runtime_dir_, prompt_script_, prompt_log_};
  for (size_t i = 0; i < std::size(variables); ++i) {
    const char *old = std::getenv(variables[i]);
    // nullopt records a variable that was unset, as distinct from one set to an empty text.
    saved_.emplace_back(variables[i], old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    setenv(variables[i], values[i].c_str(), 1);
  }
}

ComEnvironment::~ComEnvironment() {
  for (const auto &[name, value] : saved_) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  std::error_code error;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(root_, error);
}

void ComEnvironment::write_script(const std::vector<std::string> &lines) const {
  std::ofstream out(prompt_script_, std::ios::binary | std::ios::trunc);
  for (const std::string &line : lines) out << line << '\n';
}

std::string ComEnvironment::log() const {
  std::ifstream in(prompt_log_, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace com::testing
