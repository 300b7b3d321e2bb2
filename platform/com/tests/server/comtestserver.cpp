// comtestserver: the test server, which serves a single-use holder, a single-use test class, a
// multi-use hub and a class whose creation fails, and writes or removes their registration on
// -RegServer and -UnregServer. COMTEST_SERVER_MODE=exit makes it end at once, before it answers
// its creator.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "com/apartment.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "com/late_binding.h"
#include "com/library.h"
#include "com/local_server.h"
#include "com/server_command.h"
#include "holder.h"
#include "remote_test_classes.h"


namespace {

const com::ClassInfo served_class{
    {.clsid = com::Guid::of("{6A1D2E32-0B7C-4F37-9E55-3C1B7A9D0E21}"),
     .description = "Served Holder Class",
     .progid = "ComTestServer.Holder.1",
     .version_independent_progid = "ComTestServer.Holder",
     .server = com::Server::local,
     .instancing = com::Instancing::single_use},
    &com::create_object<comtest::Holder>};

const com::ClassInfo remote_class{{.clsid = comtest::single_use_clsid,
                                   .description = "Remote Test Class",
                                   .progid = "ComTestServer.RemoteTest",
                                   .server = com::Server::local,
                                   .instancing = com::Instancing::single_use},
                                  &com::create_object<comtest::RemoteTest>};

const com::ClassInfo hub_class{{.clsid = comtest::hub_clsid,
                                .description = "Hub Test Class",
                                .progid = "ComTestServer.HubTest",
                                .server = com::Server::local,
                                .instancing = com::Instancing::multi_use},
                               &com::create_object<comtest::HubTest>};

com::Ptr<com::IDispatch> create_failing() {
  throw com::Error(517, "cqorv6:OpenAC||Return Value = 0,FldName=ACFile,FldValue=X,ValFldName=ACFile,ValFldValue=X",
                   "The table definition could not be opened");
}

const com::ClassInfo failing_class{{.clsid = comtest::failing_clsid,
                                    .description = "Failing Test Class",
                                    .progid = "ComTestServer.Failing",
                                    .server = com::Server::local,
                                    .instancing = com::Instancing::single_use},
                                   &create_failing};

}  // namespace

int main(int argc, char **argv) {
  const com::ClassInfo *classes[] = {&served_class, &remote_class, &hub_class, &failing_class};
  com::ServerCommand command(argc, argv);
  if (command.registers() || command.unregisters()) {
    settings::Status status = com::register_classes(classes, com::program_path(), command.unregisters());
    return status == settings::Status::ok ? 0 : 1;
  }
  const char *mode = std::getenv("COMTEST_SERVER_MODE");
  if (mode != nullptr && std::string(mode) == "exit") return 3;
  // COMTEST_SERVER_MODE=mta serves the classes in the multithreaded apartment.
  bool multi = mode != nullptr && std::string(mode) == "mta";
  com::ApartmentScope apartment(multi ? com::ApartmentKind::multi : com::ApartmentKind::single);
  com::LocalServer server(classes);
  return server.run() ? 0 : 2;
}
