// Routines of the row commands that Cut needs before those commands are there: each fails with
// 445 under its own name, which the command's caller tells the user.
#include "Grid.h"
#include "com/error.h"

namespace qorvgrid {
namespace {

[[noreturn]] void NotThereYet(const char *routine) {
  throw com::Error(com::err::no_action, "QorvRecordGrid." + std::string(routine),
                   std::string(com::error_text(com::err::no_action)) + ": " + routine);
}

}  // namespace

bool Grid::CanCutRows(bool) { NotThereYet("CanCutRows"); }

void Grid::DeleteSelected() { NotThereYet("DeleteSelected"); }

}  // namespace qorvgrid
