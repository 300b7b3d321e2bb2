// Exprit: the math and logic editor. -RegServer and -UnregServer write and remove its document
// class and file types; every other start registers the file types again, and a start of its
// own shows the editor's window.
#include "CMLApp.h"
#include "CMLCommandLineInfo.h"
#include "com/apartment.h"
#include "com/server_command.h"
#include "document_class.h"
#include "file_types.h"
#include "stand_alone.h"

int main(int argc, char **argv) {
  exprit::CMLCommandLineInfo command{com::ServerCommand(argc, argv)};
  if (command.reg_server()) return exprit::RegisterServer();
  if (command.unreg_server()) return exprit::UnregisterServer();
  exprit::RegisterFileTypes();
  if (command.server_mode()) return 0;
  com::ApartmentScope apartment;
  exprit::CMLApp app;
  return exprit::RunStandAlone(app, command);
}
