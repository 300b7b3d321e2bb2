// RXL: the run-time task that starts a domain's compiled logic program.
#include "rxl_run.h"

int main() { return rxl::run(); }
