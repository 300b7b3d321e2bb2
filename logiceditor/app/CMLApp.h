// The editor's process-wide state that its document, plug-in and view share: the directories,
// the file shown, the domain, the availability of the procedure commands, and the language data
// with the colouring language made from it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "CCodeMaxLanguage.h"
#include "cRXIHelper.h"
#include "recent_files.h"

namespace exprit {

// Each a byte, set together by UpdateCommandState.
struct CommandFlags {
  uint8_t first_error = 0, next_error = 0, clear_marks = 0, insert_procedure = 0, display_tag = 0, variables = 0,
          triggers = 0, system_make_file = 0, shared_make_file = 0, user_make_file = 0, refresh = 0,
          toggle_colouring = 0;
};

class CMLApp {
 public:
  CMLApp();

  const std::string &GetCurrentPath() const { return current_path_; }
  void SetCurrentPath(std::string path) { current_path_ = std::move(path); }
  const std::string &GetInstallDir() const { return install_dir_; }
  void SetInstallDir(std::string dir);
  const std::string &GetAppDir() const { return app_dir_; }
  void SetAppDir(std::string dir);
  // "PROC " and the procedure to scroll to; empty unless longer than five characters.
  std::string GetProcName() const { return proc_name_.size() > 5 ? proc_name_ : std::string(); }
  void SetProcName(std::string text) { proc_name_ = std::move(text); }
  // 0 SHARED, 1 USER.
  uint8_t GetDomain() const { return domain_; }
  void SetDomain(uint8_t domain) { domain_ = domain; }

  const CommandFlags &command_flags() const { return flags_; }
  uint8_t ValidationEnabled() const { return validation_enabled_; }
  void SetValidationEnabled(uint8_t enabled) { validation_enabled_ = enabled; }
  bool ServerMode() const { return server_mode_; }
  void SetServerMode(bool on) { server_mode_ = on; }

  // A procedure file (its path ends in "prg") makes every procedure command available; any
  // other path every one but Display Tag, which keeps its state, and validation goes off.
  void UpdateCommandState();
  // The colouring language from the language data: 0 or the first failure's status.
  int32_t GetHelperObjDataAgain();

  cRXIHelper &language_data() { return *language_data_; }
  const CCodeMaxLanguage &language() const { return language_; }
  RecentFileList &recent_files() { return recent_files_; }

 private:
  std::unique_ptr<cRXIHelper> language_data_;
  CCodeMaxLanguage language_;
  RecentFileList recent_files_;
  std::string current_path_, install_dir_, app_dir_, proc_name_;
  CommandFlags flags_;
  uint8_t validation_enabled_ = 0, domain_ = 0;
  bool server_mode_ = false;
};

}  // namespace exprit
