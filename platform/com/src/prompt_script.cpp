#include "prompt_script.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <vector>

namespace com::prompt {
namespace {

std::vector<std::string> script_lines(const std::string &path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

ScriptLine parse_line(const std::string &text, int number) {
  size_t blank = text.find(' ');
  ScriptLine line;
  line.kind = text.substr(0, blank);
  line.rest = blank == std::string::npos ? std::string() : text.substr(blank + 1);
  line.number = number;
  return line;
}

// The position file beside the script, held under an exclusive lock while one question reads
// and moves it, so that processes sharing the script take each line once.
class Position {
 public:
  explicit Position(const std::string &script) : fd_(::open((script + ".pos").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~Position() {
    if (fd_ >= 0) ::close(fd_);
  }
  Position(const Position &) = delete;
  Position &operator=(const Position &) = delete;

  size_t read() const {
    char text[32] = {};
    ssize_t got = fd_ >= 0 ? ::pread(fd_, text, sizeof text - 1, 0) : 0;
    return got > 0 ? std::strtoul(text, nullptr, 10) : 0;
  }
  void write(size_t position) const {
    if (fd_ < 0) return;
    // A position that cannot be kept only makes the next question take this line again.
    std::string text = std::to_string(position) + "\n";
    if (::ftruncate(fd_, 0) == 0) [[maybe_unused]] ssize_t wrote = ::pwrite(fd_, text.data(), text.size(), 0);
  }

 private:
  int fd_;
};

std::mutex script_mutex;

}  // namespace

ScriptAnswer next_line(const std::function<bool(const ScriptLine &)> &take) {
  const char *script = std::getenv("QV_PROMPT_SCRIPT");
  if (script == nullptr || *script == '\0') return {};
  std::lock_guard lock(script_mutex);
  Position position(script);
  size_t next = position.read();
  std::vector<std::string> lines = script_lines(script);
  ScriptAnswer answer{true, std::nullopt};
  if (next >= lines.size()) return answer;
  ScriptLine line = parse_line(lines[next], static_cast<int>(next + 1));
  if (!take(line)) return answer;
  position.write(next + 1);
  answer.line = std::move(line);
  return answer;
}

}  // namespace com::prompt
