/*
 * Runs the namespace commands RENAME and DELETE on values set beforehand by name. Execute looks up
 * what the command needs, checks that each value is present, calls the host function and turns its
 * outcome into an ExecuteCode. The reason for a failure stays in last_error_ until the next
 * Execute or ClearProperties. Values survive an Execute, so a caller reusing the object clears or
 * overwrites them first.
 */
#include "MenuCommands.h"

#include "com/array.h"
#include "com/basic.h"
#include "host/namespace.h"

namespace plns {
namespace {

// An empty list marks an unknown command: Execute refuses it and RequiredProperties answers an
// empty array. The command matches in any case.
std::vector<std::string> required_names(const std::string &command) {
  std::string word = com::UCase(command);
  if (word == "RENAME") return {"ADSPATH", "NEWADSNAME"};
  if (word == "DELETE") return {"ADSPATH"};
  return {};
}

}  // namespace

void MenuCommands::ClearProperties() {
  values_.clear();
  last_error_.clear();
}

int32_t MenuCommands::Execute(const std::string &command) {
  last_error_.clear();
  std::vector<std::string> needed = required_names(command);
  if (needed.empty()) {
    last_error_ = "The namespace has no command \"" + command + "\"";
    return execute_refused;
  }
  // Only presence is tested here; a value set to an empty text passes and is left to the host
  // call.
  for (const std::string &name : needed) {
    if (!values_.has(name)) {
      last_error_ = "The command " + com::UCase(command) + " needs the value " + name;
      return execute_refused;
    }
  }
  host::ChangeOutcome outcome;
  try {
    std::string path = com::CStr(values_.get("ADSPATH"));
    // The count of needed names tells the commands apart: two is RENAME, one is DELETE. A further
    // command with either count would take the wrong branch.
    outcome = needed.size() == 2 ? host::rename_object(path, com::CStr(values_.get("NEWADSNAME")))
                                 : host::delete_object(path);
  } catch (const com::Error &error) {
    last_error_ = error.description();
    return execute_refused;
  }
  // Copied for every result, because a change that was made but not announced carries a reason
  // too.
  last_error_ = outcome.reason;
  switch (outcome.result) {
    case host::ChangeResult::done: return execute_done;
    case host::ChangeResult::refused: return execute_refused;
    case host::ChangeResult::not_announced: return execute_not_announced;
  }
  return execute_refused;
}

com::Variant MenuCommands::get_Commands() { return com::Variant(com::Array::of_strings({"RENAME", "DELETE"})); }

com::Variant MenuCommands::RequiredProperties(const std::string &command) {
  return com::Variant(com::Array::of_strings(required_names(command)));
}

const com::ClassInfo menu_commands_class{{.clsid = com::Guid::of("{CC1E7179-C459-464D-9477-8FB99B11B691}"),
                                          .description = "MenuCommands Class",
                                          .progid = "PLNameSpaceCommands.MenuCommands"},
                                         &com::create_object<MenuCommands>};

}  // namespace plns
