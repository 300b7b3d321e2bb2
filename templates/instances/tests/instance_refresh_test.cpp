// Refreshing and modifying instances of an application object, whose instances generate only
// their rows: which instances are generated again, what is stored, what the hub hears and what
// a client is told.
#include "com/events.h"
#include "com/late_binding.h"
#include "instance_services_fixture.h"
#include "instances/AOTVarInstances.h"

namespace instancetest {
namespace {

// Counts the ends of the server's progress and cancels when told to.
class ProgressSink final : public com::Object<ProgressSink, qv::AOObjectServerEvents> {
 public:
  void ProvideFeedback(const std::string &description, const std::string &, bool &cancel) override {
    asked.push_back(description);
    // Gives the same answer to every question, so with cancelling set the very first one stops the
    // action.
    cancel = cancelling;
  }
  // Counted because the number tells which ends were raised: two for a completed modification, one
  // for a cancelled one.
  void EndFeedBack() override { ++ends; }
  void BeginFeedBack(int32_t &) override { ++begins; }
  void ProvideDetails(const std::string &) override {}
  std::vector<std::string> asked;
  int32_t ends = 0, begins = 0;
  bool cancelling = false;
};

// Sets up a stored object {S1} with three instances and one variable, Size, and connects the sink
// to the server's events. The tests put new values on a loaded object, call the server and compare
// the table, the object and the events.
class InstanceRefresh : public InstanceServicesTest {
 protected:
  InstanceRefresh() {
    template_row("{STATION}", "Station", qv::AOApplicationObject);
    variable_row("{SIZE}", "Size", "NULL", data_source(0));
    sql("INSERT INTO ClassTVariablesXREF VALUES ('{STATION}', '{SIZE}')");
    sql("INSERT INTO InstanceDefinitions VALUES ('{S1}', '{STATION}', 3, 'ST', '', '')");
    sql("INSERT INTO InstanceRelationships VALUES ('AObjectInstancesRoot', 1, '{S1}')");
    for (int32_t n = 1; n <= 3; ++n) {
      const std::string number = std::to_string(n);
      sql("INSERT INTO InstanceDetails VALUES ('{S1}', " + number + ", 'ST', '" + number + "', 'Station ', 0)");
      // The value is the instance number followed by a zero, so the instances start with 10, 20
      // and 30.
      sql("INSERT INTO TVariableValues VALUES ('{S1}', " + number + ", 'Size', '" + number + "0', '{SIZE}')");
    }
    // The sink is a member with an initializer, so it exists before this body runs and can be
    // connected here. Its counts start at 0 for each test.
    com::advise(com::Variant(server_->dispatch()), qv::AOObjectServerEvents::iid, com::Variant(sink_->dispatch()));
  }
  // Loads the object with its instances and variables. Tests that change the tables directly call
  // it again to work on what is stored now.
  com::Ptr<qv::I_IObject> station() {
    bool instances = true, variables = true, opc_items = false;
    return server_->GetIObject(app_, "{S1}", "", "", 0, instances, variables, opc_items);
  }
  // Sets the new value on the loaded object only. The table keeps the old one until a modifying
  // call stores it.
  static void waiting(const com::Ptr<qv::I_IObject> &object, int32_t number, const std::string &value) {
    object->get_Instances()->get_ItemByIndex(com::Variant(number))->get_TemplateVariableInstances()->get_Item(
        com::Variant("{SIZE}"))->put_NewValue(value);
  }
  // Value, and NewValue ("-" for nothing waiting), of the instance's Size.
  static std::string held(const com::Ptr<qv::I_IObject> &object, int32_t number) {
    const com::Ptr<qv::I_AOTVarInstance> item = object->get_Instances()->get_ItemByIndex(com::Variant(number))
                                                    ->get_TemplateVariableInstances()->get_Item(com::Variant("{SIZE}"));
    const std::string waiting = item->get_NewValue();
    // Gives "20/25" while 25 waits to replace 20, and "25/-" once it is stored. Comparing with the
    // marker keeps an empty waiting value apart from none, since an empty value can be stored too.
    return item->get_Value() + "/" + (waiting == templatelib::no_value_marker ? "-" : waiting);
  }
  // Ordered by instance number, so the position in the result tells the instance.
  Rows sizes() const { return rows(database(), "SELECT TVariableValue FROM TVariableValues ORDER BY InstanceNumber"); }

  com::Ptr<ProgressSink> sink_ = com::make<ProgressSink>();
};

// Only instance 2 has a waiting value, yet all three are announced as refreshed. The returned
// identifier means something was stored; an empty string means nothing was.
TEST_F(InstanceRefresh, ModifyingAnObjectStoresTheWaitingValueAndGeneratesEveryInstanceAgain) {
  // Connected before the modification so that the events of all three instances are heard.
  const com::Variant peer = listener();
  com::Ptr<qv::I_IObject> object = station();
  waiting(object, 2, "25");
  bool feedback = false;
  EXPECT_EQ(server_->ModifyIObject(object, feedback), "{S1}");
  EXPECT_EQ(sizes(), (Rows{"10", "25", "30"}));
  EXPECT_EQ(held(object, 2), "25/-");
  // Each instance refreshed (event 9 reaches sinks as AOInstanceUpdated); the end of the action
  // raises EndFeedBack, and the member its own.
  EXPECT_EQ(heard(peer, 3), "1(3):<{S1}>,<1>,AObjectInstancesRoot||1\n1(3):<{S1}>,<2>,AObjectInstancesRoot||1\n"
                            "1(3):<{S1}>,<3>,AObjectInstancesRoot||1\n");
  EXPECT_EQ(sink_->ends, 2);

  // Stored once: again, nothing is stored or generated, and both ends are still raised.
  EXPECT_EQ(server_->ModifyIObject(object, feedback), "");
  // Two more ends on top of the first two, although this call had nothing to do.
  EXPECT_EQ(sink_->ends, 4);
}

// An empty string counts as a waiting value and replaces the 10. A value whose row is missing is
// not inserted: the call returns an empty string and the value goes on waiting.
TEST_F(InstanceRefresh, AnEmptyValueIsStoredAndOneWithoutItsRowStaysWaiting) {
  com::Ptr<qv::I_IObject> object = station();
  waiting(object, 1, "");
  bool feedback = false;
  EXPECT_EQ(server_->ModifyIObject(object, feedback), "{S1}");
  EXPECT_EQ(sizes(), (Rows{"", "20", "30"}));

  sql("DELETE FROM TVariableValues WHERE InstanceNumber = 3");
  object = station();
  // The row of instance 3 is gone, so its value is built by hand and attached to the loaded
  // instance. This gives the server a waiting value with no row to store it in.
  const com::Ptr<qv::I_AOTVarInstances> values = com::make<templatelib::AOTVarInstances>();
  values->Add("Size", "30", "{SIZE}")->put_NewValue("35");
  object->get_Instances()->get_ItemByIndex(com::Variant(3))->putref_TemplateVariableInstances(values);
  EXPECT_EQ(server_->ModifyIObject(object, feedback), "");
  EXPECT_EQ(values->get_Item(com::Variant("{SIZE}"))->get_NewValue(), "35");
}

// The key matches no instance, so number 3 decides and the instance is handed back through found.
// With number 9 neither matches, and the call returns an empty string.
TEST_F(InstanceRefresh, ModifyingAnInstanceFindsItByKeyThenByNumber) {
  com::Ptr<qv::I_IObject> object = station();
  waiting(object, 3, "33");
  com::Ptr<qv::I_Instance> found;
  int32_t number = 3;
  std::string key = "no such key";
  bool feedback = false;
  EXPECT_EQ(server_->ModifyIObjectInstance(object, found, number, key, feedback), "{S1}");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->get_InstanceNumber(), 3);
  EXPECT_EQ(sizes(), (Rows{"10", "20", "33"}));

  // Cleared so that the last check cannot see the instance left over from the first call.
  found = nullptr;
  number = 9;
  EXPECT_EQ(server_->ModifyIObjectInstance(object, found, number, key, feedback), "");
  EXPECT_FALSE(found);
}

// The cancel comes at the check for changed values, before anything is stored. The table keeps 20
// and the object still holds 25 as waiting, so the change is not lost.
TEST_F(InstanceRefresh, ACancelledCheckStoresNothingAndEndsOnlyTheAction) {
  com::Ptr<qv::I_IObject> object = station();
  waiting(object, 2, "25");
  sink_->cancelling = true;
  com::Ptr<qv::I_Instance> found;
  int32_t number = 2;
  std::string key;
  bool feedback = false;
  EXPECT_EQ(server_->ModifyIObjectInstance(object, found, number, key, feedback), "");
  EXPECT_EQ(sink_->asked, std::vector<std::string>{"Checking for changed instance values in  ST . 2 "});
  // Only the end of the action is raised here; the member's own, seen in a completed modification,
  // is missing.
  EXPECT_EQ(sink_->ends, 1);
  EXPECT_EQ(server_->LastErrorNumber, 999);
  EXPECT_EQ(sizes(), (Rows{"10", "20", "30"}));
  EXPECT_EQ(held(object, 2), "20/25");
}

TEST_F(InstanceRefresh, AClientInSilentModeIsToldOfAnInstanceNotFound) {
  server_->put_SilentMode(true);
  bool feedback = false;
  // Called directly, the member does not throw even in silent mode. The same request made through
  // the dispatch interface below raises the error to the client.
  EXPECT_NO_THROW(server_->RefreshIObjectInstance(app_, "", "{NONE}", 1, feedback));
  try {
    // The late-bound call leaves out the feedback argument that the direct call passes.
    com::call(com::Variant(server_->dispatch()), "RefreshIObjectInstance", app_, "", "{NONE}", 1);
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(error.number(), 999);
    EXPECT_EQ(error.source(), "RefreshIObjectInstance");
    EXPECT_EQ(error.description(), "Object Instance not found");
  }
}

}  // namespace
}  // namespace instancetest
