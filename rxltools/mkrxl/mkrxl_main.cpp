// MkRXL: rebuilds the compiled math and logic programs of one application.
#include "mkrxl_run.h"

int main(int argc, char** argv) { return mkrxl::run(argc, argv); }
