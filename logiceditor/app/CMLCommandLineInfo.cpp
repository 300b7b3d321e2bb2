#include "CMLCommandLineInfo.h"

namespace exprit {

CMLCommandLineInfo::CMLCommandLineInfo(const com::ServerCommand &command)
    : reg_server_(command.has_flag("RegServer")),
      unreg_server_(command.has_flag("UnregServer")),
      server_mode_(command.has_flag("Embedding") || command.has_flag("Automation")) {
  // Create is accepted and means nothing; it still takes a position.
  for (const com::ServerCommand::Argument &argument : command.arguments()) {
    if (argument.flag) continue;
    if (argument.position == 1) file_name_ = argument.text;
    if (argument.position == 2) install_dir_ = argument.text;
    if (argument.position == 3) app_dir_ = argument.text;
  }
}

}  // namespace exprit
