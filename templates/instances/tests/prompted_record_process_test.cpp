// An instance of a record template that a client creates through the shared interface: the user
// gives its variables on the template's property page and in the prompt dialog, both in the test
// process, the database server writes its record in a process of its own, and the creation is
// announced to a client of the application-object hub in another.
#include <fstream>
#include <string>

#include "record_generation_fixture.h"

namespace instancetest {
namespace {

class PromptedRecord : public RecordGeneration {
 protected:
  PromptedRecord() {
    stored_template("Tank", "GROUP=P{Size},DESCR={Tag},HORN=OFF,PRIORITY=5", "", {"Tag", "Size"});
    // The author's page asks for Size alone, with its own buttons.
    std::ofstream(app_ + "/APPOBJ/Tank.htm")
        << "<html><body><form>Size <input name=AOHTML_Size value=10>"
           "<input type=button name=OK value=OK><input type=button name=Cancel value=Cancel></form></body></html>";
    hub_client_ = listener();
  }

  // The creation's announcement (code 8) as the hub's client heard it.
  static constexpr const char *created = "2(3):-,-,AObjectInstancesRoot||1\n";
  com::Variant hub_client_;
};

TEST_F(PromptedRecord, ThePageAndTheDialogEachGiveTheirVariableToOneRecord) {
  answer({"form frmWebPage 1 AOHTML_Size=20", "form frmHTMLDialog 1 AOHTML_Tag=T7"});
  const std::string made = create_instances("Tank", 1);
  EXPECT_FALSE(made.empty());
  EXPECT_EQ(asked_forms(), (std::vector<std::string>{"form frmWebPage", "form frmHTMLDialog"}));
  EXPECT_EQ(added_groups(), Rows{"P20|T7|new"});
  EXPECT_EQ(ids(events()), std::vector<std::string>{"1"});
  EXPECT_EQ(rows(database(), "SELECT InstanceID, InstanceNumber FROM RowIDs"), Rows{made + "|1"});
  EXPECT_EQ(heard(hub_client_, 1), created);
}

TEST_F(PromptedRecord, APageCancelledAsksNoMoreAndWritesNothing) {
  answer({"form frmWebPage 0", "form frmHTMLDialog 1 AOHTML_Tag=T7"});
  EXPECT_EQ(create_instances("Tank", 1), "");
  EXPECT_EQ(asked_forms(), std::vector<std::string>{"form frmWebPage"});
  EXPECT_EQ(added_groups(), Rows{});
  EXPECT_EQ(events(), std::vector<std::string>{});
  EXPECT_EQ(rows(database(), "SELECT InstanceID FROM InstanceDetails"), Rows{});
  // Announced whether or not an instance was made.
  EXPECT_EQ(heard(hub_client_, 1), created);
}

}  // namespace
}  // namespace instancetest
