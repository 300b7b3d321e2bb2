// The names of instances on a generation tree: evaluated base names, keys, descriptions and
// disabled flags, qualified names in each syntax and the keys built from the chain of ancestors.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "com/array.h"
#include "com/basic.h"
#include "generation_fixture.h"

namespace {

using templatelib::AOIObject;

// Pump instance 3 (key P3) below station instance 1 (key S1), below the root.
class InstanceNames : public generationtest::GenerationTest {
 protected:
  // Station's number is never set, so it keeps the one a new child starts with, which the expected
  // "S1" shows to be 1. Pump is moved to 3, and its key text then evaluates to "P3".
  InstanceNames() {
    station_template_->put_InstanceBaseName("Station");
    station_template_->put_InstanceKey("S{InstanceNumber}");
    pump_template_->put_InstanceBaseName("Pump");
    pump_template_->put_InstanceKey("P{InstanceNumber}");
    station_ = root_->AddChild(station_template_, handle_, com::Variant("station id"));
    pump_ = station_->AddChild(pump_template_, handle_, com::Variant("pump id"));
    pump_->put_Instance(3);
  }

  // The members are built in this order before the constructor body runs, so both templates and
  // the root exist by the time the two children are added.
  com::Ptr<templatelib::AOObject> station_template_ = make_template("Station", qv::AOApplicationObject);
  com::Ptr<templatelib::AOObject> pump_template_ = make_template("Pump");
  com::Ptr<AOIObject> root_ = make_root();
  com::Ptr<AOIObject> station_, pump_;
};

TEST_F(InstanceNames, QualifiedNamesInEachSyntax) {
  // Each level gives its base name and evaluated key, joined by dots from the top down. The root
  // adds nothing.
  EXPECT_EQ(pump_->QualifiedName(qv::AOINInstanceName), "Station.S1.Pump.P3");
  EXPECT_EQ(pump_->QualifiedName(qv::AOINInstanceID), "station id.1.pump id.3");
  EXPECT_EQ(pump_->QualifiedName(qv::AOINInstanceArray), "Station(1).Pump(3)");
  EXPECT_EQ(pump_->QualifiedName(), "Station.S1.Pump.P3");
  // A value that is none of the syntaxes above raises no error: neither level adds text and only
  // the dot between them remains.
  EXPECT_EQ(pump_->QualifiedName(7), ".");
  // Directly below the root there is one level, so no dot appears.
  com::Ptr<AOIObject> alone = root_->AddChild(pump_template_, handle_);
  alone->put_Instance(3);
  EXPECT_EQ(alone->QualifiedName(qv::AOINInstanceArray), "Pump(3)");
}

TEST_F(InstanceNames, QualifiedNameAsArrayRunsFromTheNodeUp) {
  for (int32_t syntax : {qv::AOINInstanceName, qv::AOINInstanceArray}) {
    com::Variant names = pump_->QualifiedNameAs2DArray(syntax);
    const com::Array &array = names.array();
    // The first index picks the field, 1 for the base name and 2 for the key or number. The second
    // picks the level, 1 for the node itself and 2 for its parent. Index 0 exists in both
    // dimensions but stays empty, so readers must start at 1.
    ASSERT_EQ(array.lbound(1), 0);
    ASSERT_EQ(array.ubound(1), 2);
    ASSERT_EQ(array.ubound(2), 2);
    bool by_number = syntax == qv::AOINInstanceArray;
    EXPECT_EQ(com::CStr(array.get({1, 1})), "Pump");
    EXPECT_EQ(com::CStr(array.get({2, 1})), by_number ? "3" : "P3");
    EXPECT_EQ(com::CStr(array.get({1, 2})), "Station");
    EXPECT_EQ(com::CStr(array.get({2, 2})), by_number ? "1" : "S1");
    EXPECT_TRUE(array.get({0, 1}).is_empty());
    EXPECT_TRUE(array.get({1, 0}).is_empty());
  }
}

TEST_F(InstanceNames, AnUnknownReferenceInTheKeyLeavesTheArray) {
  pump_template_->put_InstanceKey("P{Nope}");
  // The unresolved reference leaves a NUL character after the "P". The length 18 counts the 17
  // visible characters and that NUL; without it the literal would end at "P" and the comparison
  // would fail. The array form below holds the key without the NUL.
  EXPECT_EQ(pump_->QualifiedName(), std::string("Station.S1.Pump.P\0", 18));
  com::Variant names = pump_->QualifiedNameAs2DArray(qv::AOINInstanceName);
  EXPECT_EQ(com::CStr(names.array().get({2, 1})), "P");
}

TEST_F(InstanceNames, KeysOfTheChain) {
  // The path key is built from instance IDs, and the root has its number 1 in it. The instance key
  // below uses template IDs instead and gives the root no number.
  EXPECT_EQ(pump_->ReturnInstancePathKey(), "AObjectInstancesRoot||1||station id||1||pump id||3");
  EXPECT_EQ(pump_->ReturnInstanceKey(), "TemplateLibRoot||{Station}||1||{Pump}||3");
  // A number passed in replaces only the node's own, 3 becoming 9; the station above keeps its 1.
  EXPECT_EQ(pump_->ReturnInstanceKey(com::Variant(int32_t{9})), "TemplateLibRoot||{Station}||1||{Pump}||9");
  EXPECT_EQ(root_->ReturnInstanceKey(), "TemplateLibRoot");
}

TEST_F(InstanceNames, EvaluatedTexts) {
  // The blanks around the value matter: the description case keeps them, while the disable check
  // still matches "OFF", so it compares without them.
  add_variable(pump_->get_Variables(), "Mode", " OFF ");
  pump_template_->put_Description("Feed pump");
  pump_template_->put_DisableValue("OFF");
  const struct {
    const char *what;
    std::function<void()> arrange;
    std::function<std::string()> evaluate;
    std::string expected;
  } cases[] = {
      {"$parent", [&] { pump_template_->put_InstanceBaseName("$parent"); },
       [&] { return pump_->EvaluateInstanceBaseName(); }, "Station"},
      {"$PaReNt", [&] { pump_template_->put_InstanceBaseName("$PaReNt"); },
       [&] { return pump_->EvaluateInstanceBaseName(); }, "Station"},
      {"empty base name", [&] { pump_template_->put_InstanceBaseName(""); },
       [&] {
         // Evaluation must come first, because it writes the fallback name into the template that
         // the next line reads.
         std::string name = pump_->EvaluateInstanceBaseName();
         return name + "|" + pump_template_->get_InstanceBaseName();
       }, "Pump|Pump"},
      {"empty key", [&] { pump_template_->put_InstanceKey(""); }, [&] { return pump_->EvaluateInstanceKey(); }, "3"},
      {"empty key given 7", [&] { pump_template_->put_InstanceKey(""); },
       [&] { return pump_->EvaluateInstanceKey(com::Variant(int32_t{7})); }, "7"},
      {"empty description", [&] { pump_template_->put_InstanceDescription(""); },
       [&] {
         // An empty description is filled from the base name and the template's Description,
         // "Pump" and "Feed pump", and the result is stored in the template.
         std::string description = pump_->EvaluateInstanceDescription();
         return description + "|" + pump_template_->get_InstanceDescription();
       },
       "Pump Feed pump|Pump Feed pump"},
      {"description", [&] { pump_template_->put_InstanceDescription("Pump {Mode}"); },
       [&] { return pump_->EvaluateInstanceDescription(); }, "Pump  OFF "},
      {"group description", [&] { pump_template_->put_GroupDescription("Group {InstanceNumber}"); },
       [&] { return pump_->EvaluateGroupDescription(); }, "Group 3"},
      {"disabled", [&] { pump_template_->put_DisableVariable("{Mode}"); },
       [&] { return std::string(pump_->EvaluateInstanceDisabled() ? "True" : "False"); }, "True"},
      {"disabled, other case", [&] { pump_template_->put_DisableValue("off"); },
       [&] { return std::string(pump_->EvaluateInstanceDisabled() ? "True" : "False"); }, "False"},
      {"no disable variable", [&] { pump_template_->put_DisableVariable("  "); pump_template_->put_DisableValue(""); },
       [&] { return std::string(pump_->EvaluateInstanceDisabled() ? "True" : "False"); }, "False"},
  };
  // The cases share one template and their changes stay, so their order counts. "disabled, other
  // case" changes only the value to "off" and relies on the disable variable set by the case
  // before it; its result shows that letter case matters.
  for (const auto &c : cases) {
    c.arrange();
    EXPECT_EQ(c.evaluate(), c.expected) << c.what;
  }
  pump_template_->put_InstanceDescription("");
  EXPECT_EQ(pump_->EvaluateInstanceDescription(), "Pump Feed pump");  // the fallback is kept
}

TEST_F(InstanceNames, AFailingDisableVariableIsNotDisabled) {
  // No Mode variable is added in this test, so the pump itself cannot answer the lookup and it has
  // to go on to the parent.
  pump_template_->put_DisableVariable("{Mode}");
  pump_->putref_Parent(nullptr);  // the lookup walks up and meets Nothing
  EXPECT_FALSE(pump_->EvaluateInstanceDisabled());
  // The parent is put back so that the tree is whole again when the fixture is torn down.
  pump_->putref_Parent(station_);
}

TEST_F(InstanceNames, KeyUsesEnteredValue) {
  // The last argument is the kind of data source: 0 is a value the user enters, 1 a series. Only a
  // reference to the first kind makes the key count as using an entered value.
  add_variable(pump_template_->get_Variables(), "Tag", "", 0);
  add_variable(pump_template_->get_Variables(), "Series", "", 1);
  const struct {
    const char *key;
    bool uses;
  } cases[] = {
      {"{Tag}_{InstanceNumber}", true},
      {"{tag}", true},
      {"{InstanceNumber}_{Tag}", false},  // the built-in name ends the scan
      {"{Series}", false},
      {"{Series}{Tag}", true},
      {"plain", false},
  };
  // The key is scanned from left to right and names match in any letter case. In "{Series}{Tag}"
  // the series is passed over and Tag is still found, whereas a built-in name in front of Tag
  // hides it.
  for (const auto &c : cases) {
    pump_template_->put_InstanceKey(c.key);
    EXPECT_EQ(pump_->InstanceKeyUsesEnteredValue(), c.uses) << c.key;
  }
}

}  // namespace
