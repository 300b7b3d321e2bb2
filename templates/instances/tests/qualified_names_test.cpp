// Qualified names of instantiated objects: split, looked up level by level and written in the
// three forms, on the tree of the fixture.
#include "com/array.h"
#include "instance_tree_fixture.h"

namespace instancetest {
namespace {

class QualifiedNames : public InstanceTreeTest {
 protected:
  // Writes the split result as one "(name,instance)" pair per level. The array's second dimension
  // counts the levels from 1; in the first, 1 is the object's name and 2 its instance.
  std::string split(const std::string &name) const {
    const com::Variant levels = server_->SplitQualifiedName(name);
    std::string text;
    for (int32_t c = 1; c <= levels.array().ubound(2); ++c) {
      text += "(" + com::CStr(levels.array().get({1, c})) + "," + com::CStr(levels.array().get({2, c})) + ")";
    }
    return text;
  }
};

TEST_F(QualifiedNames, ANameSplitsIntoLevelsWithTheirInstances) {
  // An instance may stand in parentheses or as the next dotted part: B takes k as its instance,
  // while C, being last, has none.
  EXPECT_EQ(split("A(1).B.k.C"), "(A,1)(B,k)(C,)");
  EXPECT_EQ(split("A()"), "(A,)");
  // Unbalanced or reversed parentheses raise error 5 instead of giving a partial split.
  for (const char *broken : {"A(1", "A)1("}) {
    try {
      split(broken);
      ADD_FAILURE() << broken;
    } catch (const com::Error &error) {
      EXPECT_EQ(error.number(), 5) << broken;
    }
  }
}

TEST_F(QualifiedNames, EachLevelIsLookedUpBelowTheInstanceAboveIt) {
  // An unknown instance at the end, as in Pump.K9, still finds the object; it matters only when a
  // level below it must be found, so Pump.K9.Valve gives nothing.
  const std::pair<const char *, const char *> cases[] = {
      {"Pump(3)", "{PUMP}"},          {"Pump", "{PUMP}"},      {"Pump.K9", "{PUMP}"},
      {"Pump.K2.Valve", "{VALVE2}"},  {"Pump(2).Valve", "{VALVE2}"}, {"Pump(1).Valve", "{VALVE1}"},
      {"Pump.K9.Valve", ""},          {"Valve", ""},           {"", "AObjectInstancesRoot"},
  };
  for (const auto &[name, id] : cases) EXPECT_EQ(server_->InstanceIDFromQualifiedObjectName(app_, name), id) << name;
}

TEST_F(QualifiedNames, AnObjectsNameIsWrittenInEachForm) {
  // Leaving the number out names the object itself, without an instance at its last level.
  auto name = [&](const std::string &id, int32_t syntax, const com::Variant &number = com::Variant::missing()) {
    return server_->QualifiedObjectNameFromInstanceID(app_, id, syntax, number);
  };
  // Syntax 0 writes instance names, 2 instance numbers and 1 object identifiers with instance
  // numbers.
  EXPECT_EQ(name("{VALVE2}", 0, com::Variant(5)), "Pump.K2.Valve.V5");
  EXPECT_EQ(name("{VALVE2}", 2, com::Variant(5)), "Pump(2).Valve(5)");
  EXPECT_EQ(name("{VALVE2}", 1, com::Variant(5)), "{PUMP}(2).{VALVE2}(5)");
  EXPECT_EQ(name("{VALVE2}", 0, com::Variant(7)), "Pump.K2.");
  EXPECT_EQ(name("{PUMP}", 0), "Pump");
  EXPECT_EQ(name("{PUMP}", 2), "Pump");
  EXPECT_EQ(name("{PUMP}", 1), "{PUMP}");
  EXPECT_EQ(name("{PUMP}", 2, com::Variant(3)), "Pump(3)");
  // A syntax outside these three gives an empty name, not an error.
  EXPECT_EQ(name("{PUMP}", 3), "");
  EXPECT_EQ(name("{LONE}", 1), "{LONE}");
}

}  // namespace
}  // namespace instancetest
