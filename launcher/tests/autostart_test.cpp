// The auto-start application and warm-start flag in the machine settings, and the restart of
// the auto-start service, through the launcher's own process.
#include <filesystem>
#include <fstream>

#include "com/error.h"
#include "error_expect.h"
#include "launcher_client.h"
#include "settings/settings.h"

namespace {

namespace fs = std::filesystem;
using namespace launcher::testing;

// Both paths are opened in the machine scope, by stored() and by the text case of the warm-start
// test.
const char autostart_key[] = "SYSTEM\\CurrentControlSet\\Services\\Quorvane Autostart Service\\Settings";
const char warm_key[] = "Software\\Haldrex\\Quorvane\\QVAutoStart";

class LauncherAutoStart : public LauncherTest {
 protected:
  // Reads the settings directly, past the launcher, so the tests see what was written and not what
  // the launcher says of it. A key that does not open gives nothing, which is why callers assert
  // on the result before they dereference it.
  static std::optional<settings::Value> stored(const char *key_path, const char *name) {
    settings::Key key;
    if (settings::open_key(settings::Scope::machine, key_path, key) != settings::Status::ok) return std::nullopt;
    return key.typed_value(name);
  }
  com::Ptr<qv::ILauncher3> service(const Client &c) const { return com::query<qv::ILauncher3>(c.launcher); }
  std::string service_file(const std::string &ending) const {
    return environment_.runtime_dir() + "/services/Quorvane Autostart Service" + ending;
  }
  // Gives an empty string when the service was never called, since a stream that did not open
  // yields no characters.
  std::string service_calls() const {
    std::ifstream in(service_file(".calls"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(LauncherAutoStart, TheAutoStartApplicationIsKeptInItsNormalForm) {
  Client c = client();
  const std::string app = sample_.app(), other = sample_.install();
  // The last "app" of the path is replaced, so a path ending in /app becomes /APP/: other case and
  // a trailing slash, yet the same directory.
  std::string spelt = app;
  spelt.replace(spelt.rfind("app"), 3, "APP/");
  EXPECT_EQ(com::S_OK, c.launcher->SetQvappAutoStartActive(spelt));
  ASSERT_TRUE(stored(autostart_key, "QvappDir"));
  EXPECT_EQ(app, stored(autostart_key, "QvappDir")->text);
  EXPECT_TRUE(c.launcher->IsQvappAutoStartActive(app));
  EXPECT_TRUE(c.launcher->IsQvappAutoStartActive(spelt));
  EXPECT_FALSE(c.launcher->IsQvappAutoStartActive(other));
  EXPECT_EQ(app, service(c)->GetAutoStartQvapp());

  // Clearing keeps the value with an empty text. The empty query must still answer false, although
  // it equals what is stored.
  EXPECT_EQ(com::S_OK, c.launcher->SetQvappAutoStartActive(""));
  ASSERT_TRUE(stored(autostart_key, "QvappDir"));
  EXPECT_EQ("", stored(autostart_key, "QvappDir")->text);
  EXPECT_FALSE(c.launcher->IsQvappAutoStartActive(""));
  EXPECT_FALSE(c.launcher->IsQvappAutoStartActive(app));
  EXPECT_EQ("", service(c)->GetAutoStartQvapp());
}

TEST_F(LauncherAutoStart, TheWarmStartFlagIsADwordOfOne) {
  Client c = client();
  EXPECT_FALSE(c.launcher->IsQvappWarmStartActive("any"));
  // Any number but zero turns the flag on: 5 is stored as 1.
  EXPECT_EQ(com::S_OK, c.launcher->SetQvappWarmStartActive("x", 5));
  ASSERT_TRUE(stored(warm_key, "WarmStartFlag"));
  EXPECT_EQ(settings::ValueType::dword, stored(warm_key, "WarmStartFlag")->type);
  EXPECT_EQ(1u, stored(warm_key, "WarmStartFlag")->number);
  EXPECT_TRUE(c.launcher->IsQvappWarmStartActive("any"));
  EXPECT_EQ(com::S_OK, c.launcher->SetQvappWarmStartActive("x", 0));
  EXPECT_FALSE(c.launcher->IsQvappWarmStartActive("any"));
  // The type counts as well as the content: a text "1" under the same name does not turn the flag
  // on.
  settings::Changes text;
  text.set_value(warm_key, "WarmStartFlag", "1");
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, text));
  EXPECT_FALSE(c.launcher->IsQvappWarmStartActive("any"));
}

TEST_F(LauncherAutoStart, SettingsThatCannotBeWrittenFail) {
  Client c = client();
  const std::string settings_dir = environment_.settings_dir();
  // A plain file in place of the directory makes every write beneath it fail, whatever rights the
  // test runs with. The directory is moved back at the end.
  fs::rename(settings_dir, settings_dir + ".away");
  std::ofstream(settings_dir) << "not a directory";
  EXPECT_COM_ERROR(com::E_FAIL, c.launcher->SetQvappAutoStartActive("/x"));
  EXPECT_COM_ERROR(com::E_FAIL, c.launcher->SetQvappWarmStartActive("", 1));
  fs::remove(settings_dir);
  fs::rename(settings_dir + ".away", settings_dir);
}

TEST_F(LauncherAutoStart, TheServiceIsRestartedOrStarted) {
  Client c = client();
  fs::create_directories(environment_.runtime_dir() + "/services");
  // A running service is stopped before it is started. A failed stop answers S_FALSE and leaves
  // out the start, while a failed start raises E_FAIL.
  struct Case {
    bool running;
    std::string steering;
    std::optional<com::HResult> answer;  // nothing: E_FAIL
    std::string calls;
  } cases[] = {
      {false, "", com::S_OK, "verify\nstart\n"},
      {true, "", com::S_OK, "verify\nstop\nstart\n"},
      {true, "stop fail\n", com::S_FALSE, "verify\nstop\n"},
      {false, "start fail\n", std::nullopt, "verify\nstart\n"},
  };
  for (const Case &k : cases) {
    fs::remove(service_file(".calls"));
    fs::remove(service_file(".state"));
    if (k.running) std::ofstream(service_file(".state")) << "running\n";
    // Written for every case, even with nothing in it, so that the steering of the case before is
    // gone.
    std::ofstream(service_file(".steer")) << k.steering;
    if (k.answer) {
      EXPECT_EQ(*k.answer, service(c)->ToggleAutoStartSvc()) << k.calls;
    } else {
      EXPECT_COM_ERROR(com::E_FAIL, service(c)->ToggleAutoStartSvc());
    }
    // The whole record is compared, so an extra, missing or misplaced step fails too.
    EXPECT_EQ(k.calls, service_calls());
  }
}

}  // namespace
