// tabrun <caption> <program> [args...]: starts a program of its own directory, named by a
// bare name, with the arguments, and ends with its exit code; a batch file (.bat) is run by the
// batch runner. Exit 1 when the program is missing or named with a directory. The caption
// names a tab that this stand-in has no window for.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "batch/batch_runner.h"
#include "batch/program_name.h"
#include "qvfs/fs.h"
#include "standin/standin.h"

extern char** environ;

namespace {

bool batch_name(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ending = name.substr(name.size() - 4);
    for (char& c : ending) c = static_cast<char>(c | 0x20);
    return ending == ".bat";
}

int run(const std::string& dir, int argc, char** argv) {
    const std::string name = argv[2];
    if (batch_name(name)) {
        std::string bare = batch::bare_program_name(name);
        std::string path = bare.empty() ? bare : qvfs::resolve_case(dir + "/" + bare);
        struct stat info {};
        if (bare.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            std::fprintf(stderr, "tabrun: no batch file %s in %s\n", name.c_str(), dir.c_str());
            return 1;
        }
        return batch::run_file(path);
    }
    std::string program = batch::program_in(dir, name, false);
    if (program.empty()) {
        std::fprintf(stderr, "tabrun: no program %s in %s\n", name.c_str(), dir.c_str());
        return 1;
    }
    std::vector<char*> args{program.data()};
    for (int i = 3; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, args.data(), environ) != 0) {
        std::fprintf(stderr, "tabrun: %s cannot be started\n", program.c_str());
        return 1;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    standin::record_call(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: tabrun <caption> <program> [arguments...]\n");
        return standin::finish(1);
    }
    return standin::finish(run(standin::own_directory(), argc, argv));
}
