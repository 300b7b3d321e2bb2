// The name the user gives a template variable that clashes with one of the application's, as the
// import dialog asks for it.
#include <optional>
#include <string>

#include "com/prompt.h"
#include "model/AOObjectServer.h"
#include "templatelib/library_text.h"

namespace templatelib {

std::string AOObjectServer::AskNewVariableName(const std::string &Qvapp, const com::Ptr<qv::I_AOTVariable> &TV) {
  const std::string proposal = ReturnCopyName(Qvapp, TV, nullptr);
  for (;;) {
    const std::optional<std::string> answer = com::prompt::input(library_text(1102), library_text(1103), proposal);
    if (!answer || answer->empty()) return "";
    if (!FindTVariable(Qvapp, "", *answer)) return *answer;
    com::prompt::msgbox(library_text(1053, *answer), com::prompt::ok_only | com::prompt::icon_exclamation,
                        library_module);
  }
}

}  // namespace templatelib
