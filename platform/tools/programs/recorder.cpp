// A tool that the tests only need to have been called: it records the call and ends as it is
// steered (STOWMAP, ioboot, netforge, drvforge).
#include "standin/standin.h"

int main(int argc, char** argv) {
    standin::record_call(argc, argv);
    return standin::finish(0);
}
