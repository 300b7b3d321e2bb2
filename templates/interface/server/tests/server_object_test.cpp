// IAOServer on the template server itself: its identity, the properties through both
// interfaces and the deletion of every template and variable of an application.
#include <gtest/gtest.h>

#include <string>

#include "com/basic.h"
#include "com/error.h"
#include "com/late_binding.h"
#include "template_store_fixture.h"
#include "templatelib/ao_constants.h"

namespace servertest {
namespace {

// Runs IAOServer against the real template server and its database instead of a double. The
// fixture reaches one server by two ways, the typed shared_ and the late-bound late(), and the
// tests change something through one and look at it through the other or in the stored rows.
// DeleteAll adds a small application of templates and variables, which has to be filled by
// application() before the deletion is called. The last test hands the server to a second process
// and checks what that process can store through it.
class ServerObject : public TemplateStoreTest {
 protected:
  com::Variant late() const { return com::Variant(com::Ptr<com::IDispatch>(server_->dispatch())); }

  // The base fixture is built before this member, so server_ can be queried here.
  com::Ptr<qv::IAOServer> shared_ = com::query<qv::IAOServer>(server_);
};

TEST_F(ServerObject, TheSharedInterfaceIsAnsweredOnTheServersOwnIdentity) {
  ASSERT_TRUE(shared_);
  EXPECT_EQ(com::query<com::IUnknown>(server_).get(), com::query<com::IUnknown>(shared_).get());
  EXPECT_TRUE(com::query<qv::I_AOObjectServer>(shared_));
}

// Values go both ways: SilentMode is set typed and cleared by name, ParentHWnd is set to 4711
// typed and then to 12 by name. Setting a tag property must also mark the tag settings as the
// client's.
TEST_F(ServerObject, EachPropertySetThroughOneInterfaceReadsBackThroughTheOther) {
  EXPECT_EQ(0, shared_->get_ParentHWnd());
  EXPECT_EQ(0, shared_->get_TagEdit());
  shared_->put_SilentMode(true);
  EXPECT_TRUE(com::CBool(com::get(late(), "SilentMode")));
  com::let(late(), "SilentMode", false);
  EXPECT_FALSE(shared_->get_SilentMode());
  shared_->put_TagEdit(qv::QV6KeepExisting);
  shared_->put_AttributeModFlags(16);
  shared_->put_ParentHWnd(4711);
  EXPECT_EQ(1, com::CLng(com::get(late(), "TagEdit")));
  EXPECT_EQ(16, com::CLng(com::get(late(), "AttributeModFlags")));
  EXPECT_EQ(4711, com::CLng(com::get(late(), "ParentHWnd")));
  EXPECT_TRUE(server_->TagSettingsSetByClient);
  com::let(late(), "ParentHWnd", 12);
  EXPECT_EQ(12, shared_->get_ParentHWnd());
}

class DeleteAll : public ServerObject {
 protected:
  // Templates in the three folders, the application object holding the record template, and
  // variables the templates use beside free ones and the two reserved ones.
  void application() const {
    template_row("{K}", "Kit", qv::AOApplicationObject);
    template_row("{R}", "Group", qv::AOQorvRecord);
    template_row("{F}", "Report", qv::AOQorvFile);
    link(templatelib::template_root, templatelib::application_objects_folder, "", "{K}", "");
    link(templatelib::template_root, templatelib::record_objects_folder, "", "{R}", "");
    link(templatelib::template_root, templatelib::file_objects_folder, "", "{F}", "");
    // The container's own tree names {K} as container and as parent. {R} is thus both in a folder
    // and in use by another template, while {F} is only in a folder.
    link("{K}", "{K}", "", "{R}", "");
    variable_row(templatelib::instance_number_variable_id, "InstanceNumber");
    variable_row(templatelib::long_instance_number_variable_id, "LongInstanceNumber");
    for (const char *name : {"A", "B", "C", "D", "E"}) variable_row(std::string("{") + name + "}", name);
    // {A} and {B} are in use by one template each; {C}, {D} and {E} are free.
    sql("INSERT INTO ClassTVariablesXREF VALUES ('{R}', '{A}')");
    sql("INSERT INTO ClassTVariablesXREF VALUES ('{F}', '{B}')");
  }
  Rows templates() const {
    // Rows whose ID begins with TemplateLib are left out, so the lists compared hold the test's
    // own templates.
    return rows(database(), "SELECT ID FROM ClassDefinitions WHERE ID NOT LIKE 'TemplateLib%' ORDER BY ID");
  }
  Rows variables() const { return rows(database(), "SELECT ID FROM ClassTVariableDefinitions ORDER BY ID"); }
};

// Eight events are awaited: three templates, heard as "7(2):", and five variables, heard as
// "8(2):". The position of each is not checked, so the order of deletion is left open.
TEST_F(DeleteAll, EveryTemplateAndEveryVariableButTheReservedOnesGoEachAnnounced) {
  application();
  com::Variant peer = listener();
  shared_->DeleteAllAppObjects(app_);
  EXPECT_EQ(Rows{}, templates());
  EXPECT_EQ((Rows{templatelib::instance_number_variable_id, templatelib::long_instance_number_variable_id}),
            variables());
  const std::string heard_events = heard(peer, 8);
  for (const char *id : {"{K}", "{R}", "{F}"})
    EXPECT_NE(std::string::npos, heard_events.find("7(2):" + app_ + "," + id));
  for (const char *id : {"{A}", "{B}", "{C}", "{D}", "{E}"}) {
    EXPECT_NE(std::string::npos, heard_events.find("8(2):" + app_ + "," + id));
  }
  EXPECT_EQ(std::string::npos, heard_events.find(templatelib::instance_number_variable_id));
  EXPECT_EQ(std::string::npos, heard_events.find(templatelib::long_instance_number_variable_id));
}

// The template's deletion answers False rather than raising, so the call goes on past it.
TEST_F(DeleteAll, ATemplateWhoseDeletionIsRefusedStaysWithTheVariableItUsesAndTheRestGoes) {
  application();
  // The trigger makes the database refuse one row only, that of {F}. {B}, which {F} uses, must
  // then stay, while {A} goes with {R}.
  sql("CREATE TRIGGER refuse_report BEFORE DELETE ON ClassDefinitions WHEN OLD.ID = '{F}' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_NO_THROW(shared_->DeleteAllAppObjects(app_));
  EXPECT_EQ(Rows{"{F}"}, templates());
  EXPECT_EQ((Rows{templatelib::instance_number_variable_id, templatelib::long_instance_number_variable_id, "{B}"}),
            variables());
}

// The template is stored first, because the other process reads it by its ID. Its Description is
// created empty, the text "a Group" being the seventh argument, so "changed" can only come from
// the action.
TEST_F(ServerObject, AMenuActionInAnotherProcessStoresATemplateItReadAndCannotStoreOneOfItsOwn) {
  std::string description = "a Group";
  com::Ptr<qv::IAOObject> ao =
      shared_->Create(app_, "Group", "", qv::AOQorvRecord, com::Variant(1), "", description, "", "", "", "", "", 0, 1);
  ASSERT_TRUE(shared_->UpdateObject(ao));
  com::Variant action = com::CreateObject("AOMenuActionTest.Action");
  com::Variant handle(com::Ptr<com::IDispatch>(server_->dispatch()));
  EXPECT_EQ("changed|changed",
            com::CStr(com::call(action, "ChangeDescription", handle, app_, ao->get_ID(), "changed")));
  std::string name;
  // Reads the template again from the server, which shows that the change was stored and not just
  // made on the action's object.
  EXPECT_EQ("changed", shared_->GetAOObject(app_, ao->get_ID(), name)->get_Description());
  EXPECT_EQ(com::err::type_mismatch, com::CLng(com::call(action, "StoreOwnTemplate", handle)));
}

}  // namespace
}  // namespace servertest
