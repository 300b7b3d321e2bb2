// Reading printed PDFs back in tests.
#include "forms/testing/pdf_reading.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <stdexcept>

#include "forms/printing.h"
#include "settings/settings.h"

extern char **environ;

namespace forms::testing {
namespace {

// The standard output of the program, and whether it ended with 0.
bool run(const std::vector<std::string> &arguments, std::string &output) {
  // The child's standard output becomes the pipe's write end, and the parent reads it to the end
  // before waiting. Waiting first could hang: a child that fills the pipe blocks until somebody
  // reads.
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  std::vector<char *> argv;
  // The pointers borrow from arguments, which outlives the spawn; the null pushed below ends the
  // list as posix_spawnp requires.
  for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_ends[1]);
  char chunk[4096];
  ssize_t n;
  // The read returns 0 once the write ends are closed, which is why the parent gave up its own
  // above. An interrupted read is tried again.
  while ((n = ::read(pipe_ends[0], chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR)) {
    if (n > 0) output.append(chunk, static_cast<size_t>(n));
  }
  ::close(pipe_ends[0]);
  // Without a started child there is no pid to wait for.
  if (started != 0) return false;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal counts as failed too.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

void print_to_pdf(const std::string &pdf_file) {
  settings::Changes changes;
  if (pdf_file.empty()) {
    changes.delete_value(printing_settings_key, pdf_file_value);
  } else {
    changes.set_value(printing_settings_key, pdf_file_value, pdf_file);
  }
  if (settings::apply(settings::Scope::user, changes) != settings::Status::ok) {
    throw std::runtime_error("the printing setting could not be written");
  }
}

std::string pdf_text(const std::string &pdf_file) {
  std::string text;
  // Output of a failed run is dropped, so a partial text is never returned.
  return run({"pdftotext", "-layout", pdf_file, "-"}, text) ? text : std::string();
}

std::vector<std::string> pdf_pages(const std::string &pdf_file) {
  std::vector<std::string> pages;
  std::string text = pdf_text(pdf_file);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\f', start);
    // Text without a closing form feed still makes a page, while a trailing one adds none:
    // "a\fb\f" gives "a" and "b".
    if (end == std::string::npos) end = text.size();
    pages.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pages;
}

int pdf_page_count(const std::string &pdf_file) {
  std::string info;
  if (!run({"pdfinfo", pdf_file}, info)) return -1;
  std::istringstream lines(info);
  std::string line;
  while (std::getline(lines, line)) {
    // Searching backwards from position 0 tests for a prefix; stoi then skips the padding, so
    // "Pages:   3" gives 3.
    if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
  }
  return -1;
}

bool in_order(const std::string &text, const std::vector<std::string> &expected) {
  size_t from = 0;
  for (const std::string &item : expected) {
    size_t at = text.find(item, from);
    if (at == std::string::npos) return false;
    // Going on behind the match makes a text listed twice need two occurrences.
    from = at + item.size();
  }
  return true;
}

bool pdf_first_page_picture(const std::string &pdf_file, const std::string &png_stem) {
  std::string ignored;
  return run({"pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf_file, png_stem}, ignored);
}

}  // namespace forms::testing
