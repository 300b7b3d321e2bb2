// What every instance operation of the server leans on: how it reports an error to the user or
// the caller, the configuration database server it writes through, and the host's directory.
#include <string>

#include "com/create.h"
#include "com/error.h"
#include "com/prompt.h"
#include "model/AOObjectServer.h"
#include "templatelib/ao_constants.h"

namespace templatelib {

void AOObjectServer::ReportError(const std::string &Description, const std::string &Source, int32_t Number) {
  if (SilentMode) throw com::Error(Number, Source, Description);
  com::prompt::msgbox(Description, com::prompt::ok_only | com::prompt::icon_critical, "TemplateLib");
}

void AOObjectServer::ConnectCDBServer() {
  if (!CDBServer) CDBServer = com::CreateObject("QorvCDBServer.cQorv6").object();
}

std::string AOObjectServer::HostClientDirectory() {
  std::string directory = GetInstallDir();
  if (directory.empty() || (directory.back() != '\\' && directory.back() != '/')) directory += "\\";
  return directory + "Client\\Config Workbench";
}

}  // namespace templatelib
