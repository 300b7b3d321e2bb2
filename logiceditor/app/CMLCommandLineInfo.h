// The editor's command line: the registration flags at any position, and the plain parameters
// by position (flags counted, from 1): the file, the installation and the application directory.
#pragma once

#include <string>

#include "com/server_command.h"

namespace exprit {

class CMLCommandLineInfo {
 public:
  explicit CMLCommandLineInfo(const com::ServerCommand &command);

  bool reg_server() const { return reg_server_; }
  bool unreg_server() const { return unreg_server_; }
  // Started to serve its class (Embedding or Automation): no window until a client shows one.
  bool server_mode() const { return server_mode_; }
  const std::string &file_name() const { return file_name_; }
  const std::string &install_dir() const { return install_dir_; }
  const std::string &app_dir() const { return app_dir_; }

 private:
  bool reg_server_ = false, unreg_server_ = false, server_mode_ = false;
  std::string file_name_, install_dir_, app_dir_;
};

}  // namespace exprit
