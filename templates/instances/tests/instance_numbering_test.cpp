// How many instances an object gets and which numbers they take: the count read from the
// template or the user, the highest number in use for a template and base name, the number a
// child takes beside a requested one, and the number whose evaluated key is a given key.
#include <cmath>

#include "com/create.h"
#include "com/prompt.h"
#include "error_of.h"
#include "instance_numbers.h"
#include "instance_services_fixture.h"

namespace instancetest {
namespace {

// Leading blanks and tabs are skipped, then a sign, digits and one decimal point are taken until a
// character no longer fits: "1.2.3" stops at the second point and gives 1.2. Text without a number
// gives 0, not an error.
TEST(InstanceNumberTexts, ACountIsTheNumberItBeginsWith) {
  const std::vector<std::pair<std::string, double>> cases = {
      {"2.5", 2.5}, {"  7 pumps", 7}, {"\t9", 9}, {"-3", -3}, {"+4.5x", 4.5}, {"1.2.3", 1.2},
      {".5", 0.5},  {"5.", 5},        {"abc", 0}, {"", 0},    {"-", 0},      {"1 2", 1}};
  for (const auto &[text, number] : cases) EXPECT_EQ(templatelib::LeadingNumber(text), number) << text;
  // 400 nines exceed the range of a double, and the result is infinity rather than an error.
  EXPECT_TRUE(std::isinf(templatelib::LeadingNumber(std::string(400, '9'))));
}

// Unlike the count, the whole text must be the number, so even a leading blank disqualifies it.
// The empty optional keeps "no number" apart from 0. Different texts can still give one number, as
// "007" and "7" do.
TEST(InstanceNumberTexts, AnInstanceTextIsANumberOnlyWhenItIsNothingElse) {
  const std::vector<std::pair<std::string, std::optional<double>>> cases = {
      {"7", 7},           {"2.5", 2.5},         {"-1", -1},           {"+8", 8},
      {"007", 7},         {"P7", std::nullopt}, {"7a", std::nullopt}, {" 7", std::nullopt},
      {"1.2.3", std::nullopt}, {".", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt}};
  for (const auto &[text, number] : cases) EXPECT_EQ(templatelib::InstanceTextNumber(text), number) << text;
}

TEST(InstanceNumberTexts, LongArithmeticRefusesWhatLeaves32Bits) {
  // The sums are made in 64 bits so that the value past the limit reaches the function intact; in
  // 32 bits the addition itself would overflow.
  EXPECT_EQ(templatelib::CheckedLong(int64_t{INT32_MAX}), INT32_MAX);
  EXPECT_EQ(error_of([] { templatelib::CheckedLong(int64_t{INT32_MAX} + 1); }), 6);
  EXPECT_EQ(error_of([] { templatelib::CheckedLong(int64_t{INT32_MIN} - 1); }), 6);
  // Halves go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4.
  EXPECT_EQ(templatelib::RoundedLong(2.5), 2);
  EXPECT_EQ(templatelib::RoundedLong(3.5), 4);
  EXPECT_EQ(templatelib::RoundedLong(-2.5), -2);
  // The half rounds up to the even 2147483648, one more than a 32-bit number can hold, hence error
  // 6.
  EXPECT_EQ(error_of([] { templatelib::RoundedLong(2147483647.5); }), 6);
}

class InstanceNumbering : public InstanceServicesTest {
 protected:
  // The rows the tests insert are matched by base name, so "TANK" here has to agree with the name
  // passed to object().
  InstanceNumbering() {
    tank_template_->put_Qvapp(app_);
    tank_template_->put_InstanceBaseName("TANK");
  }

  // A variable of that name (ID "{<name>}") of the Tank template, with its data source.
  com::Ptr<qv::ITemplateReplication> variable(const std::string &name, int32_t kind) const {
    auto source = com::create<qv::ITemplateReplication>("QorvCDBObjects.cTemplateReplication");
    source->put_Kind(kind);
    auto presentation = com::create<qv::ITemplatePresentation>("QorvCDBObjects.cTemplatePresentation");
    presentation->put_PromptText("Enter " + name);
    tank_template_->get_Variables()->Add(name, com::Variant("{" + name + "}"), com::Variant::missing(), source,
                                         presentation, "");
    // The source is read back from the stored variable, so a test that changes it changes the one
    // the template uses, whatever Add did with the object passed in.
    return tank_template_->FindVariable(name)->get_DataSource();
  }
  // An instantiated object of that template and base name holding those instance numbers.
  void object(const std::string &id, const std::string &template_id, const std::string &base_name,
              const std::vector<int32_t> &numbers) const {
    // The definition row ties the object to its template and base name; each number then gets its
    // own detail row. An empty list leaves an object without instances.
    sql("INSERT INTO InstanceDefinitions (InstanceID, BaseObjectID, BaseObjectName) VALUES ('" + id + "', '" +
        template_id + "', '" + base_name + "')");
    for (int32_t n : numbers) {
      sql("INSERT INTO InstanceDetails (InstanceID, InstanceNumber, BaseObjectName) VALUES ('" + id + "', " +
          std::to_string(n) + ", '" + base_name + "')");
    }
  }
  int32_t count() { return server_->GetNumberInstances(tank_); }
};

TEST_F(InstanceNumbering, TheAskedCountIsTheAnswersNumberRoundedHalfToEven) {
  // A count of "?" means the user is asked. The answer is read by its leading number, so "12
  // tanks" gives 12 and "abc" gives 0.
  tank_template_->put_DefaultInstances("?");
  const std::vector<std::pair<std::string, int32_t>> answers = {
      {"input 2.5", 2}, {"input 3.5", 4}, {"input  12 tanks", 12}, {"input abc", 0}, {"input", 0}};
  for (const auto &[line, number] : answers) {
    answer({line});
    EXPECT_EQ(count(), number) << line;
    EXPECT_EQ(questions(), std::vector<std::string>{"input \"Enter the Number of Object Instances for  Tank \" "
                                                    "title=\"Number Of Object Instances\" default=\"\""})
        << line;
  }
  // 3000000000 is above 2147483647, so the count fails with error 6 instead of wrapping round.
  answer({"input 3000000000"});
  EXPECT_EQ(error_of([&] { count(); }), 6);
  // Nobody to ask: the box is cancelled.
  answer({});
  EXPECT_EQ(count(), 0);
}

TEST_F(InstanceNumbering, TheTemplatesCountTakesItsVariables) {
  // Kind 5 supplies a constant. The text becomes "4 tanks" before its leading number is read.
  variable("Tanks", 5)->put_ConstantValue("4");
  tank_template_->put_DefaultInstances("{Tanks} tanks");
  EXPECT_EQ(count(), 4);
  tank_template_->put_DefaultInstances("2.5");
  EXPECT_EQ(count(), 2);
  tank_template_->put_DefaultInstances("none");
  EXPECT_EQ(count(), 0);
}

TEST_F(InstanceNumbering, ACountWhoseVariablesCannotBeSetIsNoneAndRecordsTheError) {
  // Kind 0 needs a user's entry, and the form is answered with 0. The caller gets a count of 0
  // rather than a raised error, so the cause has to be read from the server's LastError fields.
  variable("Tanks", 0);
  tank_template_->put_DefaultInstances("{Tanks}");
  answer({"form frmHTMLDialog 0"});
  EXPECT_EQ(count(), 0);
  EXPECT_EQ(server_->LastErrorNumber, 999);
  EXPECT_EQ(server_->LastErrorSource, "GetNumberInstances");
  EXPECT_EQ(server_->LastErrorDescription, "Object  Tank  creation aborted");
  // The form was asked first, so the message box is the last entry.
  EXPECT_EQ(questions().back(), box("Object  Tank  creation aborted",
                                    com::prompt::ok_only | com::prompt::icon_critical, "TemplateLib"));
}

TEST_F(InstanceNumbering, NumbersAreCountedPerTemplateAndBaseName) {
  object("{A}", "{Tank}", "TANK", {1, 2, 4});
  object("{B}", "{Tank}", "OTHER", {9});
  object("{C}", "{Pump}", "TANK", {7});
  // Only {A} matches both the template and the base name; the 9 has another base name and the 7
  // another template.
  EXPECT_EQ(server_->ReturnMaxInstanceNumber(tank_), 4);
  // 3 is unused and is granted although it lies below the highest number. 2 is taken, so the
  // answer is the highest plus one, 4 + 1 = 5, and not the gap at 3.
  EXPECT_EQ(server_->AvailableInstanceNumber(tank_, 3), 3);
  EXPECT_EQ(server_->AvailableInstanceNumber(tank_, 2), 5);
  tank_template_->put_InstanceBaseName("NEW");
  EXPECT_EQ(server_->ReturnMaxInstanceNumber(tank_), 0);
  // With no number in use the requested 3 is not granted; numbering starts at 0 + 1 = 1.
  EXPECT_EQ(server_->AvailableInstanceNumber(tank_, 3), 1);

  // Only a connection the server holds is asked.
  com::Ptr<templatelib::AOObjectServer> other = com::make<templatelib::AOObjectServer>();
  tank_->putref_Server(other);
  // The base name goes back to one that has rows, so the 0 below comes from the missing connection
  // and not from the name.
  tank_template_->put_InstanceBaseName("TANK");
  EXPECT_EQ(other->ReturnMaxInstanceNumber(tank_), 0);
}

TEST_F(InstanceNumbering, ANumberAboveTheHighestLongIsRefused) {
  object("{A}", "{Tank}", "TANK", {INT32_MAX});
  EXPECT_EQ(server_->ReturnMaxInstanceNumber(tank_), INT32_MAX);
  // 5 is unused, yet the call fails: the number after the highest is worked out all the same, and
  // INT32_MAX + 1 does not fit.
  EXPECT_EQ(error_of([&] { server_->AvailableInstanceNumber(tank_, 5); }), 6);
}

TEST_F(InstanceNumbering, TheKeysNumberIsFoundByTryingEachNumberInTurn) {
  // The series gives P1 for instance 1, P2 for instance 2 and so on, so the search reaches "P7" at
  // its seventh try and returns 7.
  const com::Ptr<qv::ITemplateReplication> series = variable("Tag", 1);
  series->put_Prefix("P");
  series->put_FromValue("1");
  series->put_StepValue("1");
  tank_template_->put_InstanceKey("{Tag}");
  EXPECT_EQ(server_->PrepareInstance(tank_, "P7"), 7);
  // A series that ends: the search ends with it.
  series->put_ToValue("5");
  // The series does contain P3, but keys are compared with letter case, so "p3" is not found. "P9"
  // lies beyond the end at P5. Both give 0, which stands for no match.
  EXPECT_EQ(server_->PrepareInstance(tank_tree(), "p3"), 0);
  EXPECT_EQ(server_->PrepareInstance(tank_tree(), "P9"), 0);

  // A key without variables is the same for every number, so it either matches at the first try,
  // 1, or never.
  tank_template_->put_InstanceKey("FIXED");
  EXPECT_EQ(server_->PrepareInstance(tank_, "FIXED"), 1);
  EXPECT_EQ(server_->PrepareInstance(tank_, "OTHER"), 0);
}

TEST_F(InstanceNumbering, AKeyNoNumberProducesEndsTheSearchAtItsBound) {
  const com::Ptr<qv::ITemplateReplication> series = variable("Tag", 1);
  series->put_Prefix("P");
  series->put_FromValue("1");
  tank_template_->put_InstanceKey("{Tag}");
  EXPECT_EQ(server_->PrepareInstance(tank_, "Q1"), 0);
  // The search works on the node itself and leaves it at the last number tried, so after a failed
  // search its instance is the bound and not the number it had before.
  EXPECT_EQ(tank_->get_Instance(), templatelib::AOObjectServer::MaxKeyCandidates);
}

TEST_F(InstanceNumbering, TheRootAboveANewObjectStandsForTheFolderOfItsKind) {
  struct Case {
    int32_t kind;
    std::string container, root_id;
  };
  // For an application object the container is the template's own ID, while the root's template
  // has a folder ID. Records and files use one folder ID for both. A group has no container, and
  // its empty root ID makes the loop skip that check.
  const std::vector<Case> cases = {{qv::AOApplicationObject, "{Tank}", "TemplateLibAppObjRoot"},
                                   {qv::AOQorvRecord, "TemplateLibConfigObjRoot", "TemplateLibConfigObjRoot"},
                                   {qv::AOQorvFile, "TemplateLibFileObjRoot", "TemplateLibFileObjRoot"},
                                   {qv::AOGroup, "", ""}};
  for (const Case &c : cases) {
    tank_template_->put_ObjectType(c.kind);
    const com::Ptr<templatelib::AOIObject> root = server_->CreateRootAOIObject(tank_template_, app_, "/qorv");
    roots_.push_back(root);
    EXPECT_EQ(root->get_ContainerID(), c.container) << c.kind;
    if (!c.root_id.empty()) {
      EXPECT_EQ(root->get_AppObject()->get_ID(), c.root_id) << c.kind;
    }
    EXPECT_EQ(root->get_AppObject()->get_ClassName(), "TemplateLibRoot");
    EXPECT_EQ(root->get_InstanceID(), "AObjectInstancesRoot");
    EXPECT_EQ(root->ReturnInstancePathKey(), "AObjectInstancesRoot||1");
    EXPECT_EQ(root->get_Qorv(), "/qorv");
    EXPECT_EQ(root->get_Server(), server_);
  }
}

}  // namespace
}  // namespace instancetest
