// Creating instantiated objects and adding instances to them, on templates stored through the
// server: an application object Station holding the group Pump, numbered per template and base
// name; counts given, asked or computed; clashes of base names; disabled instances; and the
// instances added by count, by number and by key.
#include "com/create.h"
#include "com/prompt.h"
#include "error_of.h"
#include "instance_services_fixture.h"

namespace instancetest {
namespace {

// Runs CreateIObject, AddObjectInstances and CreateIObjectInstance on the server object and checks
// the instance rows they leave in the database. The constructor stores the templates, and the
// wrappers create, add and insert fill in the arguments a test does not vary. Message boxes are
// scripted: answer sets the replies before a call and questions returns what was shown, so a
// refusal is seen in its text as well as in the returned ID. A template changed by a test is
// stored again before the next call.
class InstanceCreation : public InstanceServicesTest {
 protected:
  InstanceCreation() {
    station_ = stored("Station", qv::AOApplicationObject, "ST", "3");
    pump_ = stored("Pump", qv::AOGroup, "PUMP", "2");
    server_->AddChildObject(app_, station_->get_ID(), station_->get_ID(), "", pump_->get_ID(), "");
  }

  // A template of that kind, base name and default count, stored.
  com::Ptr<qv::I_AOObject> stored(const std::string &name, int32_t kind, const std::string &base_name,
                                  const std::string &count) {
    com::Ptr<qv::I_AOObject> made = created(app_, name, kind);
    made->put_InstanceBaseName(base_name);
    made->put_DefaultInstances(count);
    return server_->UpdateObject(made);
  }
  // UpdateObject hands back the template to go on with, so the caller's pointer is replaced
  // through the reference; series relies on this for its own argument.
  void store(com::Ptr<qv::I_AOObject> &AO) { AO = server_->UpdateObject(AO); }
  // A series variable of the template, prefix P, from 1 by 1 (to last when given).
  void series(com::Ptr<qv::I_AOObject> &AO, const std::string &name, const std::string &last = "") {
    auto source = com::create<qv::ITemplateReplication>("QorvCDBObjects.cTemplateReplication");
    source->put_Kind(1);
    source->put_Prefix("P");
    source->put_FromValue("1");
    source->put_StepValue("1");
    source->put_ToValue(last);
    auto presentation = com::create<qv::ITemplatePresentation>("QorvCDBObjects.cTemplatePresentation");
    AO->get_Variables()->Add(name, com::Variant(""), com::Variant::missing(), source, presentation, "");
    store(AO);
  }

  std::string create(const std::string &name, const com::Variant &count = com::Variant::missing(),
                     const std::string &id = "") {
    std::string parent_path;
    bool feedback = false;
    return server_->CreateIObject("", app_, name, id, count, parent_path, feedback);
  }
  std::string add(int32_t count, const std::string &id, const com::Ptr<qv::I_IObject> &object = nullptr) {
    bool feedback = false;
    return server_->AddObjectInstances(app_, "", count, object, id, "", feedback);
  }
  std::string insert(const std::string &name, const std::string &id = "", int32_t number = 0) {
    bool feedback = false;
    return server_->CreateIObjectInstance(app_, name, id, number, feedback);
  }

  // Each instance of that base name as "<parent instance number>|<number>|<disabled>", in number
  // order.
  Rows instances(const std::string &base_name) const {
    // A row 2|3|0 is instance 3 under the parent's instance 2, enabled; a disabled one ends in -1.
    // Sorting by number makes back() the highest instance.
    return rows(database(),
                "SELECT r.ParentInstanceNumber, d.InstanceNumber, d.InstanceDisabled FROM InstanceDetails d "
                "JOIN InstanceRelationships r ON r.ChildInstanceID = d.InstanceID WHERE d.BaseObjectName = '" +
                    base_name + "' ORDER BY d.InstanceNumber");
  }
  Rows objects(const std::string &base_name) const {
    return rows(database(), "SELECT InstanceID FROM InstanceDefinitions WHERE BaseObjectName = '" + base_name + "'");
  }
  // Both counters must be back at 0 however the call ended; the tests check this after a success,
  // a refusal and a raised error.
  void expect_action_ended() const {
    EXPECT_EQ(server_->ServerActionCount, 0);
    EXPECT_EQ(server_->RecordsetUseCount, 0);
  }
  static std::string critical(const std::string &text) {
    return box(text, com::prompt::ok_only | com::prompt::icon_critical, "TemplateLib");
  }

  com::Ptr<qv::I_AOObject> station_, pump_;
};

TEST_F(InstanceCreation, ChildInstancesAreNumberedOnFromParentToParent) {
  const std::string id = create("Station", com::Variant(3));
  EXPECT_EQ(objects("ST"), Rows{id});
  EXPECT_EQ(instances("ST"), (Rows{"1|1|0", "1|2|0", "1|3|0"}));
  // Two pumps for each station, numbered across all stations: station n gets 2n - 1 and 2n, so
  // station 2 has 3 and 4. Each station's pumps form an object of their own, hence three objects
  // for one base name.
  EXPECT_EQ(instances("PUMP"), (Rows{"1|1|0", "1|2|0", "2|3|0", "2|4|0", "3|5|0", "3|6|0"}));
  EXPECT_EQ(objects("PUMP").size(), 3u);
  expect_action_ended();

  // The same base name again: instances added after the highest, to the object there.
  EXPECT_EQ(create("Station", com::Variant(2)), id);
  EXPECT_EQ(instances("ST"), (Rows{"1|1|0", "1|2|0", "1|3|0", "1|4|0", "1|5|0"}));
  EXPECT_EQ(instances("PUMP").back(), "5|10|0");
}

TEST_F(InstanceCreation, TheTemplateIsFoundByItsIDBeforeItsName) {
  const std::string id = create("Pump", com::Variant(1), station_->get_ID());
  EXPECT_EQ(objects("ST"), Rows{id});
  answer({"msgbox 1"});
  EXPECT_EQ(create("Nobody", com::Variant(1)), "");
  EXPECT_EQ(questions(), std::vector<std::string>{critical("Class not found")});
}

TEST_F(InstanceCreation, ABaseNameTakenByAnotherTemplatesObjectIsRefused) {
  // Other takes the base name ST1 first. Used again by its own template, a base name gains further
  // instances; coming from Station it is refused, and Other's single row stays.
  stored("Other", qv::AOGroup, "ST1", "1");
  create("Other");
  station_->put_InstanceBaseName("ST1");
  store(station_);
  answer({"msgbox 1"});
  EXPECT_EQ(create("Station", com::Variant(1)), "");
  EXPECT_EQ(questions(), std::vector<std::string>{critical(
                             // The log writes the line break as its escapes.
                             "Error, Basename  ST1  already exists for class  Other  \\r\\n Base names may not be duplicated")});
  EXPECT_EQ(instances("ST1"), Rows{"1|1|0"});
  expect_action_ended();
}

TEST_F(InstanceCreation, TheCountIsAskedComputedOrGiven) {
  station_->put_DefaultInstances("?");
  store(station_);
  answer({"input 2.5"});
  EXPECT_NE(create("Station"), "");
  EXPECT_EQ(instances("ST").size(), 2u);

  const std::string aborted = critical("Object  Station  creation aborted");
  // A new base name keeps the aborted attempts apart from the two instances already made under ST,
  // so the empty result for OTHER shows that they left no object.
  station_->put_InstanceBaseName("OTHER");
  store(station_);
  answer({"input", "msgbox 1"});
  EXPECT_EQ(create("Station"), "");
  EXPECT_EQ(questions().back(), aborted);
  answer({"msgbox 1"});
  EXPECT_EQ(create("Station", com::Variant(0)), "");
  EXPECT_EQ(questions(), std::vector<std::string>{aborted});
  EXPECT_EQ(objects("OTHER"), Rows{});
}

TEST_F(InstanceCreation, ACountThatIsNoLongIsRaisedAfterTheActionHasEnded) {
  EXPECT_EQ(error_of([&] { create("Station", com::Variant("abc")); }), 13);
  expect_action_ended();
  // 3000000000 is a number but lies above the 32-bit limit of 2147483647, hence a different error
  // from the one for the text abc.
  EXPECT_EQ(error_of([&] { create("Station", com::Variant(3000000000.0)); }), 6);
  expect_action_ended();
  EXPECT_EQ(objects("ST"), Rows{});
}

TEST_F(InstanceCreation, ADisabledInstanceHasItsRowsAndNoChildObjects) {
  station_->put_DisableVariable("{InstanceNumber}");
  station_->put_DisableValue("2");
  store(station_);
  create("Station", com::Variant(3));
  EXPECT_EQ(instances("ST"), (Rows{"1|1|0", "1|2|-1", "1|3|0"}));
  // Station 2 is disabled, its number matching the disable value, and uses up no pump numbers:
  // station 3 goes on with 3 and 4, where the first test gave it 5 and 6.
  EXPECT_EQ(instances("PUMP"), (Rows{"1|1|0", "1|2|0", "3|3|0", "3|4|0"}));
}

TEST_F(InstanceCreation, InstancesAreAddedAfterTheHighestAndPastThoseTheObjectLists) {
  const std::string id = create("Station", com::Variant(4));
  EXPECT_EQ(add(3, id), id);
  EXPECT_EQ(instances("ST").back(), "1|7|0");

  bool with_instances = true, without_variables = false, without_items = false;
  const com::Ptr<qv::I_IObject> object =
      server_->GetIObject(app_, id, "", "", 0, with_instances, without_variables, without_items);
  // Instance 9 is put into the object's list but has no row. Of the three numbers after 7, 9 is
  // passed over because the list has it, and 8 and 10 are written. That makes 7 + 2 = 9 rows, and
  // 7 + 1 + 2 = 10 entries in the list.
  object->get_Instances()->Add("9", 9, "ST", "", 0);
  EXPECT_EQ(add(3, id, object), id);
  EXPECT_EQ(instances("ST").size(), 9u);
  EXPECT_EQ(instances("ST").back(), "1|10|0");
  EXPECT_EQ(object->get_Instances()->get_Count(), 10);

  EXPECT_EQ(add(0, id), id);
  EXPECT_EQ(instances("ST").size(), 9u);
  answer({});
  EXPECT_EQ(add(1, "{NOBODY}"), "");
  EXPECT_EQ(questions(), std::vector<std::string>{});
}

TEST_F(InstanceCreation, OneInstanceIsAddedByNumberOrByTheKeyItsNumberMakes) {
  series(station_, "Tag");
  // Tag gives P followed by the instance number, so the key of instance 3 is P3 and ST.P3 names
  // the same instance as ST(3).
  station_->put_InstanceKey("{Tag}");
  store(station_);
  const std::string id = create("Station", com::Variant(3));
  answer({"msgbox 1", "msgbox 1", "msgbox 1"});
  EXPECT_EQ(insert("ST(2)"), id);
  EXPECT_EQ(insert("ST.P3"), id);
  EXPECT_EQ(insert("", id, 0), id);
  EXPECT_EQ(questions(), (std::vector<std::string>{critical("Instance ST already exits in 2"),
                                                   critical("Instance ST already exits in P3"),
                                                   critical("Instance Number not found for .")}));
  EXPECT_EQ(instances("ST").size(), 3u);

  EXPECT_EQ(insert("ST.P7"), id);
  EXPECT_EQ(instances("ST").back(), "1|7|0");
  // Its children take the same number where it is free.
  EXPECT_EQ(instances("PUMP").back(), "7|8|0");
  // Pump 5 already belongs to station 3, so station 5 cannot pass its own number on; with 1 to 8
  // taken, its pumps run on to 10.
  EXPECT_EQ(insert("ST(5)"), id);
  EXPECT_EQ(instances("PUMP").back(), "5|10|0");
  answer({"msgbox 1"});
  EXPECT_EQ(insert("Nobody(1)"), "");
  EXPECT_EQ(questions(), std::vector<std::string>{critical("Object Instance  Nobody(1)  not found")});
}

TEST_F(InstanceCreation, AKeyNoNumberMakesOrThatPromptsIsRefused) {
  series(station_, "Tag");
  station_->put_InstanceKey("{Tag}");
  store(station_);
  const std::string id = create("Station", com::Variant(1));
  answer({"msgbox 1"});
  // No instance number turns the prefix P into Q, so no key matches. The object itself exists, and
  // its ID is still returned, unlike for an unknown base name.
  EXPECT_EQ(insert("ST.Q1"), id);
  EXPECT_EQ(questions(), std::vector<std::string>{critical("Instance Number not found for ST.Q1")});

  auto source = com::create<qv::ITemplateReplication>("QorvCDBObjects.cTemplateReplication");
  // This kind of source makes the variable prompt, so its text cannot be worked out from an
  // instance number as that of a series can.
  source->put_Kind(0);
  station_->get_Variables()->Add("Asked", com::Variant(""), com::Variant::missing(), source,
                                 com::create<qv::ITemplatePresentation>("QorvCDBObjects.cTemplatePresentation"), "");
  station_->put_InstanceKey("{Asked}");
  store(station_);
  answer({"msgbox 1"});
  EXPECT_EQ(insert("ST.K9"), id);
  EXPECT_EQ(questions(), std::vector<std::string>{critical("Can not calculate instance when instance key contains prompts ")});
  EXPECT_EQ(instances("ST").size(), 1u);
}

TEST_F(InstanceCreation, AClientInSilentModeReceivesTheReportedError) {
  const std::string id = create("Station", com::Variant(1));
  server_->put_SilentMode(true);
  // The library's own call goes on past it.
  EXPECT_EQ(insert("ST(1)"), id);
  bool feedback = false;
  try {
    // The client call raises the text that would otherwise be shown in a box as an exception, with
    // the failing method as its source; insert returned normally for the same instance.
    server_->ClientCreateIObjectInstance(app_, "ST(1)", "", 0, feedback);
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(error.number(), 999);
    EXPECT_EQ(error.source(), "CreateIObjectInstance");
    EXPECT_EQ(error.description(), "Instance ST already exits in 1");
  }
  expect_action_ended();
}

}  // namespace
}  // namespace instancetest
