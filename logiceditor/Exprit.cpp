// Exprit: the math and logic editor. -RegServer and -UnregServer write and remove its document
// class and file types; every other start registers the file types again.
#include "CMLCommandLineInfo.h"
#include "com/server_command.h"
#include "document_class.h"
#include "file_types.h"

int main(int argc, char **argv) {
  exprit::CMLCommandLineInfo command{com::ServerCommand(argc, argv)};
  if (command.reg_server()) return exprit::RegisterServer();
  if (command.unreg_server()) return exprit::UnregisterServer();
  exprit::RegisterFileTypes();
  return 0;
}
