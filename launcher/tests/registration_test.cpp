// The server's own registration: -UnregServer removes its entries and nothing else, and
// -RegServer writes them back as the build wrote them.
#include <set>

#include "child_process.h"
#include "com/testing/com_environment.h"
#include "settings/settings.h"

namespace {

// Every key of the machine scope with each of its values, one text each.
std::set<std::string> machine_entries() {
  // Both calls of a comparison read the machine scope afresh, so what a server run wrote in
  // between is seen.
  std::shared_ptr<const settings::Snapshot> snapshot;
  EXPECT_EQ(settings::Status::ok, settings::read_snapshot(settings::Scope::machine, snapshot));
  std::set<std::string> entries;
  for (const settings::Snapshot::Entry &entry : snapshot->keys()) {
    // The key gets a line of its own besides its values, so a key without values, such as
    // Programmable, still counts in the comparison.
    entries.insert("[" + entry.path + "]");
    for (const std::string &name : entry.key.names()) {
      // The value is part of the text, so a changed value shows up as one entry gone and another
      // one new.
      entries.insert("[" + entry.path + "] " + name + "=" + entry.key.value(name).value_or("?"));
    }
  }
  return entries;
}

// Passes the switch on as given and answers the process's exit code, so the test can vary the
// switch's case and lead character.
int run_server(const std::string &switch_text) {
  ChildProcess server({QV_LAUNCHER_PROGRAM, switch_text});
  return server.wait(20000);
}

using LauncherRegistration = com::testing::ComTest;

TEST_F(LauncherRegistration, UnregistrationRemovesExactlyTheServersEntriesAndRegistrationRestoresThem) {
  // Taken before the server runs: the test needs a machine scope where the server is already
  // registered, or the expected entries would not be among the removed ones.
  const std::set<std::string> registered = machine_entries();
  ASSERT_EQ(0, run_server("/UNREGSERVER"));
  const std::set<std::string> unregistered = machine_entries();
  std::set<std::string> removed;
  for (const std::string &entry : registered) {
    if (!unregistered.contains(entry)) removed.insert(entry);
  }
  const std::string classes = "Software\\Classes\\";
  const std::string clsid = classes + "CLSID\\{6BE98590-87A6-11D1-9B6C-0020AF1E9F09}";
  const std::string appid = "{6BE98583-87A6-11D1-9B6C-0020AF1E9F09}";
  const std::string libid = "{6BE98582-87A6-11D1-9B6C-0020AF1E9F09}";
  // The default value is written as "@". LocalServer32 must hold the very path the tests were
  // built with.
  const std::set<std::string> expected = {
      "[" + classes + "AppID\\" + appid + "]",
      "[" + classes + "AppID\\" + appid + "] @=QVUtilityLauncher",
      "[" + classes + "AppID\\QVUtilityLauncher.EXE]",
      "[" + classes + "AppID\\QVUtilityLauncher.EXE] AppID=" + appid,
      "[" + classes + "Launcher.Launcher.1]",
      "[" + classes + "Launcher.Launcher.1] @=Launcher Class",
      "[" + classes + "Launcher.Launcher.1\\CLSID]",
      "[" + classes + "Launcher.Launcher.1\\CLSID] @={6BE98590-87A6-11D1-9B6C-0020AF1E9F09}",
      "[" + classes + "Launcher.Launcher]",
      "[" + classes + "Launcher.Launcher] @=Launcher Class",
      "[" + classes + "Launcher.Launcher\\CLSID]",
      "[" + classes + "Launcher.Launcher\\CLSID] @={6BE98590-87A6-11D1-9B6C-0020AF1E9F09}",
      "[" + classes + "Launcher.Launcher\\CurVer]",
      "[" + classes + "Launcher.Launcher\\CurVer] @=Launcher.Launcher.1",
      "[" + clsid + "]",
      "[" + clsid + "] @=Launcher Class",
      "[" + clsid + "] AppID=" + appid,
      "[" + clsid + "\\ProgID]",
      "[" + clsid + "\\ProgID] @=Launcher.Launcher.1",
      "[" + clsid + "\\VersionIndependentProgID]",
      "[" + clsid + "\\VersionIndependentProgID] @=Launcher.Launcher",
      "[" + clsid + "\\Programmable]",
      "[" + clsid + "\\LocalServer32]",
      "[" + clsid + "\\LocalServer32] @=" + std::string(QV_LAUNCHER_PROGRAM),
      "[" + clsid + "\\LocalServer32] Instancing=MultiUse",
      "[" + clsid + "\\TypeLib]",
      "[" + clsid + "\\TypeLib] @=" + libid,
      "[" + classes + "TypeLib\\" + libid + "\\1.0]",
      "[" + classes + "TypeLib\\" + libid + "\\1.0] @=QVUTILITYLAUNCHERLib",
  };
  // Equality of the sets catches both an entry left behind and one removed too many.
  EXPECT_EQ(expected, removed);
  // The other direction: unregistering must add nothing. A value it altered would appear here as a
  // text that was not registered before.
  for (const std::string &entry : unregistered) EXPECT_TRUE(registered.contains(entry)) << entry;

  // A dash and lower case here, a slash and upper case above: the server has to take both
  // spellings.
  ASSERT_EQ(0, run_server("-regserver"));
  EXPECT_EQ(registered, machine_entries());
}

}  // namespace
