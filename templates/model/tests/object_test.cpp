/*
 * Drives the template object as a script would: made by its ProgID, with members reached by name
 * through late binding. Where the typed interface behaves differently or must agree, shared()
 * queries it from the same object. The tests cover starting values, splitting of IDs, display
 * names, name checks, the search for variables in texts and the rules per kind of template. They
 * share no state, since every object comes from a fresh make().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/array.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "error_of.h"
#include "interfaces/templatelib.h"

namespace {

class Template : public com::testing::ComTest {
 protected:
  com::Variant make() { return com::CreateObject("TemplateLib.AOObject"); }
  // Gives the typed interface of the very object behind the variant, so a change made through one
  // view can be read through the other.
  static com::Ptr<qv::IAOObject> shared(const com::Variant &object) {
    return com::query<qv::IAOObject>(com::object_of(object));
  }
  static std::string text(const com::Variant &object, const char *name) { return com::CStr(com::get(object, name)); }
  static void add_property(const com::Variant &object, const std::string &name, const std::string &value) {
    com::call(com::get(object, "Properties"), "Add", name, value);
  }
  // Reads the list from index 1, because slot 0 is a placeholder: a template without variables
  // returns an array with bounds 0 to 0, which gives no names here.
  static std::vector<std::string> names(const com::Variant &list) {
    std::vector<std::string> found;
    const com::Array &array = list.array();
    for (int32_t i = 1; i <= array.ubound(); ++i) found.push_back(com::CStr(array.get({i})));
    return found;
  }
};

TEST_F(Template, ANewTemplateHoldsTheStartingValues) {
  com::Variant object = make();
  EXPECT_EQ(text(object, "DefaultInstances"), "1");
  EXPECT_EQ(com::CLng(com::get(object, "IAddressMultiplier")), 1);
  EXPECT_EQ(com::CLng(com::get(object, "IAddressOffset")), 0);
  EXPECT_EQ(com::CLng(com::get(object, "mStartingInstance")), -1);
  EXPECT_EQ(com::CLng(com::get(object, "ObjectType")), 0);
  // The loop takes in both Qvapp and IAOObject_Qvapp, two names under which late-bound callers
  // read the application.
  for (const char *name : {"ID", "Member", "ClassName", "Description", "GroupDescription", "InstanceBaseName",
                           "InstanceKey", "HTMLPropertyPage", "DisableVariable", "Qvapp", "IAOObject_Qvapp"}) {
    EXPECT_EQ(text(object, name), "") << name;
  }
  EXPECT_EQ(com::CLng(com::get(com::get(object, "Variables"), "Count")), 0);
  EXPECT_EQ(com::CLng(com::get(com::get(object, "Properties"), "Count")), 0);
  // An empty list is still an array with one empty element, so callers can ask for its bounds
  // without an error.
  com::Variant list = com::call(object, "VariablesAsList");
  EXPECT_EQ(list.array().lbound(), 0);
  EXPECT_EQ(list.array().ubound(), 0);
  EXPECT_TRUE(list.array().get({0}).is_empty());
  // Clients compiled against the interface call members by dispatch ID and not by name, so these
  // numbers must stay the same when members are added or reordered.
  EXPECT_EQ(com::id_of(object, "ID"), 0x68030030);
  EXPECT_EQ(com::id_of(object, "mStartingInstance"), 0x40030048);
}

// The late-bound let cuts after the first closing brace, so "a}b}c" becomes ID "a}" and Member
// "b}c". With no brace, or nothing after it, Member keeps its earlier value. put_ID on the shared
// interface stores the whole text and leaves Member alone.
TEST_F(Template, TheDefaultIDLetSplitsAMemberOffTheSharedOneDoesNot) {
  struct Case {
    std::string text, id, member, shared_id;
  };
  for (const Case &c : std::vector<Case>{{"{A1}", "{A1}", "keep", "{A1}"},
                                         {"{A1}Inlet", "{A1}", "Inlet", "{A1}Inlet"},
                                         {"a}b}c", "a}", "b}c", "a}b}c"},
                                         {"A1", "A1", "keep", "A1"}}) {
    com::Variant object = make();
    com::let(object, "Member", std::string("keep"));
    com::let(object, "ID", c.text);
    EXPECT_EQ(text(object, "ID"), c.id) << c.text;
    EXPECT_EQ(text(object, "Member"), c.member) << c.text;

    com::Variant other = make();
    com::let(other, "Member", std::string("keep"));
    shared(other)->put_ID(c.text);
    EXPECT_EQ(text(other, "ID"), c.shared_id) << c.text;
    EXPECT_EQ(text(other, "Member"), "keep") << c.text;
  }
}

TEST_F(Template, DisplayNameJoinsMemberTableAndDescription) {
  com::Variant object = make();
  com::let(object, "ClassName", std::string("Pump"));
  com::let(object, "Member", std::string("Inlet"));
  com::let(object, "Description", std::string("Feed"));
  // Only the last segment of the path, valves, appears in the display name.
  add_property(object, "TablePath", "/plant/task/domain/valves");
  // The first flag adds the description and the second swaps the hyphen for the byte 0x95. The
  // space after the escape also ends it: a hex escape takes in all hex digits that follow, and F
  // and e are hex digits.
  EXPECT_EQ(com::CStr(com::call(object, "DisplayName", true, true)), "Pump(Inlet)  (valves) \x95 Feed");
  EXPECT_EQ(com::CStr(com::call(object, "DisplayName", true)), "Pump(Inlet)  (valves) - Feed");
  EXPECT_EQ(com::CStr(com::call(object, "DisplayName")), "Pump(Inlet)  (valves)");
  // A member of blanks counts as none, so its parentheses go. Changing the kind to a group drops
  // the table as well, though the TablePath property is still there.
  com::let(object, "Member", std::string("   "));
  com::let(object, "ObjectType", int32_t{qv::AOGroup});
  EXPECT_EQ(com::CStr(com::call(object, "DisplayName")), "Pump");

  // The new object has the starting kind 0 and no TablePath property, and the name cannot be built
  // without one: the call raises error 5.
  com::Variant bare = make();
  com::let(bare, "ClassName", std::string("Pump"));
  EXPECT_EQ(error_of([&] { com::call(bare, "DisplayName"); }), 5);
}

TEST_F(Template, NamesOfTemplatesMayBeLongButNotBlankNorHoldMarks) {
  struct Case {
    std::string name;
    bool valid;
    std::string message;
  };
  const std::string untouched = "untouched";
  // A name of blanks only gets the message about having no characters, while a blank inside or
  // before other text counts as an invalid character. Underscore and hyphen pass, and so does a
  // length of 200.
  for (const Case &c : std::vector<Case>{{"   ", false, "Name contains no characters"},
                                         {"", false, "Name contains no characters"},
                                         {" Pump", false, "Name contains an invalid character"},
                                         {"Pump 2", false, "Name contains an invalid character"},
                                         {"Pump.2", false, "Name contains an invalid character"},
                                         {"Pump_2-A", true, untouched},
                                         {std::string(200, 'P'), true, untouched}}) {
    com::Variant object = make();
    // The message goes in by reference with a known text, which shows that a valid name leaves the
    // caller's variable as it was.
    std::string message = untouched;
    bool valid = com::CBool(com::call(object, "ValidName", c.name, com::Variant::ref(message)));
    EXPECT_EQ(valid, c.valid) << c.name;
    EXPECT_EQ(message, c.message) << c.name;
  }
}

TEST_F(Template, VariablesOfTheTextsWithoutFieldReferencesOfTheRecord) {
  com::Variant record = make();
  // Names come back without braces, in the order default count, key, field values, attributes.
  // {%TAG%} is left out because in the record's field values it refers to a field, yet {%X%} in
  // the key is listed with its percent signs.
  com::let(record, "DefaultInstances", std::string("{Count}"));
  com::let(record, "InstanceKey", std::string("{Area}_{%X%}"));
  add_property(record, "RecordFieldValues", "NAME={Area},TAG={%TAG%}");
  add_property(record, "RecordFieldAttributes", "DESC={Desc}");
  EXPECT_EQ(names(com::call(record, "TvarsUsedInConfig")), (std::vector<std::string>{"Count", "Area", "%X%", "Desc"}));

  com::Variant file = make();
  com::let(file, "ObjectType", int32_t{qv::AOQorvFile});
  for (const char *name : {"FileRecordPath", "FileHeaderText", "ObjectHeaderText", "InstanceText", "ObjectFooterText"}) {
    add_property(file, name, std::string("{") + name + "}");
  }
  // FileFooterText is still missing here, and a file template needs all six texts: the search
  // raises error 5 until the next line adds the last one.
  EXPECT_EQ(error_of([&] { com::call(file, "TvarsUsedInConfig"); }), 5);
  // In a file template's text the percent form is listed like other names, unlike in a record's
  // field values.
  add_property(file, "FileFooterText", "{%F%}");
  EXPECT_EQ(names(com::call(file, "TvarsUsedInConfig")),
            (std::vector<std::string>{"FileRecordPath", "FileHeaderText", "ObjectHeaderText", "InstanceText",
                                      "ObjectFooterText", "%F%"}));

  // A group needs none of the record or file properties, so only its own settings are searched.
  com::Variant group = make();
  com::let(group, "ObjectType", int32_t{qv::AOGroup});
  com::let(group, "DisableVariable", std::string("{Off}"));
  EXPECT_EQ(names(com::call(group, "TvarsUsedInConfig")), (std::vector<std::string>{"Off"}));
}

TEST_F(Template, KindsContainersNodeClassesAndTheAddressMultiplier) {
  com::Variant object = make();
  for (int32_t kind = 0; kind <= 4; ++kind) {
    com::let(object, "ObjectType", kind);
    EXPECT_EQ(com::CBool(com::call(object, "IsContainer")), kind == 2 || kind == 3) << kind;
  }
  // An argument overrides the object's own kind, which the loop left at 4. An unknown number gives
  // an empty text, "3" is converted to a number, and "x" raises a type mismatch, error 13.
  EXPECT_EQ(com::CStr(com::call(object, "ReturnAOClass", int32_t{7})), "");
  EXPECT_EQ(com::CStr(com::call(object, "ReturnAOClass", std::string("3"))), "NC_GROUPOBJECT");
  EXPECT_EQ(error_of([&] { com::call(object, "ReturnAOClass", std::string("x")); }), 13);
  com::let(object, "ObjectType", int32_t{qv::AOQorvFile});
  EXPECT_EQ(com::CStr(com::call(object, "ReturnAOClass")), "NC_FILEOBJECT");

  std::vector<int32_t> read;
  // Values below 1 are ignored without an error: 0 leaves the starting 1, 5 is taken, and -3
  // leaves the 5.
  for (int32_t value : {0, 5, -3}) {
    com::let(object, "IAddressMultiplier", value);
    read.push_back(com::CLng(com::get(object, "IAddressMultiplier")));
  }
  EXPECT_EQ(read, (std::vector<int32_t>{1, 5, 5}));
  EXPECT_EQ(shared(object)->get_IAddressMultiplier(), 5);
  com::let(object, "Qvapp", std::string("/apps/plant"));
  EXPECT_EQ(text(object, "IAOObject_Qvapp"), "/apps/plant");
}

}  // namespace
