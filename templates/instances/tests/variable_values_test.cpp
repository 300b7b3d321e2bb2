// Variable values on a generation tree: lookups up the tree, substitution of references, the
// values an instance is given, and the name lists the server decides by.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "generation_fixture.h"
#include "instances/AOTVarInstances.h"

namespace {

using generationtest::error_of;
using Question = generationtest::RecordingValues::Question;
using templatelib::AOIObject;

// Station (a container) below the root, Pump (a record template) below it.
class TreeVariableValues : public generationtest::GenerationTest {
 protected:
  // Station's template defines Size and Area, Pump's defines only Size, and Pump carries instance
  // number 7. The expected numbers below rest on these names and on that 7. The body may use the
  // templates and the root because their member initializers have already run.
  TreeVariableValues() {
    add_variable(station_template_->get_Variables(), "Size", "");
    add_variable(station_template_->get_Variables(), "Area", "");
    add_variable(pump_template_->get_Variables(), "Size", "");
    station_ = root_->AddChild(station_template_, handle_);
    pump_ = station_->AddChild(pump_template_, handle_);
    pump_->put_Instance(7);
  }

  // The lists count from 1. Slot 0 holds no name, so the loop skips it, and a list whose upper
  // bound is 0 gives an empty vector.
  std::vector<std::string> names(const com::Variant &list) {
    std::vector<std::string> found;
    for (int32_t i = 1; i <= list.array().ubound(); ++i) found.push_back(com::CStr(list.array().get({i})));
    return found;
  }

  // The templates and the root are made here, before the constructor body hangs the nodes below
  // them. station_ and pump_ stay null until that body assigns them.
  com::Ptr<templatelib::AOObject> station_template_ = make_template("Station", qv::AOApplicationObject);
  com::Ptr<templatelib::AOObject> pump_template_ = make_template("Pump");
  com::Ptr<AOIObject> root_ = make_root();
  com::Ptr<AOIObject> station_, pump_;
};

// Without an instance number a reference takes the current value, and the search begins at the
// ancestors: {Size} gives Station's 10, not Pump's 20. Station's Mode has kind 7 and is passed
// over, so Pump's own value answers. Odd exists only with kind 7 and therefore ends as the marker.
TEST_F(TreeVariableValues, ReferencesAreReplacedByCurrentValues) {
  add_variable(station_->get_Variables(), "Size", "10");
  add_variable(station_->get_Variables(), "Mode", "station", 7);
  add_variable(pump_->get_Variables(), "Size", "20");
  add_variable(pump_->get_Variables(), "Tag", "P1");
  add_variable(pump_->get_Variables(), "Mode", "pump");
  add_variable(pump_->get_Variables(), "Odd", "odd", 7);
  add_variable(pump_->get_Variables(), "A", "x{B}");
  add_variable(pump_->get_Variables(), "B", "y");
  // The marker is a single NUL character. Building the string from the string_view keeps its
  // length of 1, where a plain C string would end before it.
  const std::string marker(templatelib::no_value_marker);
  const struct {
    const char *text;
    std::string substituted;
  } cases[] = {
      {"Tank_{InstanceNumber}", "Tank_7"},
      {"{longinstancenumber}", "Instance 7"},
      {"{Size}", "10"},  // the ancestors answer first
      {"{size}", "10"},
      {"A{Unknown}B", "A" + marker + "B"},
      {"{Tag}-{Tag}", "P1-P1"},
      {"{A}{B}", "xyy"},    // B comes later in the scan: the value's reference is replaced too
      {"{B}{A}", "yx{B}"},  // B came earlier: names are never scanned again
      {"{Mode}", "pump"},   // a kind outside 0 to 6 is passed over
      {"{Odd}", marker},
      {"no references", "no references"},
  };
  // Names are taken from left to right, and each replacement covers the whole text. In "{A}{B}", A
  // gives "x{B}{B}" and B then fills both places: "xyy". In "{B}{A}", B is done before A brings in
  // a new "{B}", so that one stays.
  for (const auto &c : cases) {
    std::string substituted = pump_->SubstituteVars(c.text);
    EXPECT_EQ(substituted, c.substituted) << c.text;
    EXPECT_EQ(substituted.size(), c.substituted.size()) << c.text;
    // An instance number of 0 means the same as none at all: current values are used and nothing
    // is generated.
    EXPECT_EQ(pump_->SubstituteVars(c.text, com::Variant(int32_t{0})), c.substituted) << c.text;
  }
  // With no variable given, the name is looked up without regard to case and Station's 10 is found
  // first. With a variable given, as on the next line, its own value is returned and the name
  // plays no part.
  EXPECT_EQ(pump_->GetVarValue(nullptr, "size"), "10");
  EXPECT_EQ(pump_->GetVarValue(pump_->get_Variables()->TVarByName("Tag"), "ignored"), "P1");
}

// A variable that exists with an empty value gives "", while an unknown name gives the NUL marker.
// Callers can tell the two apart only if they compare with the marker and don't merely test for
// empty text.
TEST_F(TreeVariableValues, AnEmptyValueIsNoMissingOne) {
  add_variable(pump_->get_Variables(), "Empty", "");
  EXPECT_EQ(pump_->GetVarValue(nullptr, "Empty"), "");
  EXPECT_EQ(pump_->GetVarValue(nullptr, "Missing"), std::string(templatelib::no_value_marker));
}

// A nonzero instance number changes the lookup: only the node's own variables count, and their
// values come from the generation handle. Station's Size of 10 is therefore ignored, and each
// value is the recorded text form followed by "#3".
TEST_F(TreeVariableValues, AnInstanceNumberAsksForTheOwnVariablesGeneratedValues) {
  add_variable(station_->get_Variables(), "Size", "10");
  auto tag = add_variable(pump_->get_Variables(), "Tag", "P1", 1);
  auto size = add_variable(pump_->get_Variables(), "Size", "20", 1);
  EXPECT_EQ(pump_->SubstituteVars("{Tag}/{Size}", com::Variant(int32_t{3})),
            text_form_of(tag) + "#3/" + text_form_of(size) + "#3");
  // One question per name, in the order of the text, each with the number passed in and not with
  // Pump's own 7.
  EXPECT_EQ(handle_->values, (std::vector<Question>{{text_form_of(tag), 3}, {text_form_of(size), 3}}));
  // The generated values were not stored in the variable, so a call without a number still finds
  // P1.
  EXPECT_EQ(pump_->SubstituteVars("{Tag}"), "P1");
  // Each of these names resolves in some other lookup but not here: the built-in number is no
  // variable of the node, "tag" differs in case from Tag, and Area is defined only on Station's
  // template.
  for (const char *text : {"{InstanceNumber}", "{tag}", "{Area}"}) {
    try {
      pump_->SubstituteVars(text, com::Variant(int32_t{3}));
      ADD_FAILURE() << text;
    } catch (const com::Error &error) {
      EXPECT_EQ(error.number(), 91) << text;
      // Cuts off both braces: "{tag}" has 5 characters, so 3 are taken from the second one on. The
      // error must name the variable that was not found.
      std::string name(text + 1, std::string(text).size() - 2);
      EXPECT_NE(error.description().find(name), std::string::npos) << error.description();
    }
  }
}

// FindTVar searches the templates and not the nodes' values, and it runs the other way from
// GetVarValue: the node's own template comes first, so Pump's Size hides Station's. Area is found
// one level up. A search that reaches the root without a match gives null.
TEST_F(TreeVariableValues, TemplateDefinitionsAreFoundFromTheNodeUp) {
  EXPECT_EQ(pump_->FindTVar("size"), pump_template_->get_Variables()->TVarByName("Size"));
  EXPECT_EQ(pump_->FindTVar("Area"), station_template_->get_Variables()->TVarByName("Area"));
  EXPECT_FALSE(pump_->FindTVar("None"));
  EXPECT_FALSE(root_->FindTVar("Size"));
}

// Here too the upper level answers first, but a kind of 7 does not exclude it as it does for
// values. Station's Level is asked about with Station's instance 2. Flow is handed in directly and
// is asked about with Pump's instance 7.
TEST_F(TreeVariableValues, TheEndOfDataIsAskedForTheFirstLevelThatHasTheName) {
  station_->put_Instance(2);
  auto level = add_variable(station_->get_Variables(), "Level", "", 7);
  add_variable(pump_->get_Variables(), "Level", "");
  auto flow = add_variable(pump_->get_Variables(), "Flow", "", 1);
  EXPECT_FALSE(pump_->IsVarEOF(nullptr, "level"));
  EXPECT_TRUE(pump_->IsVarEOF(flow, ""));
  // An unknown name is not at its end, and the handle is not asked: the list below holds just the
  // two earlier questions.
  EXPECT_FALSE(pump_->IsVarEOF(nullptr, "None"));
  EXPECT_EQ(handle_->ends, (std::vector<Question>{{text_form_of(level), 2}, {text_form_of(flow), 7}}));
}

// The orphan has a template but was not made as a root, so a walk upwards from it, or from the
// node below it, runs out of parents and raises 91. The built-in InstanceNumber needs no walk and
// still answers, with 1 for a node whose number was never set.
TEST_F(TreeVariableValues, WalksThatFindNoRootRaise) {
  com::Ptr<AOIObject> orphan = com::make<AOIObject>();
  orphan->putref_AppObject(pump_template_);
  com::Ptr<AOIObject> below = orphan->AddChild(make_template("Valve"), handle_);
  for (const com::Ptr<AOIObject> &node : {orphan, below}) {
    EXPECT_EQ(error_of([&] { node->GetVarValue(nullptr, "Size"); }), 91);
    EXPECT_EQ(error_of([&] { node->IsVarEOF(nullptr, "Size"); }), 91);
    EXPECT_EQ(error_of([&] { node->FindTVar("None"); }), 91);
  }
  EXPECT_EQ(orphan->GetVarValue(nullptr, "InstanceNumber"), "1");
}

// The address is multiplier times instance plus offset, raised to 1 when it falls below. With 2
// and -5, instance 1 gives -3 and so 1, instance 5 gives 5, and 0 stands for the node's own
// instance 7, which gives 9.
TEST_F(TreeVariableValues, TheInstanceAddressIsAtLeastOne) {
  pump_template_->put_IAddressMultiplier(2);
  pump_template_->put_IAddressOffset(-5);
  EXPECT_EQ(pump_->ReturnInstanceAddress(1), 1);
  EXPECT_EQ(pump_->ReturnInstanceAddress(5), 5);
  EXPECT_EQ(pump_->ReturnInstanceAddress(0), 9);  // instance 7
  // 2^30 times 4 is 2^32, too large for 32 bits, so the multiplication raises error 6.
  pump_template_->put_IAddressMultiplier(1 << 30);
  EXPECT_EQ(error_of([&] { pump_->ReturnInstanceAddress(4); }), 6);
  add_variable(pump_->get_Variables(), "Tag", "P1", 1);
  // The address is worked out before any value is touched. When it overflows, Tag keeps P1 and the
  // handle has not been asked anything.
  EXPECT_EQ(error_of([&] { pump_->LoadStoredVariableValues(4, nullptr); }), 6);
  EXPECT_EQ(pump_->GetVarValue(nullptr, "Tag"), "P1");
  EXPECT_TRUE(handle_->values.empty());
  pump_template_->put_IAddressMultiplier(1);
  // The product is only 1 this time. Adding INT_MAX to it overflows, so the addition is checked as
  // well.
  pump_template_->put_IAddressOffset(INT_MAX);
  EXPECT_EQ(error_of([&] { pump_->ReturnInstanceAddress(1); }), 6);
}

// Loading follows an order: a stored value wins, an entered value without one stays, and the rest
// is asked of the handle. A static variable, or one named in the base name, is asked for number 1.
// Any other is asked for the instance address, here 2 * 4 = 8.
TEST_F(TreeVariableValues, StoredValuesWinAndTheRestIsProduced) {
  pump_template_->put_InstanceBaseName("Pump {Named}");
  pump_template_->put_IAddressMultiplier(2);
  pump_->put_Instance(4);
  auto variables = pump_->get_Variables();
  add_variable(variables, "Entered", "E", 0);
  add_variable(variables, "Kept", "K", 0);
  auto static_series = add_variable(variables, "StaticSeries", "", 1, 1);
  auto named = add_variable(variables, "Named", "", 1);
  auto series = add_variable(variables, "Series", "", 1);
  auto stored_series = add_variable(variables, "StoredSeries", "", 1);
  auto failing = add_variable(variables, "Failing", "F", 1);
  // The handle refuses this variable. The load goes on, and the variable keeps its former value F.
  handle_->failing = text_form_of(failing);
  auto stored = com::make<templatelib::AOTVarInstances>();
  stored->Add("Entered", "E-stored", "{Entered}");
  stored->Add("StoredSeries", "S-stored", "{StoredSeries}");

  // 0 again stands for the node's own instance number, set to 4 above.
  pump_->LoadStoredVariableValues(0, stored);
  const struct {
    const char *name;
    std::string value;
  } cases[] = {
      {"Entered", "E-stored"},
      {"Kept", "K"},
      {"StaticSeries", text_form_of(static_series) + "#1"},
      {"Named", text_form_of(named) + "#1"},
      {"Series", text_form_of(series) + "#8"},  // the address of instance 4
      {"StoredSeries", "S-stored"},
      {"Failing", "F"},
  };
  for (const auto &c : cases) EXPECT_EQ(variables->TVarByName(c.name)->get_Value(), c.value) << c.name;
  // StoredSeries is missing from the questions because its stored value made one needless. Failing
  // is present: it was asked about before it fell back to F.
  EXPECT_EQ(handle_->values, (std::vector<Question>{{text_form_of(static_series), 1},
                                                    {text_form_of(named), 1},
                                                    {text_form_of(series), 8},
                                                    {text_form_of(failing), 8}}));

  // No stored values: entered values stay, every other kind is produced (instance 3, address 6).
  handle_->values.clear();
  // Entered keeps "E-stored" from the first load and does not return to "E", since loading
  // overwrites the variable itself. StoredSeries has no stored value now and is produced for
  // address 3 * 2 = 6.
  pump_->LoadStoredVariableValues(3, nullptr);
  EXPECT_EQ(variables->TVarByName("Entered")->get_Value(), "E-stored");
  EXPECT_EQ(variables->TVarByName("Kept")->get_Value(), "K");
  EXPECT_EQ(variables->TVarByName("StoredSeries")->get_Value(), text_form_of(stored_series) + "#6");
  EXPECT_EQ(handle_->values,
            (std::vector<Question>{{text_form_of(static_series), 1}, {text_form_of(named), 1}, {text_form_of(series), 6},
                                   {text_form_of(stored_series), 6}, {text_form_of(failing), 6}}));
}

// Runs the same calls against the registered generator class in place of the recording one. The
// series goes from 1 to 10 in steps of 1, so instance 4 gives T4. The static Unit stays at T1, the
// value for number 1.
TEST_F(TreeVariableValues, TheGeneratedValuesObjectProducesASeries) {
  auto series_source = [](int16_t is_static) {
    auto source = data_source("T", 1, is_static);
    source->put_FromValue("1");
    source->put_ToValue("10");
    source->put_StepValue("1");
    return source;
  };
  // The handle must be replaced before the load, which asks whichever handle the node holds at
  // that moment.
  pump_->putref_GenerateHandle(com::create<qv::IGeneratedValues>("QorvCDBObjects.cGeneratedValues"));
  pump_->get_Variables()->Add("Tag", com::Variant("{Tag}"), com::Variant(""), series_source(0), nullptr, "");
  pump_->get_Variables()->Add("Unit", com::Variant("{Unit}"), com::Variant(""), series_source(1), nullptr, "");
  pump_->put_Instance(4);
  pump_->LoadStoredVariableValues(0, nullptr);
  EXPECT_EQ(pump_->GetVarValue(nullptr, "Tag"), "T4");
  EXPECT_EQ(pump_->GetVarValue(nullptr, "Unit"), "T1");
  EXPECT_EQ(pump_->SubstituteVars("{Tag}", com::Variant(int32_t{6})), "T6");
}

// SetInstanceNumber removes a variable from the node when three things hold: it is static, its
// value is entered (kind 0), and neither the base name nor the default instances refer to it.
// Count is kept by "{Count}", Tag because it is not static, and Flow because its kind is 1.
TEST_F(TreeVariableValues, StaticEnteredValuesThatNoNamingTextUsesArePruned) {
  pump_template_->put_InstanceBaseName("Pump");
  pump_template_->put_DefaultInstances("{Count}");
  add_variable(station_->get_Variables(), "Unit", "m3");
  auto variables = pump_->get_Variables();
  add_variable(variables, "Unit", "l", 0, 1);
  add_variable(variables, "Count", "3", 0, 1);
  add_variable(variables, "Tag", "P", 0, 0);
  add_variable(variables, "Flow", "", 1, 1);
  pump_->SetInstanceNumber(2);
  EXPECT_FALSE(variables->TVarByName("Unit"));
  for (const char *kept : {"Count", "Tag", "Flow"}) EXPECT_TRUE(variables->TVarByName(kept)) << kept;
  EXPECT_EQ(pump_->GetVarValue(nullptr, "Unit"), "m3");
}

// The order comes from the template, Tank before Size, although the node received them the other
// way round. The values come from the node. A template without variables gives an empty string.
TEST_F(TreeVariableValues, TheDataStringListsTheTemplatesVariables) {
  auto tank_template = make_template("Tank");
  add_variable(tank_template->get_Variables(), "Tank", "");
  add_variable(tank_template->get_Variables(), "Size", "");
  com::Ptr<AOIObject> tank = root_->AddChild(tank_template, handle_);
  add_variable(tank->get_Variables(), "Size", "20");
  add_variable(tank->get_Variables(), "Tank", "T1");
  EXPECT_EQ(tank->ReturnDataString(), "Tank='T1',Size='20'");
  EXPECT_EQ(root_->AddChild(make_template("Empty"), handle_)->ReturnDataString(), "");
}

// Each list keeps the order in which the text refers to the names. NamingVariables joins the base
// name's list with that of the default instances and holds Tag just once. A key may also list the
// built-in InstanceNumber.
TEST_F(TreeVariableValues, NameListsComeFromTheTemplatesTexts) {
  pump_template_->put_InstanceBaseName("{Area}_{Tag}");
  pump_template_->put_DefaultInstances("{Count}{Tag}");
  pump_template_->put_InstanceKey("{Tag}{InstanceNumber}");
  add_variable(pump_template_->get_Variables(), "Unit", "", 1, 1);
  add_variable(pump_template_->get_Variables(), "Count", "", 0, 1);
  using Names = std::vector<std::string>;
  EXPECT_EQ(names(pump_->BaseNameVariables()), (Names{"Area", "Tag"}));
  EXPECT_EQ(names(pump_->DefaultInstancesVariables()), (Names{"Count", "Tag"}));
  EXPECT_EQ(names(pump_->NamingVariables()), (Names{"Area", "Tag", "Count"}));
  EXPECT_EQ(names(pump_->InstanceKeyVariables()), (Names{"Tag", "InstanceNumber"}));
  EXPECT_TRUE(pump_->IsNamingVariable("Count"));
  // Unlike the lookup of values, this comparison heeds case.
  EXPECT_FALSE(pump_->IsNamingVariable("count"));
  // Being static is what counts, not the kind: Unit has kind 1 and Count kind 0. Slot 0 stays
  // empty, and with no static variable at all the upper bound is 0.
  com::Variant statics = pump_->StaticVariableNames();
  EXPECT_EQ(names(statics), (Names{"Unit", "Count"}));
  EXPECT_TRUE(statics.array().get({0}).is_empty());
  EXPECT_EQ(station_->StaticVariableNames().array().ubound(), 0);
}

}  // namespace
