/*
 * Exposes program launching and qvapp control to COM automation through four dispatch-id tables
 * and three proxies. The operations are divided among ILauncher, ILauncher2 and ILauncher3, each
 * with its own table and proxy, so a caller needs a pointer to the interface that holds the wanted
 * member. Commands report through an HResult, which the overrides return without testing it, while
 * queries return a bool, a number or a string. ILauncherEvents, with its two stop notifications,
 * has a table only.
 */
#include "interfaces/launcher.h"

#include "com/typed_proxy.h"

namespace qv {

// Numbering starts again at 1 in each of the four tables, so an id means something only together
// with its interface: 1 is LaunchProgram on ILauncher but GetRunningQvapp on ILauncher2.
QV_COM_TABLE(ILauncher,
             QV_COM_METHOD(ILauncher, LaunchProgram, 1),
             QV_COM_METHOD(ILauncher, LaunchProgramEx, 2),
             QV_COM_METHOD(ILauncher, IsProgramExisting, 3),
             QV_COM_METHOD(ILauncher, LaunchProgramWait, 4),
             QV_COM_METHOD(ILauncher, IsQvappAutoStartActive, 5),
             QV_COM_METHOD(ILauncher, SetQVOutputHost, 6),
             QV_COM_METHOD(ILauncher, SetCurQORV, 7),
             QV_COM_METHOD(ILauncher, IsQvappRunning, 8),
             QV_COM_METHOD(ILauncher, StopQvapp, 9),
             QV_COM_METHOD(ILauncher, SetQvappAutoStartActive, 10),
             QV_COM_METHOD(ILauncher, RebuildConfigTable, 11),
             QV_COM_METHOD(ILauncher, RebuildDriverConfigTable, 12),
             QV_COM_METHOD(ILauncher, RebuildPersistenceFiles, 13),
             QV_COM_METHOD(ILauncher, RebuildRXL, 14),
             QV_COM_METHOD(ILauncher, IsQvappWarmStartActive, 15),
             QV_COM_METHOD(ILauncher, SetQvappWarmStartActive, 16))

QV_COM_TABLE(ILauncher2,
             QV_COM_METHOD(ILauncher2, GetRunningQvapp, 1),
             QV_COM_METHOD(ILauncher2, GetQvappState, 2))

QV_COM_TABLE(ILauncher3,
             QV_COM_METHOD(ILauncher3, GetAutoStartQvapp, 1),
             QV_COM_METHOD(ILauncher3, ToggleAutoStartSvc, 2))

QV_COM_TABLE(ILauncherEvents,
             QV_COM_METHOD(ILauncherEvents, ProgramExited, 1),
             QV_COM_METHOD(ILauncherEvents, QvappHasStopped, 2))

namespace {

using Text = const std::string &;

class LauncherProxy final : public com::TypedProxy<ILauncher> {
 public:
  using TypedProxy::TypedProxy;
  // Text already includes the const and the reference, so these parameters are not copied on entry
  // although they look passed by value.
  com::HResult LaunchProgram(Text program, Text arguments) override {
    return forward<&ILauncher::LaunchProgram>(program, arguments);
  }
  // Here caption comes first, whereas LaunchProgram begins with program. All three strings have
  // the same type, so using the shorter call's order would compile and launch the wrong thing. The
  // HResult is the return value, which leaves thread_id as the way to hand back a second result.
  com::HResult LaunchProgramEx(Text caption, Text program, Text arguments, int32_t &thread_id) override {
    return forward<&ILauncher::LaunchProgramEx>(caption, program, arguments, thread_id);
  }
  // Returns int32_t where the other Is... members return bool, and the number is passed on as it
  // is, not reduced to true or false.
  int32_t IsProgramExisting(Text program) override { return forward<&ILauncher::IsProgramExisting>(program); }
  com::HResult LaunchProgramWait(Text program, Text arguments) override {
    return forward<&ILauncher::LaunchProgramWait>(program, arguments);
  }
  bool IsQvappAutoStartActive(Text qvapp) override { return forward<&ILauncher::IsQvappAutoStartActive>(qvapp); }
  com::HResult SetQVOutputHost(Text host) override { return forward<&ILauncher::SetQVOutputHost>(host); }
  com::HResult SetCurQORV(Text qorv) override { return forward<&ILauncher::SetCurQORV>(qorv); }
  bool IsQvappRunning(Text qvapp) override { return forward<&ILauncher::IsQvappRunning>(qvapp); }
  com::HResult StopQvapp(Text qvapp) override { return forward<&ILauncher::StopQvapp>(qvapp); }
  // Has no on/off argument, unlike SetQvappWarmStartActive, which takes use_warm as an int32_t.
  com::HResult SetQvappAutoStartActive(Text qvapp) override {
    return forward<&ILauncher::SetQvappAutoStartActive>(qvapp);
  }
  // The four Rebuild overrides have the same signature, so only the name inside forward decides
  // what gets rebuilt, and a wrong one would still compile.
  com::HResult RebuildConfigTable(Text qvapp, Text arguments, int32_t &thread_id) override {
    return forward<&ILauncher::RebuildConfigTable>(qvapp, arguments, thread_id);
  }
  com::HResult RebuildDriverConfigTable(Text qvapp, Text arguments, int32_t &thread_id) override {
    return forward<&ILauncher::RebuildDriverConfigTable>(qvapp, arguments, thread_id);
  }
  com::HResult RebuildPersistenceFiles(Text qvapp, Text arguments, int32_t &thread_id) override {
    return forward<&ILauncher::RebuildPersistenceFiles>(qvapp, arguments, thread_id);
  }
  com::HResult RebuildRXL(Text qvapp, Text arguments, int32_t &thread_id) override {
    return forward<&ILauncher::RebuildRXL>(qvapp, arguments, thread_id);
  }
  bool IsQvappWarmStartActive(Text qvapp) override { return forward<&ILauncher::IsQvappWarmStartActive>(qvapp); }
  com::HResult SetQvappWarmStartActive(Text qvapp, int32_t use_warm) override {
    return forward<&ILauncher::SetQvappWarmStartActive>(qvapp, use_warm);
  }
};

class Launcher2Proxy final : public com::TypedProxy<ILauncher2> {
 public:
  using TypedProxy::TypedProxy;
  std::string GetRunningQvapp() override { return forward<&ILauncher2::GetRunningQvapp>(); }
  int32_t GetQvappState(Text qvapp) override { return forward<&ILauncher2::GetQvappState>(qvapp); }
};

class Launcher3Proxy final : public com::TypedProxy<ILauncher3> {
 public:
  using TypedProxy::TypedProxy;
  std::string GetAutoStartQvapp() override { return forward<&ILauncher3::GetAutoStartQvapp>(); }
  com::HResult ToggleAutoStartSvc() override { return forward<&ILauncher3::ToggleAutoStartSvc>(); }
};

}  // namespace

QV_COM_PROXY(ILauncher, LauncherProxy)
QV_COM_PROXY(ILauncher2, Launcher2Proxy)
QV_COM_PROXY(ILauncher3, Launcher3Proxy)

bool detail::launcher_proxies() { return true; }

}  // namespace qv
