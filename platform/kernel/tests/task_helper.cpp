// A task of a running instance in a process of its own, for the tests:
//   task_helper post <app>          registers "rxl", posts status 3 and the message "Started",
//                                   prints its id and leaves
//   task_helper wait-stop <app>     registers "rxl", prints its id, exits 0 once asked to stop
//                                   (1 after 10 s)
//   task_helper signal <app> <task> registers "signaller" and signals the task of that name
// A failed registration prints the code and exits 1.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "kernel/qvkernel.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string command = argv[1];
    const char* task = command == "signal" ? "signaller" : "rxl";
    int16_t id = qvk_register(task, "Compiled Math and Logic", argv[2], "SHARED", "op");
    std::printf("%d\n", id);
    std::fflush(stdout);
    if (id < 0) return 1;
    int rc = 0;
    if (command == "post") {
        QVK_TASK_INFO info;
        int32_t status = 3;
        const char* started = "Started";
        QVK_TEXT text{started, QVK_MESSAGE_CAPACITY, static_cast<uint16_t>(std::strlen(started) + 1)};
        if (qvk_task_info(id, &info) != 0 || qvk_write_tag(id, &info.status_tag, 1, &status) != 0 ||
            qvk_write_tag(id, &info.message_tag, 1, &text) != 0) {
            rc = 1;
        }
    } else if (command == "wait-stop") {
        rc = 1;
        for (int i = 0; i < 500 && rc != 0; ++i) {
            if (qvk_stop_requested(id) != 0)
                rc = 0;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (rc == 0) std::printf("stop\n");
    } else if (command == "signal" && argc == 4) {
        rc = qvk_signal_task(id, argv[3]) == 0 ? 0 : 1;
    } else {
        rc = 2;
    }
    qvk_leave(id);
    return rc;
}
