/*
 * Checks how a class name leads through the registry to an object, and how the registration tool
 * writes and removes the entries for that. Some tests add entries of their own through
 * register_entry() and then create objects; the last one starts with an empty store, runs the tool
 * as a separate process and reads the result back with class_value() and class_subkeys(). The
 * fixture supplies the settings environment that both sides use.
 */
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "com/create.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "error_expect.h"
#include "holder.h"

extern char **environ;

using com::Variant;

namespace {

const std::string holder_clsid = "{15813A5E-CF0A-4107-B80F-9126A00D341A}";

// Runs a program and waits for it. Gives its exit status, or -1 if it could not be started or was
// ended by a signal. The first argument is used as a path; PATH is not searched.
int run(std::vector<std::string> arguments) {
  std::vector<char *> argv;
  // The pointers lead into the strings of the by-value parameter, which therefore stay valid and
  // writable until the call is over. The array has to end with a null pointer.
  for (std::string &argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string class_value(const std::string &key, const char *name) {
  settings::Key found;
  if (settings::open_key(settings::Scope::machine, com::classes_key(key), found) != settings::Status::ok) return "<none>";
  return found.value(name).value_or("<none>");
}

std::vector<std::string> class_subkeys(const std::string &key) {
  std::vector<std::string> names;
  // An empty key lists the root of all class entries.
  settings::subkeys(settings::Scope::machine, key.empty() ? "Software\\Classes" : com::classes_key(key), names);
  return names;
}

// Writes the two entries that lead from a program id to a class id and from there to a library. A
// failed assertion leaves only this helper, not the test that called it.
void register_entry(const std::string &progid, const std::string &clsid, const std::string &library) {
  settings::Changes changes;
  changes.set_value(com::classes_key(progid + "\\CLSID"), "@", clsid);
  changes.set_value(com::classes_key("CLSID\\" + clsid + "\\InprocServer32"), "@", library);
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, changes));
}

class Registry : public com::testing::ComTest {};

TEST_F(Registry, EveryNameOfAClassMakesTheSameClass) {
  settings::Changes changes;
  // This name has no class id of its own; it only points to the current version, so creation has
  // to follow that step first.
  changes.set_value(com::classes_key("ComTestLib.Latest\\CurVer"), "@", "ComTestLib.Holder.1");
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, changes));
  for (const char *name : {"ComTestLib.Holder.1", "comtestlib.holder", "COMTESTLIB.LATEST",
                           "{15813a5e-cf0a-4107-b80f-9126a00d341a}"}) {
    Variant object = com::CreateObject(name);
    EXPECT_TRUE(com::query<comtest::IHolder>(object.object())) << name;
    EXPECT_EQ(6, com::CLng(com::call(object, "Sum", 1, 2, 3))) << name;
  }
  // Each creation makes a new object, even for the same name.
  EXPECT_FALSE(com::same_object(com::CreateObject("ComTestLib.Holder").object(),
                                com::CreateObject("ComTestLib.Holder").object()));
  EXPECT_TRUE(com::create<comtest::IHolder>("ComTestLib.Holder"));
  // The class exists but does not carry the interface, which gives 430 and not the 429 of a class
  // that cannot be created.
  EXPECT_COM_ERROR(430, com::create<comtest::INotifier>("ComTestLib.Holder"));
}

TEST_F(Registry, UnknownClassesAndLibrariesThatDoNotLoadCannotBeCreated) {
  std::string library = COM_TEST_LIBRARY;
  std::string directory = std::filesystem::path(library).parent_path();
  register_entry("Test.Missing", "{00000000-0000-0000-0000-0000000000A1}", directory + "/libNoSuch.so");
  // Even from the library's own directory, a relative entry is no path to load.
  register_entry("Test.Relative", "{00000000-0000-0000-0000-0000000000A2}", "libComTestLib.so");
  register_entry("Test.NotALibrary", "{00000000-0000-0000-0000-0000000000A3}", environment_.prompt_log());
  // The library itself loads but does not know this class id.
  register_entry("Test.OtherClass", "{00000000-0000-0000-0000-0000000000A4}", library);
  register_entry("Test.BadClsid", "{not a clsid}", library);
  std::filesystem::path before = std::filesystem::current_path();
  // With this as the working directory, a loader that accepted relative names would find the
  // library. The directory belongs to the whole process and is therefore put back after the loop.
  std::filesystem::current_path(directory);
  for (const char *name : {"Test.Missing", "Test.Relative", "Test.NotALibrary", "Test.OtherClass", "Test.BadClsid",
                           "No.Such.Class", "{00000000-0000-0000-0000-0000000000A5}", "{junk}", ""}) {
    try {
      com::CreateObject(name);
      // Records the failure without leaving the test, so that the remaining names are tried and
      // the directory is restored.
      ADD_FAILURE() << name << " was created";
    } catch (const com::Error &error) {
      EXPECT_EQ(429, error.number()) << name;
      // The source is the name just as the caller gave it, even when it is empty.
      EXPECT_EQ(name, error.source());
      EXPECT_EQ("ActiveX component can't create object", error.description());
    }
  }
  std::filesystem::current_path(before);
}

TEST_F(Registry, AnErrorOfTheInitialisationReachesTheCreatorUnchanged) {
  try {
    // The class is found and its library loads, so the error raised by the object's own start
    // replaces the general 429.
    com::CreateObject("ComTestLib.Broken");
    FAIL() << "created";
  } catch (const com::Error &error) {
    EXPECT_EQ(515, error.number());
    EXPECT_EQ("Broken:Class_Initialize", error.source());
    EXPECT_EQ("cannot start", error.description());
  }
}

TEST_F(Registry, ComregWritesAndRemovesTheEntriesOfALibraryAndAProgram) {
  // Clears what the environment had set up, so that the entries read below can only come from the
  // two runs of the tool.
  std::filesystem::remove_all(environment_.settings_dir());
  ASSERT_EQ(0, run({COMREG, COM_TEST_LIBRARY}));
  ASSERT_EQ(0, run({COMREG, COM_TEST_SERVER}));
  std::string clsid_key = "CLSID\\" + holder_clsid;
  EXPECT_EQ("Holder Class", class_value("ComTestLib.Holder.1", "@"));
  EXPECT_EQ(holder_clsid, class_value("ComTestLib.Holder.1\\CLSID", "@"));
  EXPECT_EQ(holder_clsid, class_value("ComTestLib.Holder\\CLSID", "@"));
  EXPECT_EQ("ComTestLib.Holder.1", class_value("ComTestLib.Holder\\CurVer", "@"));
  EXPECT_EQ("ComTestLib.Holder.1", class_value(clsid_key + "\\ProgID", "@"));
  EXPECT_EQ("ComTestLib.Holder", class_value(clsid_key + "\\VersionIndependentProgID", "@"));
  EXPECT_EQ("{61014C11-134E-44A1-973D-D576EBD2133A}", class_value(clsid_key, "AppID"));
  EXPECT_EQ("{8B5AFCE0-9AFE-4935-A0EB-EFD37A68F23C}", class_value(clsid_key + "\\TypeLib", "@"));
  EXPECT_EQ("ComTestLib", class_value("AppID\\{61014C11-134E-44A1-973D-D576EBD2133A}", "@"));
  EXPECT_EQ("{61014C11-134E-44A1-973D-D576EBD2133A}", class_value("AppID\\ComTestLib.DLL", "AppID"));
  EXPECT_EQ("<none>", class_value(clsid_key + "\\Programmable", "@"));
  // The tool stores the full path with links resolved, whatever path it was given; a relative
  // entry could not be loaded later.
  EXPECT_EQ(std::filesystem::canonical(COM_TEST_LIBRARY).string(), class_value(clsid_key + "\\InprocServer32", "@"));
  std::string served_key = "CLSID\\{6A1D2E32-0B7C-4F37-9E55-3C1B7A9D0E21}\\LocalServer32";
  EXPECT_EQ(std::filesystem::canonical(COM_TEST_SERVER).string(), class_value(served_key, "@"));
  EXPECT_EQ("SingleUse", class_value(served_key, "Instancing"));
  // Reads the entries back the way creation does: the text "SingleUse" becomes the single_use
  // value, and LocalServer32 makes the class a local server.
  com::ClassLocation location = com::find_class("comtestserver.holder");
  EXPECT_EQ(com::Server::local, location.server);
  EXPECT_EQ(com::Instancing::single_use, location.instancing);
  EXPECT_TRUE(com::create<comtest::IHolder>("ComTestLib.Holder"));

  ASSERT_EQ(0, run({COMREG, "-u", COM_TEST_LIBRARY}));
  ASSERT_EQ(0, run({COMREG, "-u", COM_TEST_SERVER}));
  // Removal takes away the program ids and leaves the two shared parent keys, which are then
  // empty.
  EXPECT_EQ((std::vector<std::string>{"CLSID", "AppID"}), class_subkeys(""));
  EXPECT_TRUE(class_subkeys("CLSID").empty());
  EXPECT_TRUE(class_subkeys("AppID").empty());
  // A library that is not there must show in the exit status, so that a calling script can notice
  // it.
  EXPECT_NE(0, run({COMREG, "/no/such/libNone.so"}));
}

}  // namespace
