// The compiled logic program of a domain as the rebuild installs it: each start appends
// "start <pid> <cwd>" and "arg <element>" per argument to <own path>.runs; "stay" in
// <own path>.steer keeps it running until SIGTERM.
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>

#include "standin/standin.h"

namespace {

volatile std::sig_atomic_t g_terminate = 0;
void on_terminate(int) { g_terminate = 1; }

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGTERM, on_terminate);
    const std::string self = standin::own_path();
    char cwd[4096];
    std::string record = "start " + std::to_string(::getpid()) + " " + (::getcwd(cwd, sizeof cwd) ? cwd : "?") + "\n";
    for (int i = 0; i < argc; ++i) record += "arg " + std::string(argv[i]) + "\n";
    standin::append_locked(self + ".runs", record);
    std::ifstream steer(self + ".steer", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(steer)), std::istreambuf_iterator<char>());
    if (text.rfind("stay", 0) == 0) {
        while (g_terminate == 0) ::pause();
    }
    return 0;
}
