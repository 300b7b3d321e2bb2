// qvruntime <dir> <name> <user>: the run-time system of one application as the configuration
// tools meet it. It starts the instance, registers its task OVERSEER, prints "ready" and runs
// until OVERSEER is signalled or SIGTERM arrives; then it ends the instance. Exit codes: 0;
// 2 when an instance of that name runs; 1 for any other failure.
#include <csignal>
#include <cstdio>

#include "kernel/qvkernel.h"
#include "kernel/runtime.h"

namespace {

volatile std::sig_atomic_t g_terminate = 0;

void on_terminate(int) { g_terminate = 1; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: qvruntime <dir> <name> <user>\n");
        return 1;
    }
    std::signal(SIGTERM, on_terminate);
    try {
        kernel::Instance instance(argv[1], argv[2], argv[3]);
        int16_t overseer = qvk_register("OVERSEER", "Run-time overseer", argv[2], "SHARED", argv[3]);
        if (overseer < 0) {
            std::fprintf(stderr, "qvruntime: OVERSEER cannot register (%d)\n", overseer);
            return 1;
        }
        std::printf("ready\n");
        std::fflush(stdout);
        while (g_terminate == 0 && !instance.wait_signal("OVERSEER", 100)) {
        }
        qvk_leave(overseer);
        return 0;
    } catch (const kernel::StartRefused& refused) {
        std::fprintf(stderr, "qvruntime: %s\n", refused.what());
        return refused.reason() == kernel::StartRefused::Reason::name_live ? 2 : 1;
    }
}
