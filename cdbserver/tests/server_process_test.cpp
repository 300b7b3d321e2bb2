// The server as its clients meet it: QorvCDBServer.cQorv6 created by ProgID, one process per
// object.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/registration.h"
#include "interfaces/cdb_data.h"
#include "interfaces/qorv_tree.h"
#include "interfaces/fields.h"
#include "server_fixture.h"
#include "settings/settings.h"

namespace {

using com::Variant;

constexpr const char *server_progid = "QorvCDBServer.cQorv6";

// The server processes this test started that are still running.
std::vector<pid_t> server_children() {
  // Reads the first four fields of /proc/<pid>/stat: number, name in parentheses, state and
  // parent. Entries that are not processes, or have just ended, give no such fields and are passed
  // over.
  std::vector<pid_t> found;
  for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string pid, name, state, parent;
    if (!(stat >> pid >> name >> state >> parent)) continue;
    // State Z is a process that has ended but has not been collected by its parent, so it does not
    // count as running. The parent check leaves out servers started by other test processes.
    if (name == "(QorvCDBServer)" && state != "Z" && std::stoi(parent) == ::getpid()) found.push_back(std::stoi(pid));
  }
  return found;
}

// A server ends some time after its last reference is released, so this looks every 10 ms for up
// to about 5 seconds.
bool no_server_left() {
  for (int i = 0; i < 500; ++i) {
    if (server_children().empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class ServerProcess : public cdbserver::testing::SampleCopy {};

// Two objects must mean two processes, with separate sets of sessions. A handle from one control
// is therefore unknown to the other.
TEST_F(ServerProcess, EachClientHasItsOwnServerWhoseControlHoldsItsOwnSession) {
  Variant first = com::CreateObject(server_progid);
  // The ProgID with its version number leads to the same server as the one without.
  Variant second = com::CreateObject("QorvCDBServer.cQorv6.1");
  EXPECT_EQ(2u, server_children().size());
  Variant first_control = com::get(first, "SessionHandle");
  Variant second_control = com::get(second, "SessionHandle");
  EXPECT_EQ(-2, com::CLng(com::call(first_control, "SessNumAc", 0)));

  // The second session gets a copy of the application to itself, with the same tasks, so the task
  // counts can be compared below.
  std::filesystem::copy(app(), dir_ / "app2", std::filesystem::copy_options::recursive);
  // The first server's session comes second in its process, so its handle is one the second
  // server's control never gave.
  int32_t old_session = open_session(first_control, install(), app());
  // The closed session uses up a handle, so the one opened next differs from the first handle that
  // the other process gives out.
  com::call(first_control, "SessClose", Variant::ref(old_session));
  int32_t first_session = open_session(first_control, install(), app());
  int32_t second_session = open_session(second_control, install(), dir_ / "app2");
  EXPECT_NE(first_session, second_session);
  int32_t tasks = com::CLng(com::call(first_control, "SessNumAc", first_session));
  EXPECT_GT(tasks, 0);
  EXPECT_EQ(tasks, com::CLng(com::call(second_control, "SessNumAc", second_session)));
  // The second control answers -2 for the first server's handle, just as it would for no session.
  EXPECT_EQ(-2, com::CLng(com::call(second_control, "SessNumAc", first_session)));

  // The controls are references into the server processes too, so they are released along with the
  // objects before the processes are expected to end.
  first_control = Variant();
  second_control = Variant();
  first = Variant();
  second = Variant();
  EXPECT_TRUE(no_server_left());
}

// The error has to cross the process boundary with its number, and the by-reference arrays must
// still hold what the client passed.
TEST_F(ServerProcess, AOneDimensionalRecordArrayFailsWith9AndBothArgumentsComeBackUnchanged) {
  Variant server = com::CreateObject(server_progid);
  Variant records(com::Array::of(com::VarType::Variant, {"a", "b"}));
  // This array has the right shape and one record, so the failure comes from the first argument
  // alone.
  Variant records2(com::Array(com::VarType::Variant, {{0, 3}, {0, 1}}));
  records2.array().set({1, 1}, Variant("kept"));
  try {
    com::call(server, "MergeRecords", Variant::ref(records), Variant::ref(records2));
    ADD_FAILURE() << "merged";
  } catch (const com::Error &error) {
    EXPECT_EQ(com::err::subscript, error.number());
  }
  // Both arrays are looked at after the failure: on success MergeRecords empties its arguments, so
  // a record still in place shows that nothing was taken out.
  EXPECT_EQ(1, records.array().dimensions());
  EXPECT_EQ("b", com::CStr(records.array().get({1})));
  EXPECT_EQ("kept", com::CStr(records2.array().get({1, 1})));
}

TEST_F(ServerProcess, AHelperThatIsNotRegisteredFailsTheCreationWithItsErrorAndLeavesNoProcess) {
  settings::Changes changes;
  // Removes the registration of one helper that the server object creates for itself, while the
  // server's own registration stays.
  changes.remove_key(com::classes_key("QorvLibrary.cGuidLib"));
  // Stops here if the key could not be removed, as the creation below would then succeed.
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, changes));
  try {
    com::CreateObject(server_progid);
    ADD_FAILURE() << "created";
  } catch (const com::Error &error) {
    EXPECT_EQ(com::err::cannot_create, error.number());
    // The source names the helper that could not be created, not the server that was asked for,
    // which tells the client what is missing.
    EXPECT_EQ("QorvLibrary.cGuidLib", error.source());
    EXPECT_EQ(com::error_text(com::err::cannot_create), error.description());
  }
  // The server process had been started before its helper failed, so it must also end without a
  // client ever holding the object.
  EXPECT_TRUE(no_server_left());
}

// A tag written by a client in its own process, as the tag editor does for a tag that a record
// names: refused with a word while no application is open, created once one is.
TEST_F(ServerProcess, ATagWriteFromAnotherProcessNeedsItsApplicationAndIsNeverRefusedWithoutAWord) {
  Variant server = com::CreateObject(server_progid);
  com::Ptr<qv::ICDBData> data = com::query<qv::ICDBData>(server.object());
  data->put_Qorv(install());
  com::Ptr<qv::ITagAttributes> attributes = com::create<qv::ITagAttributes>("QorvCDBObjects.cTagAttributes");
  attributes->put_TagName("NEWTAG");
  attributes->put_Domain("SHARED");
  attributes->put_TypeName("DIGITAL");
  // CreateTag takes these by reference, so they have to be variables; message brings back the
  // reason for a refusal.
  std::string name = "NEWTAG", text = attributes->get_AttributeText(), message;
  bool edit = false;

  // The installation is set but no application is open, so the tag has nowhere to go.
  EXPECT_FALSE(data->CreateTag(name, text, edit, message));
  EXPECT_NE(std::string::npos, message.find("526")) << message;

  std::string application = app();
  com::query<qv::IQorvTree>(server.object())->OpenQvapp(application);
  EXPECT_TRUE(data->CreateTag(name, text, edit, message)) << message;
  // The message still held the refusal's text before this call, so an empty one shows that success
  // clears it.
  EXPECT_EQ("", message);
  // A second server process opens the same application and finds the tag, which shows that it was
  // stored and not just held by the first server.
  Variant reader = com::CreateObject(server_progid);
  com::Ptr<qv::ICDBData> other = com::query<qv::ICDBData>(reader.object());
  other->put_Qorv(install());
  com::query<qv::IQorvTree>(reader.object())->OpenQvapp(application);
  EXPECT_TRUE(other->TagExists(name));
}

}  // namespace
