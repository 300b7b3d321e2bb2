/*
 * Runs a batch file line by line inside this process. A first pass over the lines notes where the
 * labels are; a second expands variables, parses and acts on one line at a time. Programs are
 * looked up in the batch file's own directory and started as child processes. Two things carry
 * over between lines: the process environment, which set lines change, and the last program's
 * result, which jumps test and which becomes the return value.
 */
#include "batch/batch_runner.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "batch/batch_line.h"
#include "batch/program_name.h"
#include "qvfs/fs.h"

extern char** environ;

namespace batch {
namespace {

// cmd's result for a program it cannot find.
constexpr int kNotFound = 9009;

// Blank lines are kept, so index plus one is the line number in messages. A final newline adds no
// extra line: "a\r\n\r\nb\n" gives "a", "" and "b".
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::string lower(std::string text) {
    for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return text;
}

// Starts the program with its arguments and waits; its output is collected when output is
// given. The result is its exit code, 255 after a signal, kNotFound when it could not start.
int run_program(const std::string& path, const std::vector<std::string>& argv, std::string* output) {
    std::vector<char*> args;
    args.push_back(const_cast<char*>(path.c_str()));
    for (size_t i = 1; i < argv.size(); ++i) args.push_back(const_cast<char*>(argv[i].c_str()));
    args.push_back(nullptr);
    int pipe_fds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output != nullptr) {
        if (::pipe(pipe_fds) != 0) return kNotFound;
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    }
    pid_t pid = -1;
    int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to be closed first, or read would never report the
    // end of the output. Reading comes before waitpid because a child that fills the pipe blocks
    // until it is drained.
    if (output != nullptr) {
        ::close(pipe_fds[1]);
        char chunk[4096];
        for (ssize_t n; rc == 0 && (n = ::read(pipe_fds[0], chunk, sizeof chunk)) != 0;) {
            if (n > 0) output->append(chunk, static_cast<size_t>(n));
        }
        ::close(pipe_fds[0]);
    }
    if (rc != 0) return kNotFound;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

class Run {
public:
    // dir_ is cut from path_, which is initialised first because it is declared first; the
    // parameter has been moved from by then. "/a/b/run.bat" gives "/a/b".
    explicit Run(std::string path) : path_(std::move(path)), dir_(path_.substr(0, path_.rfind('/'))) {}

    int go() {
        std::ifstream in(path_, std::ios::binary);
        if (!in) return stop(0, "cannot be read");
        std::vector<std::string> lines = lines_of(std::string(std::istreambuf_iterator<char>(in), {}));
        std::map<std::string, size_t> labels;
        std::vector<Line> parsed;
        for (size_t i = 0; i < lines.size(); ++i) {
            // Labels are known before the run, as cmd finds a goto's target anywhere in the file.
            Line line = parse_line(lines[i]);
            // emplace keeps the first of two equal labels, and lower-casing here and at the lookup
            // makes names match in either letter case.
            if (line.kind == Line::Kind::label) labels.emplace(lower(line.name), i);
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            // Expansion waits until the line is reached, so it sees the values that earlier set
            // lines left in the environment. A refused line that a jump passes over does not stop
            // the run.
            Line line = parse_line(batch::expand(lines[i], [](const std::string& name) -> std::optional<std::string> {
                const char* value = std::getenv(name.c_str());
                return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
            }));
            switch (line.kind) {
                case Line::Kind::nothing:
                case Line::Kind::label:
                    break;
                case Line::Kind::refused:
                    return stop(i + 1, "not a line of a rebuild batch file");
                case Line::Kind::set:
                    if (line.value.empty())
                        ::unsetenv(line.name.c_str());
                    else
                        ::setenv(line.name.c_str(), line.value.c_str(), 1);
                    break;
                case Line::Kind::if_errorlevel:
                    // The test is "at least", not "equal": with level 1, results 1 and 9009 both
                    // jump and 0 falls through.
                    if (result_ >= line.level) {
                        auto target = labels.find(lower(line.name));
                        if (target == labels.end()) return stop(i + 1, "no label " + line.name);
                        // The loop's own ++i then moves on to the line after the label.
                        i = target->second;
                    }
                    break;
                case Line::Kind::program:
                case Line::Kind::program_find: {
                    std::string program = program_in(dir_, line.argv[0], true);
                    if (program.empty()) {
                        std::fprintf(stderr, "%s:%zu: no program %s in %s\n", path_.c_str(), i + 1,
                                     line.argv[0].c_str(), dir_.c_str());
                        // A missing program does not end the run; later lines can test this
                        // result.
                        result_ = kNotFound;
                        break;
                    }
                    if (line.kind == Line::Kind::program) {
                        result_ = run_program(program, line.argv, nullptr);
                    } else {
                        std::string output;
                        run_program(program, line.argv, &output);
                        // The program's own exit code is dropped here: finding the text in its
                        // standard output gives 0, not finding it gives 1.
                        result_ = output.find(line.find_text) != std::string::npos ? 0 : 1;
                    }
                    break;
                }
            }
        }
        return result_;
    }

private:
    int stop(size_t line, const std::string& reason) {
        std::fprintf(stderr, "%s:%zu: %s\n", path_.c_str(), line, reason.c_str());
        return 1;
    }

    std::string path_, dir_;
    int result_ = 0;
};

}  // namespace

int run_file(const std::string& native_path) { return Run(native_path).go(); }

}  // namespace batch
