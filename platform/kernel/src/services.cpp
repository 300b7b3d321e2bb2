/*
 * Models services as plain files in the "services" run-time directory; no process is started or
 * stopped. For each name, ".state" tells whether it runs, ".steer" can make a stop or start fail,
 * and ".calls" collects the calls made. Every request first turns the name into a base path, then
 * logs itself, then reads or changes the state.
 */
#include "kernel/services.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "qvfs/fs.h"

namespace kernel {
namespace {

// The service's files, empty for a name that is not one file name (which would reach outside
// the services directory) or without a run-time directory.
std::string base_path(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos || name.size() > 200) {
        return {};
    }
    std::string dir = qvfs::runtime_subdir("services");
    return dir.empty() ? dir : dir + "/" + name;
}

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool steered(const std::string& base, const std::string& line) {
    std::string steer = read_all(base + ".steer");
    size_t at = steer.find(line);
    return at != std::string::npos && (at == 0 || steer[at - 1] == '\n');
}

void log_call(const std::string& base, const char* call) {
    std::ofstream(base + ".calls", std::ios::app) << call << "\n";
}

bool running(const std::string& base) {
    // Line ends are dropped, so "running\r\n" counts as running; a missing file reads as empty and
    // means not running.
    std::string state = read_all(base + ".state");
    while (!state.empty() && (state.back() == '\n' || state.back() == '\r')) state.pop_back();
    return state == "running";
}

int32_t change(const std::string& name, const char* call, bool start) {
    std::string base = base_path(name);
    if (base.empty()) return kServiceBadName;
    // Logged before the steering is looked at, so a call made to fail is recorded too.
    log_call(base, call);
    // A steered failure returns before the state is touched: a service whose stop fails goes on
    // running.
    if (steered(base, std::string(call) + " fail")) return kServiceFailed;
    if (start) return qvfs::replace_file(base + ".state", "running\n") ? kServiceOk : kServiceFailed;
    ::unlink((base + ".state").c_str());
    return kServiceOk;
}

}  // namespace

int32_t service_verify(const std::string& name) {
    std::string base = base_path(name);
    if (base.empty()) return kServiceBadName;
    log_call(base, "verify");
    return running(base) ? kServiceOk : kServiceNotActive;
}

int32_t service_stop(const std::string& name) { return change(name, "stop", false); }
int32_t service_start(const std::string& name) { return change(name, "start", true); }

}  // namespace kernel
