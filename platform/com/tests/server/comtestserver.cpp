// comtestserver: the test server, which serves a single-use holder, a single-use test class, a
// multi-use hub, a single-use class of the multithreaded apartment and a class whose creation
// fails, and writes or removes their registration on -RegServer and -UnregServer. A process
// started for the multithreaded class serves in that apartment, every other one in a
// single-threaded apartment. COMTEST_SERVER_MODE changes how it starts: "exit" ends it at once,
// before it answers its creator; "silent" writes its process id to silent.pid in QV_RUNTIME_DIR
// and then answers nothing; "hook" counts the waits of the serving thread in a wait hook of its
// own (IRemoteTest.HookWaits).
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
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

const com::ClassInfo mta_class{{.clsid = comtest::mta_clsid,
                                .description = "Multithreaded Test Class",
                                .progid = "ComTestServer.MtaTest",
                                .server = com::Server::local,
                                .instancing = com::Instancing::single_use},
                               &com::create_object<comtest::MtaTest>};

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

// Stays silent until it is killed, its process id left where the test finds it.
[[noreturn]] void stay_silent() {
  if (const char *dir = std::getenv("QV_RUNTIME_DIR")) std::ofstream(std::string(dir) + "/silent.pid") << ::getpid();
  for (;;) ::pause();
}

void count_waits(int fd, bool in_call) {
  ++(in_call ? comtest::call_waits : comtest::idle_waits);
  pollfd ready{fd, POLLIN, 0};
  while (::poll(&ready, 1, -1) < 0 && errno == EINTR) {
  }
}

}  // namespace

int main(int argc, char **argv) {
  const com::ClassInfo *classes[] = {&served_class, &remote_class, &hub_class, &mta_class, &failing_class};
  com::ServerCommand command(argc, argv);
  if (command.registers() || command.unregisters()) {
    settings::Status status = com::register_classes(classes, com::program_path(), command.unregisters());
    return status == settings::Status::ok ? 0 : 1;
  }
  const char *variable = std::getenv("COMTEST_SERVER_MODE");
  std::string mode = variable != nullptr ? variable : "";
  if (mode == "exit") return 3;
  if (mode == "silent") stay_silent();
  com::LocalServer server(classes);
  bool multi = server.started_for() == comtest::mta_clsid;
  com::ApartmentScope apartment(multi ? com::ApartmentKind::multi : com::ApartmentKind::single);
  if (mode == "hook") com::set_wait_hook(&count_waits);
  return server.run() ? 0 : 2;
}
