// An instance of a record template that a client made through the shared interface: the user
// gives its variables on the template's property page and in the prompt dialog, both in the test
// process, and the database server writes its record in a process of its own.
#include <fstream>
#include <string>

#include "com/array.h"
#include "record_generation_fixture.h"

namespace instancetest {
namespace {

class PromptedRecord : public RecordGeneration {
 protected:
  PromptedRecord() {
    // The template as a client makes it through the shared interface, stored and read back.
    std::string description;
    com::Ptr<qv::IAOObject> made = client_->Create(app_, "Tank", "", qv::AOQorvRecord, com::Variant(1), "",
                                                   description, "", "", "", "", "", 0, 1);
    for (const char *name : {"Tag", "Size"}) {
      const com::Ptr<qv::IAOTVariable> variable = client_->AddTVariableToDatabase(app_, "", name, "", "", "", "");
      made->get_Variables()->Add(name, com::Variant(variable->get_ID()), com::Variant::missing(), nullptr, nullptr, "");
    }
    EXPECT_TRUE(client_->UpdateObject(made));
    std::string name;
    const com::Ptr<qv::I_AOObject> stored = server_->GetAOObject(app_, made->get_ID(), name);
    tank_template_ = com::Ptr<templatelib::AOObject>(dynamic_cast<templatelib::AOObject *>(stored.get()));
    EXPECT_TRUE(tank_template_);
    set("TablePath", groups_table);
    set("DuplicateRecordFields", "GROUP");
    // The author's page asks for Size alone, with its own buttons.
    std::ofstream(app_ + "/APPOBJ/Tank.htm")
        << "<html><body><form>Size <input name=AOHTML_Size value=10>"
           "<input type=button name=OK value=OK><input type=button name=Cancel value=Cancel></form></body></html>";
  }

  // The instance's variables asked for and, unless the user cancelled, its record written in one
  // action; whether the record was written.
  bool prompt_and_write() {
    const com::Ptr<templatelib::AOIObject> G = writer("GROUP=P{Size},DESCR={Tag},HORN=OFF,PRIORITY=5");
    com::Array names(com::VarType::Variant, {{0, 2}});
    names.set({1}, com::Variant("Tag"));
    names.set({2}, com::Variant("Size"));
    server_->BeginServerAction();
    page_cancelled_ = false;
    const bool written = server_->SetInstanceVariables(G, com::Variant(std::move(names)), false, page_cancelled_) &&
                         server_->WriteInstanceRecord(G);
    server_->EndServerAction();
    return written;
  }

  bool page_cancelled_ = false;
};

TEST_F(PromptedRecord, ThePageAndTheDialogEachGiveTheirVariableToOneRecord) {
  answer({"form frmWebPage 1 AOHTML_Size=20", "form frmHTMLDialog 1 AOHTML_Tag=T7"});
  EXPECT_TRUE(prompt_and_write());
  EXPECT_FALSE(page_cancelled_);
  EXPECT_EQ(asked_forms(), (std::vector<std::string>{"form frmWebPage", "form frmHTMLDialog"}));
  EXPECT_EQ(added_groups(), Rows{"P20|T7|new"});
  EXPECT_EQ(ids(events()), std::vector<std::string>{"1"});
}

TEST_F(PromptedRecord, APageCancelledAsksNoMoreAndWritesNothing) {
  answer({"form frmWebPage 0", "form frmHTMLDialog 1 AOHTML_Tag=T7"});
  EXPECT_FALSE(prompt_and_write());
  EXPECT_TRUE(page_cancelled_);
  EXPECT_EQ(asked_forms(), std::vector<std::string>{"form frmWebPage"});
  EXPECT_EQ(added_groups(), Rows{});
  EXPECT_EQ(events(), std::vector<std::string>{});
}

}  // namespace
}  // namespace instancetest
