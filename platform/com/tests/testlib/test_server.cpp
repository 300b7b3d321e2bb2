// comtestserver: a program that serves one class as a local server and writes or removes its
// registration on -RegServer and -UnregServer. Started without them it serves nothing yet.
#include "com/library.h"
#include "com/server_command.h"
#include "holder.h"

namespace {

const com::ClassInfo served_class{
    {.clsid = com::Guid::of("{6A1D2E32-0B7C-4F37-9E55-3C1B7A9D0E21}"),
     .description = "Served Holder Class",
     .progid = "ComTestServer.Holder.1",
     .version_independent_progid = "ComTestServer.Holder",
     .server = com::Server::local,
     .instancing = com::Instancing::single_use},
    &com::create_object<comtest::Holder>};

}  // namespace

int main(int argc, char **argv) {
  com::ServerCommand command(argc, argv);
  const com::ClassInfo *classes[] = {&served_class};
  if (command.registers() || command.unregisters()) {
    settings::Status status = com::register_classes(classes, com::program_path(),
                                                    command.unregisters());
    return status == settings::Status::ok ? 0 : 1;
  }
  return 0;
}
