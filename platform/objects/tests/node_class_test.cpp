/*
 * Checks node classes kept in the machine settings: their properties, captions and icons, and the
 * collection that loads the classes under one key. The fixture first writes a sample class, and
 * each call of loaded builds a new object from the settings. A change is therefore made on one
 * object, saved, and confirmed on another, so it must have passed through the store. One test also
 * starts a separate program to read the saved value from outside this process.
 */
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

#include "com/basic.h"
#include "com/create.h"
#include "com/enumerator.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "interfaces/node_class.h"
#include "settings/settings.h"

// POSIX leaves this declaration to the program. It is passed on so that the reader runs in the
// same environment as the test.
extern char **environ;

namespace {

constexpr char node_classes[] = "Software\\Haldrex\\Quorvane\\Config Workbench\\Menus\\Node Classes";
constexpr char blank_database[] = "Blank AOInstance Database";

// What the reader program prints for a property, run as a process of its own.
std::string read_in_second_process(const std::string &keyword, const std::string &property) {
  int out[2];
  if (::pipe(out) != 0) return "no pipe";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, standard output becomes the write end of the pipe, and the read end, which it
  // has no use for, is closed.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string program = QV_NODE_CLASS_READER;
  std::vector<std::string> args{program, node_classes, keyword, property};
  // These pointers lead into the strings of args, so args must be complete before they are taken
  // and must outlive the spawn call. The list ends with a null pointer, as posix_spawn requires.
  std::vector<char *> argv;
  for (std::string &arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string printed;
  char buffer[256];
  // Reads until end of file, which comes when no write end is left open. The parent's own copy has
  // to be closed before this loop, or the read would wait forever.
  for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, static_cast<size_t>(got));
  ::close(out[0]);
  // Tested after both pipe ends are closed, so a failed start leaves no descriptor open. There is
  // then no child to wait for.
  if (started != 0) return "not started";
  // Waiting removes the finished child from the process table. The outcome is judged by the
  // printed text: a reader that met error 5 prints "error 5" and still exits with 0.
  int status = 0;
  ::waitpid(pid, &status, 0);
  return printed;
}

// Gives the number of the COM error the action raises, or 0 when it finishes; other exceptions
// pass through to the test.
int error_of(const std::function<void()> &action) {
  try {
    action();
  } catch (const com::Error &error) {
    return error.number();
  }
  return 0;
}

// Writes a class with three properties before each test, one of them stored as a number.
class NodeClass : public com::testing::ComTest {
 protected:
  NodeClass() {
    settings::Changes changes;
    std::string folder = std::string(node_classes) + "\\NC_TEST_FOLDER";
    changes.create_key(folder);
    changes.set_value(folder + "\\Properties", blank_database, "\\Bin\\BlankInstanceDB.mdb");
    changes.set_value(folder + "\\Properties", "Object Display", "{Name}");
    changes.set_dword(folder + "\\Properties", "Separator", 7);
    // EXPECT is used because a fatal ASSERT returns from its function, which a constructor does
    // not allow.
    EXPECT_EQ(settings::apply(settings::Scope::machine, changes), settings::Status::ok);
  }

  com::Ptr<qv::INodeClass> loaded(const std::string &keyword = "NC_TEST_FOLDER") {
    auto node_class = com::create<qv::INodeClass>("QorvContextMenus.QorvNodeClass");
    node_class->Load(qv::machine_hive, node_classes, keyword);
    return node_class;
  }
};

TEST_F(NodeClass, PropertiesLoadInStoredOrderAndSaveForEveryReader) {
  com::Ptr<qv::INodeClass> folder = loaded();
  EXPECT_EQ(folder->get_Keyword(), "NC_TEST_FOLDER");
  com::Ptr<qv::INodeProperties> properties = folder->get_Properties();
  ASSERT_EQ(properties->get_Count(), 3);
  std::vector<std::string> names;
  com::for_each(com::Variant(properties), [&](const com::Variant &item) {
    names.push_back(com::CStr(com::get(item, "Name")));
  });
  // The order is that in which the fixture set the values.
  EXPECT_EQ(names, (std::vector<std::string>{blank_database, "Object Display", "Separator"}));
  EXPECT_EQ(properties->get_Item(com::Variant("blank aoinstance database"))->get_Value(), "\\Bin\\BlankInstanceDB.mdb");
  // Positions start at 1, and the stored number 7 is read as the text "7".
  EXPECT_EQ(properties->get_Item(com::Variant(int32_t{3}))->get_Value(), "7");

  // One property is changed, one removed and one added, so the count stays at 3 - 1 + 1 = 3.
  properties->get_Item(com::Variant(blank_database))->put_Value("/opt/qv/Bin/BlankInstanceDB.mdb");
  properties->Remove(com::Variant("Object Display"));
  properties->Add("Instance Tooltip", "{Description}");
  // Save is given the parent key but no keyword: the object writes under the one it was loaded
  // with.
  folder->Save(qv::machine_hive, node_classes);

  com::Ptr<qv::INodeProperties> fresh = loaded()->get_Properties();
  EXPECT_EQ(fresh->get_Item(com::Variant(blank_database))->get_Value(), "/opt/qv/Bin/BlankInstanceDB.mdb");
  EXPECT_EQ(fresh->get_Item(com::Variant("Instance Tooltip"))->get_Value(), "{Description}");
  EXPECT_EQ(fresh->get_Count(), 3);
  // Saving must also delete the removed property from the settings, not just leave it unwritten.
  EXPECT_EQ(error_of([&] { fresh->get_Item(com::Variant("Object Display")); }), 5);
  EXPECT_EQ(read_in_second_process("NC_TEST_FOLDER", blank_database), "/opt/qv/Bin/BlankInstanceDB.mdb");
  EXPECT_EQ(read_in_second_process("NC_NONE", blank_database), "error 5");
}

TEST_F(NodeClass, MissingClassesPropertiesAndHivesAreRefused) {
  auto node_class = com::create<qv::INodeClass>("QorvContextMenus.QorvNodeClass");
  EXPECT_EQ(error_of([&] { node_class->Load(qv::machine_hive, node_classes, "NC_NONE"); }), 5);
  // The key and keyword are those of the sample class, so the hive is the sole reason for the
  // refusal.
  EXPECT_EQ(error_of([&] { node_class->Load(1, node_classes, "NC_TEST_FOLDER"); }), 5);
  // This key exists, but a keyword that is a path into a subkey is refused.
  EXPECT_EQ(error_of([&] { node_class->Load(qv::machine_hive, node_classes, "NC_TEST_FOLDER\\Properties"); }), 5);
  // No load has succeeded on this object, so it has no keyword to save under.
  EXPECT_EQ(error_of([&] { node_class->Save(qv::machine_hive, node_classes); }), 5);
  EXPECT_EQ(node_class->get_Keyword(), "");
  com::Ptr<qv::INodeProperties> properties = loaded()->get_Properties();
  EXPECT_EQ(error_of([&] { properties->get_Item(com::Variant("Table Display Fields AL_DEF")); }), 5);
  // An unknown name gives error 5, a position past the count gives 9.
  EXPECT_EQ(error_of([&] { properties->get_Item(com::Variant(int32_t{4})); }), 9);
  EXPECT_EQ(error_of([&] { properties->Remove(com::Variant("None")); }), 5);
  // Names are compared without case, so this collides with "Separator" and raises 457, the error
  // for a key already in use.
  EXPECT_EQ(error_of([&] { properties->Add("SEPARATOR", "x"); }), 457);
  // The refused calls must leave the collection unchanged.
  EXPECT_EQ(properties->get_Count(), 3);
  // Late-bound, as the library's callers reach it: the property's value is its default member.
  com::Variant late(com::CreateObject("QorvContextMenus.QorvNodeClass"));
  com::call(late, "Load", int32_t{2}, std::string(node_classes), std::string("NC_TEST_FOLDER"));
  EXPECT_EQ(com::CStr(com::call_default(com::call(com::get(late, "Properties"), "Item", std::string("Separator")))), "7");
}

TEST_F(NodeClass, AClassWithoutPropertiesLoadsEmpty) {
  settings::Changes changes;
  changes.create_key(std::string(node_classes) + "\\NC_TVAR_FOLDER");
  ASSERT_EQ(settings::apply(settings::Scope::machine, changes), settings::Status::ok);
  // The class has a key but no Properties subkey, which is no error. Saving a property added to
  // the empty collection has to store it under that class.
  com::Ptr<qv::INodeClass> folder = loaded("nc_tvar_folder");
  EXPECT_EQ(folder->get_Properties()->get_Count(), 0);
  folder->get_Properties()->Add("Caption", "Variables");
  folder->Save(qv::machine_hive, node_classes);
  EXPECT_EQ(loaded("NC_TVAR_FOLDER")->get_Properties()->get_Item(com::Variant("Caption"))->get_Value(), "Variables");
}

TEST_F(NodeClass, CaptionsAndIconsComeFromTheClassKeyAndANodeNameMayHaveItsOwn) {
  settings::Changes changes;
  // The class's own icons are values of its key. Icons for single nodes are in the Icons subkey,
  // named by the node, a dot and the state, as in "Tank.Closed".
  const std::string variable = std::string(node_classes) + "\\NC_TEST_VAR";
  changes.set_value(variable, "Caption", "Variables");
  changes.set_value(variable, "ClosedIcon", "closed");
  changes.set_value(variable, "OpenedIcon", "opened");
  changes.set_value(variable + "\\Icons", "Tank.Closed", "tank_closed");
  changes.set_value(variable + "\\Icons", "4.Opened", "query_opened");
  const std::string plain = std::string(node_classes) + "\\NC_TEST_PLAIN";
  changes.set_value(plain, "Separator", "1");
  ASSERT_EQ(settings::apply(settings::Scope::machine, changes), settings::Status::ok);

  com::Ptr<qv::INodeClass> node_class = loaded("NC_TEST_VAR");
  EXPECT_EQ(node_class->get_Caption(), "Variables");
  EXPECT_EQ(node_class->ClosedIcon(""), "closed");
  EXPECT_EQ(node_class->ClosedIcon("TANK"), "tank_closed");
  // Tank has an icon of its own for the closed state alone, so the opened one falls back to the
  // class. Node "4" is the reverse case.
  EXPECT_EQ(node_class->OpenedIcon("tank"), "opened");
  EXPECT_EQ(node_class->OpenedIcon("4"), "query_opened");
  EXPECT_EQ(node_class->ClosedIcon("4"), "closed");
  // A class without a caption or icons gives empty texts and no error.
  EXPECT_EQ(loaded("NC_TEST_PLAIN")->get_Caption(), "");
  EXPECT_EQ(loaded("NC_TEST_PLAIN")->OpenedIcon("x"), "");
}

TEST_F(NodeClass, EveryClassUnderTheKeyLoadsAtOnceAndIsFoundByKeywordInAnyCase) {
  auto classes = com::create<qv::INodeClasses>("QorvContextMenus.QorvNodeClasses");
  classes->Load(qv::machine_hive, node_classes);
  // A lower bound, because the fixture vouches for just one class under this key.
  EXPECT_GE(classes->get_Count(), 1);
  com::Ptr<qv::INodeClass> folder = classes->Item("nc_test_folder");
  // The keyword comes back as stored, not in the lower case it was asked for.
  EXPECT_EQ(folder->get_Keyword(), "NC_TEST_FOLDER");
  EXPECT_EQ(folder->get_Properties()->get_Item(com::Variant("Separator"))->get_Value(), "7");
  EXPECT_EQ(error_of([&] { classes->Item("NC_NONE"); }), 5);
  EXPECT_EQ(error_of([&] { classes->Load(1, node_classes); }), 5);
  // Late-bound, Item is the default member.
  com::Variant late(com::CreateObject("QorvContextMenus.QorvNodeClasses"));
  com::call(late, "Load", qv::machine_hive, node_classes);
  EXPECT_EQ(com::CStr(com::get(com::call(late, "Item", "NC_TEST_FOLDER"), "Keyword")), "NC_TEST_FOLDER");
}

}  // namespace
