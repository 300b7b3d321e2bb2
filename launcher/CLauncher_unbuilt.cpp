// The rebuild, application-state, auto-start and warm-start members, which this server does not
// offer yet: each raises 445 with its own name.
#include "CLauncher.h"

namespace launcher {
namespace {

// Throwing works for every result type here, whether bool, int32_t, std::string or com::HResult.
// The [[noreturn]] promise lets the bodies end without a return statement; were this function ever
// to return, a member would run off its end without a value, which is undefined behaviour.
[[noreturn]] void unsupported(const char *member) { throw com::Error(com::err::no_action, member); }

}  // namespace

// The name is not even looked at, so an empty or unknown application gets the same error as a
// valid one, and false is never answered.
bool CLauncher::IsQvappAutoStartActive(const std::string &) { unsupported("IsQvappAutoStartActive"); }
com::HResult CLauncher::SetQVOutputHost(const std::string &) { unsupported("SetQVOutputHost"); }
bool CLauncher::IsQvappRunning(const std::string &) { unsupported("IsQvappRunning"); }
com::HResult CLauncher::StopQvapp(const std::string &) { unsupported("StopQvapp"); }
com::HResult CLauncher::SetQvappAutoStartActive(const std::string &) { unsupported("SetQvappAutoStartActive"); }
com::HResult CLauncher::RebuildConfigTable(const std::string &, const std::string &, int32_t &) {
  unsupported("RebuildConfigTable");
}
com::HResult CLauncher::RebuildDriverConfigTable(const std::string &, const std::string &, int32_t &) {
  unsupported("RebuildDriverConfigTable");
}
com::HResult CLauncher::RebuildPersistenceFiles(const std::string &, const std::string &, int32_t &) {
  unsupported("RebuildPersistenceFiles");
}
com::HResult CLauncher::RebuildRXL(const std::string &, const std::string &, int32_t &) { unsupported("RebuildRXL"); }
bool CLauncher::IsQvappWarmStartActive(const std::string &) { unsupported("IsQvappWarmStartActive"); }
// Nothing is stored, and use_warm is ignored whether it is zero or not.
com::HResult CLauncher::SetQvappWarmStartActive(const std::string &, int32_t) {
  unsupported("SetQvappWarmStartActive");
}
// The error leaves before any text is made, so a caller cannot mistake it for an empty answer.
std::string CLauncher::GetRunningQvapp() { unsupported("GetRunningQvapp"); }
int32_t CLauncher::GetQvappState(const std::string &) { unsupported("GetQvappState"); }
std::string CLauncher::GetAutoStartQvapp() { unsupported("GetAutoStartQvapp"); }
com::HResult CLauncher::ToggleAutoStartSvc() { unsupported("ToggleAutoStartSvc"); }

}  // namespace launcher
