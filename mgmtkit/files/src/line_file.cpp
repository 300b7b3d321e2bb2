/*
 * Reads a file whole and cuts it into lines that keep their own line ends, so text and end joined
 * in order give back the same bytes.
 */
#include "files/line_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace mgmtkit {

// "a\r\nb\nc" gives a with CRLF, b with LF and c with an empty end. Empty input gives no lines,
// and a final line end adds no empty line.
std::vector<Line> SplitLines(std::string_view bytes) {
  std::vector<Line> lines;
  while (!bytes.empty()) {
    size_t feed = bytes.find('\n');
    if (feed == std::string_view::npos) {
      lines.push_back(Line{std::string(bytes), ""});
      break;
    }
    bool crlf = feed > 0 && bytes[feed - 1] == '\r';
    lines.push_back(Line{std::string(bytes.substr(0, crlf ? feed - 1 : feed)), crlf ? "\r\n" : "\n"});
    bytes.remove_prefix(feed + 1);
  }
  return lines;
}

ReadStatus ReadLineFile(const std::string &path, LineFile &file) {
  file = LineFile{};
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadStatus::missing : ReadStatus::failed;
  std::string bytes;
  char chunk[4096];
  ssize_t got = 0;
  while ((got = ::read(fd, chunk, sizeof chunk)) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      return ReadStatus::failed;
    }
    bytes.append(chunk, static_cast<size_t>(got));
  }
  ::close(fd);
  // An empty file exists with no lines, unlike a missing one.
  file.exists = true;
  file.lines = SplitLines(bytes);
  return ReadStatus::ok;
}

}  // namespace mgmtkit
