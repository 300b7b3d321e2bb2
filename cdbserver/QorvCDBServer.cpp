// QorvCDBServer: the configuration database server. Each object of QorvCDBServer.cQorv6 runs
// in a process of its own, which ends once its client released it. -RegServer and
// -UnregServer write and remove the class's registration.
#include "com/apartment.h"
#include "com/library.h"
#include "com/local_server.h"
#include "com/server_command.h"
#include "sessions/cQorv6.h"

int main(int argc, char **argv) {
  const com::ClassInfo *classes[] = {&cdbserver::cqorv6_class};
  com::ServerCommand command(argc, argv);
  if (command.registers() || command.unregisters()) {
    settings::Status status = com::register_classes(classes, com::program_path(), command.unregisters());
    return status == settings::Status::ok ? 0 : 1;
  }
  com::ApartmentScope apartment(com::ApartmentKind::single);
  com::LocalServer server(classes);
  return server.run() ? 0 : 2;
}
