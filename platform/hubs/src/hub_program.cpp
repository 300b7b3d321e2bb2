/*
 * Serves one hub class, then waits up to two seconds for the delivery threads and leaves without
 * running exit handlers if some remain.
 */
#include "hubs/hub_program.h"

#include <cstdlib>

#include "com/local_server.h"
#include "hubs/delivery.h"

namespace hubs {

int serve_hub(int argc, char **argv, const com::ClassInfo &hub_class) {
  const com::ClassInfo *classes[] = {&hub_class};
  int status = com::serve_classes(argc, argv, classes, com::ApartmentKind::multi);
  if (!Channel::wait_for_threads(std::chrono::seconds(2))) std::_Exit(status);
  return status;
}

}  // namespace hubs
