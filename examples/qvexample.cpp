// Reports what the configuration tool set finds of an installation and an application.
#include <cstdio>
#include <cstdlib>

int main() {
    const char* qorv = std::getenv("QORV");
    const char* qvapp = std::getenv("QVAPP");
    std::printf("Installation directory: %s\n", qorv ? qorv : "(QORV not set)");
    std::printf("Application directory:  %s\n", qvapp ? qvapp : "(QVAPP not set)");
    return 0;
}
