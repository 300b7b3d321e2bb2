/*
 * Drives a template variable through late binding and checks what it asks of a server that only
 * records its calls. Choosing a data source or presentation kind builds the variable's Properties
 * list from the settings objects behind it. Update takes the opposite path: it writes the list
 * back into those objects, then hands their text forms to the server. A kind therefore has to be
 * set before the first Update. The tests change either the list or the objects directly, and
 * compare the other side and the recorded calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/create.h"
#include "com/late_binding.h"
#include "com/object.h"
#include "com/testing/com_environment.h"
#include "error_of.h"
#include "interfaces/template_data.h"
#include "interfaces/templatelib.h"
#include "settings/settings.h"
#include "templatelib/AOServerInterface.h"

namespace {

// A template server that records what a variable asks of it.
class IRecordingServer : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{6B0F2B7E-9F3A-4C51-8E2D-7A1C5D3E9B40}")
  virtual com::Variant AddTVariableToDatabase(const std::string &qvapp, const std::string &id, const std::string &name,
                                              const std::string &value, const std::string &data_source,
                                              const std::string &presentation, const std::string &description) = 0;
  // The name is a Variant so that a caller can leave it out and the server can tell that from an
  // empty text.
  virtual bool DeleteTVar(const std::string &qvapp, const std::string &id, const com::Variant &name) = 0;
  virtual com::Variant SetApplicationConstantValue(const com::Variant &variable, const std::string &qvapp) = 0;
};

}  // namespace

// The number after each method is its dispatch id. Two of DeleteTVar's arguments are required, so
// the name may be omitted.
QV_COM_TABLE(IRecordingServer,
             QV_COM_METHOD(IRecordingServer, AddTVariableToDatabase, 1),
             QV_COM_METHOD(IRecordingServer, DeleteTVar, 2, com::required(2)),
             QV_COM_METHOD(IRecordingServer, SetApplicationConstantValue, 3))

namespace {

// Answers both the late-bound calls and the shared qv::IAOServer interface, so a test can pass the
// same recorder to the variable by either route.
class RecordingServer final : public com::Object<RecordingServer, IRecordingServer> {
 public:
  // The shared interface is served by the member shared_, not by a base class, so it has to be
  // handed out here.
  com::IUnknown *find_interface(const com::Guid &wanted) {
    return wanted == qv::IAOServer::iid ? &shared_ : nullptr;
  }
  com::Variant AddTVariableToDatabase(const std::string &qvapp, const std::string &id, const std::string &name,
                                      const std::string &value, const std::string &data_source,
                                      const std::string &presentation, const std::string &description) override {
    calls.push_back("Add " + qvapp + "|" + id + "|" + name + "|" + value + "|" + description);
    // The two text forms get lists of their own, with one entry for each Add. Their indexes
    // therefore count additions only, while calls counts every request.
    data_sources.push_back(data_source);
    presentations.push_back(presentation);
    return com::Variant::nothing();
  }
  bool DeleteTVar(const std::string &qvapp, const std::string &id, const com::Variant &name) override {
    // An omitted name is checked for before the conversion to text and is recorded as the word
    // "missing".
    calls.push_back("Delete " + qvapp + "|" + id + "|" + (name.is_missing() ? "missing" : com::CStr(name)));
    return deletes;
  }
  com::Variant SetApplicationConstantValue(const com::Variant &variable, const std::string &qvapp) override {
    // The value is read back from the variable passed in, so the entry shows what the variable
    // holds at the time of the call.
    calls.push_back("Constant " + com::CStr(com::get(variable, "Value")) + "|" + qvapp);
    return com::Variant::nothing();
  }
  std::vector<std::string> calls, data_sources, presentations;
  // The answer DeleteTVar gives; a test sets it to false to play a server that refuses.
  bool deletes = true;
  // Must stay above shared_, whose initializer uses it: members are initialized in the order of
  // their declaration.
  bool silent_mode = false;

 private:
  templatelib::AOServerInterface shared_{*unknown(), *this, silent_mode};
};

// Each test gets a new variable, made by its registered class name, and a recorder of its own. The
// helpers reach the settings by two ways: property and set_property go through the Properties
// list, data_source and presentation to the objects behind it.
class Variable : public com::testing::ComTest {
 protected:
  Variable() : variable_(com::CreateObject("TemplateLib.AOTVariable")) {}

  void update() { com::call(variable_, "Update", server_); }
  std::string property(const char *name) {
    return com::CStr(com::get(com::call_default(com::get(variable_, "Properties"), std::string(name)), "Value"));
  }
  void set_property(const char *name, const std::string &value) {
    com::let(com::call_default(com::get(variable_, "Properties"), std::string(name)), "Value", value);
  }
  // The names come in the order of the list, which the tests compare too.
  std::vector<std::string> keys() {
    std::vector<std::string> names;
    com::for_each(com::get(variable_, "Properties"),
                  [&](const com::Variant &item) { names.push_back(com::CStr(com::get(item, "Name"))); });
    return names;
  }
  com::Ptr<qv::ITemplateReplication> data_source() {
    return com::query<qv::ITemplateReplication>(com::object_of(com::get(variable_, "DataSource")));
  }
  com::Ptr<qv::ITemplatePresentation> presentation() {
    return com::query<qv::ITemplatePresentation>(com::object_of(com::get(variable_, "Presentation")));
  }

  com::Variant variable_;
  com::Ptr<RecordingServer> recorder_ = com::make<RecordingServer>();
  // Built from recorder_, so it has to be declared after it.
  com::Variant server_{recorder_->dispatch()};
};

TEST_F(Variable, ANewVariableIsEmpty) {
  for (const char *name : {"Name", "ID", "Value", "Description", "Qvapp"}) {
    EXPECT_EQ(com::CStr(com::get(variable_, name)), "") << name;
  }
  EXPECT_EQ(com::CLng(com::get(com::get(variable_, "Properties"), "Count")), 0);
  // A client may hold a dispatch id instead of a name, which makes the number itself part of the
  // interface.
  EXPECT_EQ(com::id_of(variable_, "VariablePromptPresentation"), 0x6803000C);
}

TEST_F(Variable, NamesOfVariablesAreCheckedForMarksFirstAndHoldThirtyCharacters) {
  struct Case {
    std::string name, message;
  };
  // Blanks count as invalid characters, so three spaces get that message and not the one for an
  // empty name. The limit is inclusive: 30 characters pass and 31 do not.
  for (const Case &c : std::vector<Case>{{"   ", "Name contains an invalid character"},
                                         {"", "Name contains no characters"},
                                         {" Pump", "Name contains an invalid character"},
                                         {std::string(30, 'P'), ""},
                                         {std::string(31, 'P'), "Name must be  30  or fewer characters"},
                                         {"Pump_1", ""}}) {
    std::string message;
    // The message comes back through the reference and is empty for a valid name.
    bool valid = com::CBool(com::call(variable_, "ValidName", c.name, com::Variant::ref(message)));
    EXPECT_EQ(valid, c.message.empty()) << c.name;
    EXPECT_EQ(message, c.message) << c.name;
  }
}

TEST_F(Variable, AConstantTiesItsValueToTheDataSource) {
  com::let(variable_, "VariableDataSource", int32_t{5});
  // The constant's value is no entry of this list. It is reached through Value, which reads and
  // writes the data source while this kind is set.
  EXPECT_EQ(keys(), (std::vector<std::string>{"Static", "Scope"}));
  com::let(variable_, "Value", std::string("42"));
  EXPECT_EQ(data_source()->get_ConstantValue(), "42");
  data_source()->put_ConstantValue("43");
  EXPECT_EQ(com::CStr(com::get(variable_, "Value")), "43");
  // Rebuilding the list takes the constant as the stored value; writing it back the reverse.
  com::let(variable_, "VariableDataSource", int32_t{5});
  // Under another kind Value no longer comes from the data source. It still gives 43 because the
  // rebuild just before took the constant over as the stored value.
  com::let(variable_, "VariableDataSource", int32_t{0});
  EXPECT_EQ(com::CStr(com::get(variable_, "Value")), "43");
  com::let(variable_, "VariableDataSource", int32_t{5});
  // Put in behind the variable's back after the rebuild, so the stored value is still 43. Update
  // writes that over "stale".
  data_source()->put_ConstantValue("stale");
  update();
  EXPECT_EQ(data_source()->get_ConstantValue(), "43");
}

TEST_F(Variable, ChangingTheKindKeepsSharedKeysInPlace) {
  com::let(variable_, "VariableDataSource", int32_t{1});
  EXPECT_EQ(keys(), (std::vector<std::string>{"Static", "Prefix", "From", "To", "Step", "Suffix"}));
  // File name and delimiter are set while kind 1 is chosen, whose list has neither. They still
  // appear once kind 2 is chosen, because the new list is filled from the data source.
  data_source()->put_FileName("/data/pumps.csv");
  data_source()->put_Delimiter(";");
  data_source()->put_Static(1);
  com::let(variable_, "VariableDataSource", int32_t{2});
  EXPECT_EQ(keys(), (std::vector<std::string>{"Static", "PromptForFile", "FileName", "UseSameFileAs", "FieldNumber",
                                              "BeginLine", "Delimiter"}));
  EXPECT_EQ(property("FileName"), "/data/pumps.csv");
  EXPECT_EQ(property("Delimiter"), ";");
  EXPECT_EQ(property("Static"), "1");
  EXPECT_EQ(property("FieldNumber"), "0");
  // Reading the presentation's kind changes nothing.
  com::get(variable_, "VariablePromptPresentation");
  EXPECT_EQ(com::CLng(com::get(variable_, "VariableDataSource")), 2);
}

TEST_F(Variable, PresentationsShowTheirListsAndLabels) {
  com::let(variable_, "VariableDataSource", int32_t{0});
  presentation()->SetFromText(presentation()->get_TextForm());
  // Only one label is stored, so the low state gets "on" and the high state is empty.
  presentation()->put_ListText("on");
  com::let(variable_, "VariablePromptPresentation", int32_t{3});
  EXPECT_EQ(keys(), (std::vector<std::string>{"Static", "Prompt", "LowStateLabel", "HighStateLabel"}));
  EXPECT_EQ(property("LowStateLabel"), "on");
  EXPECT_EQ(property("HighStateLabel"), "");
  set_property("HighStateLabel", "off");
  update();
  // Update joins the two labels with the presentation's own separator to form the stored list.
  EXPECT_EQ(presentation()->get_ListText(), "on" + presentation()->get_ListSeparator() + "off");

  com::let(variable_, "VariablePromptPresentation", int32_t{1});
  EXPECT_EQ(keys(), (std::vector<std::string>{"Static", "Prompt", "List"}));
  std::string separator = presentation()->get_ListSeparator();
  presentation()->put_ListText("a" + separator + "b" + separator + "c");
  com::let(variable_, "VariablePromptPresentation", int32_t{2});
  // The property shows the items with commas whatever separator the stored text uses. Update
  // converts back, so "a,b,c,d" is stored as four items with that separator.
  EXPECT_EQ(property("List"), "a,b,c");
  set_property("List", "a,b,c,d");
  update();
  EXPECT_EQ(presentation()->get_ListText(), "a" + separator + "b" + separator + "c" + separator + "d");
}

TEST_F(Variable, UnknownKindsLeaveTheListAsItWas) {
  com::let(variable_, "VariableDataSource", int32_t{1});
  data_source()->put_Prefix("P-");
  // Setting the same kind again rebuilds the list, which brings in the prefix that was put
  // straight into the data source.
  com::let(variable_, "VariableDataSource", int32_t{1});
  // Each pair holds one unknown kind: data source 7 in the first, presentation 5 in the second.
  // The presentation matters there because data source 0 takes its list from it. In both cases the
  // keys of kind 1 stay, and Update leaves the prefix intact.
  for (auto [source, prompt] : std::vector<std::pair<int32_t, int32_t>>{{7, 0}, {0, 5}}) {
    com::let(variable_, "VariablePromptPresentation", prompt);
    com::let(variable_, "VariableDataSource", source);
    EXPECT_EQ(keys(), (std::vector<std::string>{"Static", "Prefix", "From", "To", "Step", "Suffix"}));
    EXPECT_EQ(property("Prefix"), "P-");
    update();
    EXPECT_EQ(data_source()->get_Prefix(), "P-");
  }
}

TEST_F(Variable, StaticIsWrittenBackAsABasicInteger) {
  com::let(variable_, "VariableDataSource", int32_t{1});
  struct Case {
    std::string text;
    int expected_error;
    int16_t value;
  };
  // Halves round to the even neighbour, so 1.5 and 2.5 both give 2. Text that is no number, the
  // empty text included, raises 13 (type mismatch), and 40000 raises 6 (overflow) because a 16-bit
  // integer ends at 32767.
  for (const Case &c : std::vector<Case>{{"1.5", 0, 2}, {"2.5", 0, 2}, {"x", 13, 0}, {"", 13, 0}, {"40000", 6, 0}}) {
    set_property("Static", c.text);
    // Cleared for each case, so an empty list afterwards shows that the failed update never got as
    // far as the server.
    recorder_->calls.clear();
    EXPECT_EQ(error_of([&] { update(); }), c.expected_error) << c.text;
    if (c.expected_error == 0) {
      EXPECT_EQ(data_source()->get_Static(), c.value) << c.text;
    } else {
      EXPECT_TRUE(recorder_->calls.empty()) << c.text;
    }
  }
}

TEST_F(Variable, AMissingKeyFailsTheUpdateBeforeTheServerIsCalled) {
  com::let(variable_, "VariableDataSource", int32_t{2});
  // Update needs every key of the chosen kind. With one gone it raises 5 before anything is sent,
  // and setting the kind again restores the full list.
  com::call(com::get(variable_, "Properties"), "Remove", std::string("Delimiter"));
  EXPECT_EQ(error_of([&] { update(); }), 5);
  EXPECT_TRUE(recorder_->calls.empty());
  com::let(variable_, "VariableDataSource", int32_t{2});
  update();
  EXPECT_EQ(recorder_->calls.size(), 1u);
}

TEST_F(Variable, UpdateStoresTheVariableAndAnApplicationConstant) {
  // The list is built once a kind is set; until then there are no settings to write back.
  EXPECT_EQ(error_of([&] { update(); }), 5);
  com::let(variable_, "VariableDataSource", int32_t{0});
  com::let(variable_, "Name", std::string("Area"));
  com::let(variable_, "Description", std::string("Plant area"));
  com::let(variable_, "Value", std::string("North"));
  update();
  // The first successful Update gives the variable its ID, a GUID in braces. Later updates keep
  // it, as the comparison further down shows.
  std::string id = com::CStr(com::get(variable_, "ID"));
  EXPECT_EQ(id.size(), 38u);
  EXPECT_EQ(id.front(), '{');
  ASSERT_EQ(recorder_->calls.size(), 1u);
  EXPECT_EQ(recorder_->calls[0], "Add |" + id + "|Area|North|Plant area");
  EXPECT_EQ(recorder_->data_sources[0], data_source()->get_TextForm());
  EXPECT_EQ(recorder_->presentations[0], presentation()->get_TextForm());

  com::let(variable_, "VariableDataSource", int32_t{5});
  set_property("Scope", "2");
  update();
  EXPECT_EQ(recorder_->calls.size(), 2u);  // no application directory: no constant
  com::let(variable_, "Qvapp", std::string("/apps/plant"));
  com::let(variable_, "Value", std::string("South"));
  update();
  EXPECT_EQ(com::CStr(com::get(variable_, "ID")), id);
  // This update made two calls, the Add at index 2 and then the constant at index 3. The constant
  // is sent only with Scope 2 and an application directory; back at Scope 1, the next update adds
  // a single call.
  ASSERT_EQ(recorder_->calls.size(), 4u);
  EXPECT_EQ(recorder_->calls[3], "Constant South|/apps/plant");
  set_property("Scope", "1");
  update();
  EXPECT_EQ(recorder_->calls.size(), 5u);
}

TEST_F(Variable, DeleteAsksTheServerAndARefusalRaises999) {
  com::call(variable_, "Delete", server_);
  // A variable without an ID has nothing stored, so the server is not asked.
  EXPECT_TRUE(recorder_->calls.empty());
  com::let(variable_, "ID", std::string("{V1}"));
  com::let(variable_, "Qvapp", std::string("/apps/plant"));
  com::call(variable_, "Delete", server_);
  EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"Delete /apps/plant|{V1}|missing"}));
  EXPECT_EQ(com::CStr(com::get(variable_, "ID")), "{V1}");

  recorder_->deletes = false;
  // Through the shared interface, with the server's shared interface.
  auto shared = com::query<qv::IAOTVariable>(com::object_of(variable_));
  // This gives the recorder's shared_ member, so the call reaches DeleteTVar through the shared
  // interface and its refusal has to come back as the variable's own error.
  com::Ptr<qv::IAOServer> server = com::query<qv::IAOServer>(recorder_);
  try {
    shared->Delete(server);
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(error.number(), 999);
    EXPECT_EQ(error.source(), "TemplateLib:AOTVariable");
    EXPECT_EQ(error.description(), "Template Variable is referenced");
  }
  EXPECT_EQ(shared->get_ID(), "");
}

TEST_F(Variable, WithoutAServerTheTemplateServerIsCreated) {
  com::let(variable_, "ID", std::string("{V1}"));
  // The class unregistered: the failure names the class the variable made.
  settings::Changes changes;
  // Without this key the class name cannot be resolved. Error 429, the one for an object that
  // cannot be created, then shows that Delete tried to make a server itself when it was given
  // none.
  changes.remove_key("Software\\Classes\\TemplateLib.AOObjectServer");
  ASSERT_EQ(settings::apply(settings::Scope::machine, changes), settings::Status::ok);
  EXPECT_EQ(error_of([&] { com::call(variable_, "Delete"); }), 429);
}

}  // namespace
