// The Launcher class of QVUtilityLauncher: each object starts programs of its installation's Bin
// directory, one launch thread per program, and fires ProgramExited to its sinks when each ends.
#pragma once

#include <future>
#include <mutex>
#include <string>

#include "com/class_factory.h"
#include "com/events.h"
#include "interfaces/launcher.h"

namespace launcher {

struct LaunchRecord;

class CLauncher final
    : public com::Object<CLauncher, qv::ILauncher, com::IConnectionPointContainer, qv::ILauncher2, qv::ILauncher3> {
 public:
  CLauncher();

  com::HResult LaunchProgram(const std::string &program, const std::string &arguments) override;
  com::HResult LaunchProgramEx(const std::string &caption, const std::string &program, const std::string &arguments,
                               int32_t &thread_id) override;
  int32_t IsProgramExisting(const std::string &program) override;
  com::HResult LaunchProgramWait(const std::string &program, const std::string &arguments) override;
  com::HResult SetCurQORV(const std::string &qorv) override;

  bool IsQvappAutoStartActive(const std::string &qvapp) override;
  com::HResult SetQVOutputHost(const std::string &output_host) override;
  bool IsQvappRunning(const std::string &qvapp) override;
  com::HResult StopQvapp(const std::string &qvapp) override;
  com::HResult SetQvappAutoStartActive(const std::string &qvapp) override;
  com::HResult RebuildConfigTable(const std::string &qvapp, const std::string &arguments, int32_t &thread_id) override;
  com::HResult RebuildDriverConfigTable(const std::string &qvapp, const std::string &arguments,
                                        int32_t &thread_id) override;
  com::HResult RebuildPersistenceFiles(const std::string &qvapp, const std::string &arguments,
                                       int32_t &thread_id) override;
  com::HResult RebuildRXL(const std::string &qvapp, const std::string &arguments, int32_t &thread_id) override;
  bool IsQvappWarmStartActive(const std::string &qvapp) override;
  com::HResult SetQvappWarmStartActive(const std::string &qvapp, int32_t use_warm) override;
  std::string GetRunningQvapp() override;
  int32_t GetQvappState(const std::string &qvapp) override;
  std::string GetAutoStartQvapp() override;
  com::HResult ToggleAutoStartSvc() override;

  com::Ptr<com::IConnectionPoint> FindConnectionPoint(const std::string &wanted) override {
    return points_.find(wanted);
  }

  // For the launch routine: the lock held while a program of this object is created.
  std::mutex &lock() { return lock_; }
  std::string installation() const;
  void fire_program_exited(uint32_t thread_id, const std::string &program, const std::string &arguments);

 private:
  // The record of a launch of program, or null when it cannot be started.
  std::unique_ptr<LaunchRecord> record_for(const std::string &program, const std::string &arguments);
  // Hands the record to a launch thread; thread_id, when given, receives the thread's id before
  // the routine reads the record.
  com::HResult start_thread(std::unique_ptr<LaunchRecord> record, int32_t *thread_id);
  // LaunchProgramEx; created, when given and a launch thread was started, becomes ready once the
  // program's process has been created or has failed to be.
  com::HResult launch_through_starter(const std::string &caption, const std::string &program,
                                      const std::string &arguments, int32_t &thread_id, std::future<void> *created);
  // The rebuilds that start a batch file written into bin first.
  com::HResult rebuild_by_batch(const std::string &caption, const std::string &file, const std::string &text,
                                int32_t &thread_id);
  std::string output_host() const;

  std::mutex lock_;
  mutable std::mutex fields_mutex_;
  std::string installation_;
  std::string output_host_;
  com::ConnectionPoints points_{qv::ILauncherEvents::iid};
};

extern const com::ClassInfo launcher_class;

}  // namespace launcher
