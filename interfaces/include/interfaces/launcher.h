// The utility launcher Launcher.Launcher: it starts the installation's utilities from its Bin
// directory, each on a thread of its own, and tells its client through ILauncherEvents when
// each one has ended. The launch methods answer S_OK when the launch was started (for
// LaunchProgramWait: when it has run to its end) and S_FALSE when nothing was started.
#pragma once

#include <cstdint>
#include <string>

#include "com/hresult.h"
#include "com/member_table.h"

namespace qv {

inline constexpr const char *launcher_progid = "Launcher.Launcher";

class ILauncher : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{6BE9858F-87A6-11D1-9B6C-0020AF1E9F09}")
  virtual com::HResult LaunchProgram(const std::string &program, const std::string &arguments) = 0;       // 1
  // Starts program through the process starter under caption; thread_id receives the launch's id,
  // which its ProgramExited carries.
  virtual com::HResult LaunchProgramEx(const std::string &caption, const std::string &program,
                                       const std::string &arguments, int32_t &thread_id) = 0;            // 2
  // 0 when the program is in Bin, else 2.
  virtual int32_t IsProgramExisting(const std::string &program) = 0;                                     // 3
  virtual com::HResult LaunchProgramWait(const std::string &program, const std::string &arguments) = 0;   // 4
  virtual bool IsQvappAutoStartActive(const std::string &qvapp) = 0;                                     // 5
  virtual com::HResult SetQVOutputHost(const std::string &output_host) = 0;                               // 6
  virtual com::HResult SetCurQORV(const std::string &qorv) = 0;                                          // 7
  virtual bool IsQvappRunning(const std::string &qvapp) = 0;                                             // 8
  virtual com::HResult StopQvapp(const std::string &qvapp) = 0;                                          // 9
  virtual com::HResult SetQvappAutoStartActive(const std::string &qvapp) = 0;                            // 10
  virtual com::HResult RebuildConfigTable(const std::string &qvapp, const std::string &arguments,
                                          int32_t &thread_id) = 0;                                       // 11
  virtual com::HResult RebuildDriverConfigTable(const std::string &qvapp, const std::string &arguments,
                                                int32_t &thread_id) = 0;                                 // 12
  virtual com::HResult RebuildPersistenceFiles(const std::string &qvapp, const std::string &arguments,
                                               int32_t &thread_id) = 0;                                  // 13
  virtual com::HResult RebuildRXL(const std::string &qvapp, const std::string &arguments,
                                  int32_t &thread_id) = 0;                                               // 14
  virtual bool IsQvappWarmStartActive(const std::string &qvapp) = 0;                                     // 15
  virtual com::HResult SetQvappWarmStartActive(const std::string &qvapp, int32_t use_warm) = 0;          // 16
};

class ILauncher2 : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{06F29CA4-B3AC-4F38-8C68-A2994CB23B9D}")
  virtual std::string GetRunningQvapp() = 0;                      // 1
  virtual int32_t GetQvappState(const std::string &qvapp) = 0;    // 2
};

class ILauncher3 : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{771F8FEB-22CF-43A2-AA2E-6BCF1F8D5D0F}")
  virtual std::string GetAutoStartQvapp() = 0;     // 1
  virtual com::HResult ToggleAutoStartSvc() = 0;   // 2
};

// The events of a Launcher; QvappHasStopped is declared and never fired.
class ILauncherEvents : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{617E5500-B269-11D3-B44F-00A024D58295}")
  virtual void ProgramExited(int32_t thread_id, const std::string &program, const std::string &arguments) = 0;  // 1
  virtual void QvappHasStopped(const std::string &qvapp) = 0;                                                  // 2
};

namespace detail {
// Keeps the library of the launcher's typed proxies linked into every program that includes this.
bool launcher_proxies();
inline const bool launcher_proxies_loaded = launcher_proxies();
}  // namespace detail

}  // namespace qv
