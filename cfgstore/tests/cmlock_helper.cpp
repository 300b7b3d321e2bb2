// A second process for the lock-registry tests: reads one command a line from its standard
// input (open <dir>, bw, ew, br, er, close), runs it and answers the result on a line.
#include <cstdio>
#include <cstring>
#include <string>

#include "session/lock_registry.h"

int main() {
    char line[1024];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        std::string command(line, std::strcspn(line, "\r\n"));
        int32_t rc = -100;
        if (command.rfind("open ", 0) == 0) rc = cmlock_open(command.c_str() + 5);
        if (command == "bw") rc = cmlock_begin_write();
        if (command == "ew") rc = cmlock_end_write(0);
        if (command == "br") rc = cmlock_begin_read();
        if (command == "er") rc = cmlock_end_read();
        if (command == "close") rc = cmlock_close();
        std::printf("%d\n", static_cast<int>(rc));
        std::fflush(stdout);
    }
    return 0;
}
