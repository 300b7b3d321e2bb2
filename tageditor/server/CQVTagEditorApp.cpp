#include "server/CQVTagEditorApp.h"

#include <cstdio>

#include "com/apartment.h"
#include "com/library.h"
#include "com/local_server.h"
#include "com/registration.h"
#include "com/server_command.h"
#include "server/CEditorInstanceMutex.h"
#include "server/CTagEditor.h"

namespace tageditor {

int CQVTagEditorApp::InitInstance(int argc, const char *const *argv) {
  com::ServerCommand command(argc, argv);
  if (command.registers() || command.unregisters()) {
    com::Registration registration(com::program_path());
    registration.add(tag_editor_class.registration);
    settings::Status status = command.unregisters() ? registration.remove() : registration.write();
    return status == settings::Status::ok ? 0 : 1;
  }
  if (!command.by_layer()) return 2;

  com::ApartmentScope apartment(com::ApartmentKind::single);
  const com::ClassInfo *classes[] = {&tag_editor_class};
  com::LocalServer server(classes);
  if (!server.embedded()) {
    std::fputs("CQVTagEditorApp - Failed to register class objects.\n", stderr);
    return 2;
  }
  // Made now and kept for the process's life, so that an editor started from this one learns
  // that it is nested.
  CEditorInstanceMutex::instance();
  server.run();
  return 0;
}

}  // namespace tageditor
