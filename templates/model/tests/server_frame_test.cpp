// The template server as its clients make and call it: TemplateLib.AOObjectServer by ProgID,
// late-bound through its member table; the hub in its own process.
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "com/apartment.h"
#include "com/events.h"
#include "com/late_binding.h"
#include "error_of.h"
#include "interfaces/ao_event_hub.h"
#include "server_fixture.h"

namespace {

using com::Variant;
using servertest::Rows;

// The base constructor runs before server_ is initialised, so the sample application is copied and
// the blank database registered by the time the server is created.
class ServerFrame : public servertest::ServerTest {
 protected:
  Variant server_ = com::CreateObject("TemplateLib.AOObjectServer");

  Variant create(int32_t kind) { return com::call(server_, "Create", app_, "Pump", "A pump", kind); }
  static std::vector<std::string> property_names(const Variant &object) {
    std::vector<std::string> names;
    Variant properties = com::get(object, "Properties");
    // Reads names by position, from 1 to the count, so the tests also check the order of the
    // properties.
    for (int32_t i = 1; i <= com::CLng(com::get(properties, "Count")); ++i) {
      names.push_back(com::CStr(com::get(com::call_default(properties, i), "Name")));
    }
    return names;
  }
};

// Without a kind the server makes kind 2, although a template object created on its own starts
// with kind 0. The count of 3 at the end stands for the root rows that a new database already
// holds.
TEST_F(ServerFrame, CreateWithOnlyTheApplicationMakesAnApplicationObject) {
  Variant object = com::call(server_, "Create", app_);
  ASSERT_TRUE(object.is_object());
  EXPECT_EQ(com::CLng(com::get(object, "ObjectType")), 2);
  EXPECT_EQ(com::CStr(com::get(object, "DefaultInstances")), "1");
  EXPECT_EQ(com::CLng(com::get(object, "IAddressOffset")), 0);
  EXPECT_EQ(com::CLng(com::get(object, "IAddressMultiplier")), 1);
  EXPECT_EQ(com::CStr(com::get(object, "ClassName")), "");
  EXPECT_EQ(com::CStr(com::get(object, "Qvapp")), app_);
  const std::string id = com::CStr(com::get(object, "ID"));
  EXPECT_TRUE(com::create<qv::IGuidLib>("QorvLibrary.cGuidLib")->IsGuid(id)) << id;
  // Two calls with the same arguments must give different IDs, since each creation makes a new
  // one.
  EXPECT_NE(com::CStr(com::get(com::call(server_, "Create", app_), "ID")), id);
  EXPECT_TRUE(property_names(object).empty());
  // Nothing is stored.
  EXPECT_EQ(rows(database(), "SELECT COUNT(*) FROM ClassDefinitions"), Rows{"3"});
}

// The names follow the table's column order without its ID, which the template holds as a member
// of its own. Kinds 2 to 4 have no such properties.
TEST_F(ServerFrame, CreateGivesRecordAndFileTemplatesTheColumnsOfTheirTables) {
  EXPECT_EQ(property_names(create(0)), (std::vector<std::string>{"TablePath", "ParentTablePath", "RecordFieldValues",
                                                                 "RecordFieldAttributes", "DuplicateRecordAction",
                                                                 "DuplicateRecordFields"}));
  EXPECT_EQ(property_names(create(1)),
            (std::vector<std::string>{"FileRecordPath", "FileHeaderText", "ObjectHeaderText", "InstanceText",
                                      "ObjectFooterText", "FileFooterText", "FileObjectCreation", "FileExistsAction"}));
  for (int32_t kind : {2, 3, 4}) EXPECT_TRUE(property_names(create(kind)).empty()) << kind;
  Variant record = create(0);
  // The property exists from the start with an empty value, so callers can look it up by name
  // before setting it.
  EXPECT_EQ(com::CStr(com::get(com::call_default(com::get(record, "Properties"), "TablePath"), "Value")), "");
}

TEST_F(ServerFrame, CreateTakesEveryArgumentInOrder) {
  // The description goes in by reference, as script clients pass variables, and must be read
  // through that reference. Nearly every argument has a value of its own, so two swapped
  // parameters would show up. The number 5 for the instances comes back as text.
  Variant description = "first of {n}";
  Variant object = com::call(server_, "Create", app_, "Tank", "A tank", 3, 5, "TANK", Variant::ref(description),
                             "{Key}", "DisableIt", "Tanks", "Off", "1", 40, 2);
  EXPECT_EQ(com::CStr(com::get(object, "DefaultInstances")), "5");
  EXPECT_EQ(com::CStr(com::get(object, "ClassName")), "Tank");
  EXPECT_EQ(com::CStr(com::get(object, "Description")), "A tank");
  EXPECT_EQ(com::CLng(com::get(object, "ObjectType")), 3);
  EXPECT_EQ(com::CStr(com::get(object, "InstanceBaseName")), "TANK");
  EXPECT_EQ(com::CStr(com::get(object, "InstanceDescription")), "first of {n}");
  EXPECT_EQ(com::CStr(com::get(object, "InstanceKey")), "{Key}");
  EXPECT_EQ(com::CStr(com::get(object, "InstanceDisableFlagField")), "DisableIt");
  EXPECT_EQ(com::CStr(com::get(object, "GroupDescription")), "Tanks");
  EXPECT_EQ(com::CStr(com::get(object, "DisableVariable")), "Off");
  EXPECT_EQ(com::CStr(com::get(object, "DisableValue")), "1");
  EXPECT_EQ(com::CLng(com::get(object, "IAddressOffset")), 40);
  EXPECT_EQ(com::CLng(com::get(object, "IAddressMultiplier")), 2);
}

TEST_F(ServerFrame, CreateGivesNothingWithoutADatabase) {
  // Removing the whole folder takes away the place where the instance database belongs, so the
  // server can neither open nor make one.
  std::filesystem::remove_all(app_ + "/APPOBJ");
  Variant object = com::call(server_, "Create", app_);
  // The result is still an object variant but holds a null pointer, the equivalent of Nothing.
  // Callers must test the pointer, as the type alone does not tell success from failure. The user
  // sees the message box once.
  EXPECT_TRUE(object.is_object());
  EXPECT_FALSE(object.object());
  EXPECT_EQ(asked(servertest::not_found_box), 1u);
}

TEST_F(ServerFrame, TheBlankFileIsTheNodeClassesDatabase) {
  // The fixture's constructor put this path into the node class's property, and the server must
  // give it back unchanged.
  EXPECT_EQ(com::CStr(com::call(server_, "ReturnBlankInstanceFile")), blank_);
}

TEST_F(ServerFrame, AnUnregisteredUtilityFailsTheCreationWithItsError) {
  settings::Changes changes;
  // The fixture's own server already exists, so removing the ProgID affects only the creation
  // attempted below.
  changes.remove_key("Software\\Classes\\Sablecast.AOEventServer");
  ASSERT_EQ(settings::apply(settings::Scope::machine, changes), settings::Status::ok);
  try {
    com::CreateObject("TemplateLib.AOObjectServer");
    ADD_FAILURE() << "created";
  } catch (const com::Error &error) {
    // 429 is the usual Visual Basic error for a component that cannot be created. It must reach
    // the caller with the source naming the server's initialisation, after one message box with
    // the same description.
    EXPECT_EQ(error.number(), 429);
    EXPECT_EQ(error.source(), "AOObjectServer::Initialize|| Name=TemplateLib");
    EXPECT_EQ(asked("msgbox \"" + error.description() + "\" style=48"), 1u) << environment_.log();
  }
}

// Keeps the variable deletions it hears.
class DeletionSink final : public com::Object<DeletionSink, qv::AOEventSinkBase> {
 public:
  // Joins application and variable ID into one text, so the test can compare a whole announcement
  // at once.
  void TemplateVarDelete(const Variant &qvapp, const Variant &tvid) override {
    std::lock_guard lock(mutex_);
    heard_.push_back(com::CStr(qvapp) + "|" + com::CStr(tvid));
  }
  // Returns a copy made under the lock, so the caller can go on reading it while further events
  // arrive.
  std::vector<std::string> heard() const {
    std::lock_guard lock(mutex_);
    return heard_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> heard_;
};

TEST_F(ServerFrame, ASinkOfTheEventObjectHearsTheServersAnnouncements) {
  Variant events = com::call(server_, "RegisterForEvents");
  // The sink is held here for the whole test, so it is still there when the event arrives.
  com::Ptr<DeletionSink> sink = com::make<DeletionSink>();
  com::advise(events, qv::IAOEventServerEvents::iid, Variant(sink->dispatch()));

  // A second server sends the event, made directly because the test needs its AOEventHub member.
  // The sink is attached through the first server, so the event must travel through the shared
  // hub.
  com::Ptr<templatelib::AOObjectServer> sender = com::make<templatelib::AOObjectServer>();
  int32_t code = qv::AO_TVAR_DELETED;
  // An object variant with a null pointer stands for the absent object, and the unused extra
  // arguments are marked as missing, not left empty.
  Variant nothing = Variant(com::Ptr<com::IDispatch>()), qvapp = app_, id = "{5E2B}", none = Variant::missing();
  Variant extra3 = none, extra4 = none, extra5 = none;
  sender->AOEventHub->FireEvent(code, nothing, qvapp, id, extra3, extra4, extra5);

  // The hub runs in another process, so the event comes some time after FireEvent. run_until waits
  // for it, and the limit of ten seconds turns a lost event into a failed comparison instead of a
  // test that hangs.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  com::run_until([&] { return !sink->heard().empty() || std::chrono::steady_clock::now() > deadline; });
  EXPECT_EQ(sink->heard(), std::vector<std::string>{app_ + "|{5E2B}"});
}

}  // namespace
