// QorvEventServer: the table-change hub, a multi-use local server (one process per user), which
// ends once no client holds one of its objects. -RegServer and -UnregServer write and remove its
// registration.
#include <cstdlib>

#include "QorvEventServer.h"
#include "com/local_server.h"

int main(int argc, char **argv) {
  const com::ClassInfo *classes[] = {&cdb_events::event_server_class};
  // Calls are served on a pool, so that a sender is answered while sinks are being called.
  int status = com::serve_classes(argc, argv, classes, com::ApartmentKind::multi);
  // Deliveries still under way end with their calls; a sink that never answers does not hold
  // the process.
  if (!hubs::Channel::wait_for_threads(std::chrono::seconds(2))) std::_Exit(status);
  return status;
}
