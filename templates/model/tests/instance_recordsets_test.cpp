// The six instance recordsets, shared by nested creating operations through their use count.
#include <string>

#include "error_of.h"
#include "server_fixture.h"

namespace {

using templatelib::AOObjectServer;

class InstanceRecordsets : public servertest::ServerTest {
 protected:
  // Counts the recordsets that are present and open. empty_fields counts those that hold nothing,
  // so a recordset closed but not released would show up in neither.
  int open_fields() const {
    int open = 0;
    for (auto field : fields) open += (server_.get()->*field) && (server_.get()->*field)->IsOpen() ? 1 : 0;
    return open;
  }
  int empty_fields() const {
    int empty = 0;
    for (auto field : fields) empty += (server_.get()->*field) ? 0 : 1;
    return empty;
  }
  // Both counters walk this list; a recordset added to the server has to be entered here and the
  // expected 6 raised.
  static constexpr std::optional<ado::Recordset> AOObjectServer::*fields[] = {
      &AOObjectServer::DefinitionsRecordset, &AOObjectServer::RelationshipsRecordset,
      &AOObjectServer::VariableValuesRecordset, &AOObjectServer::RowIDsRecordset,
      &AOObjectServer::FileIDsRecordset, &AOObjectServer::DetailsRecordset};
  com::Ptr<AOObjectServer> server_ = com::make<AOObjectServer>();
};

// The first open does the work and later ones add to the count, so an inner close must leave the
// outer operation's recordsets open. They are released when the count returns to 0.
TEST_F(InstanceRecordsets, NestedOpensOnlyCountAndTheLastCloseReleasesThem) {
  EXPECT_EQ(empty_fields(), 6);
  server_->OpenInstanceRecordsets(app_);
  EXPECT_EQ(server_->RecordsetUseCount, 1);
  EXPECT_EQ(open_fields(), 6);
  // Writing a row shows that the recordsets accept changes; it is read back after the last close.
  server_->DefinitionsRecordset->AddNew();
  server_->DefinitionsRecordset->Fields().Item("InstanceID").SetValue(com::Variant("{I}"));
  server_->DefinitionsRecordset->Update();

  // An inner opener names another application: the outer one's tables serve.
  server_->OpenInstanceRecordsets(dir_ / "elsewhere");
  EXPECT_EQ(server_->RecordsetUseCount, 2);
  // Still one connection: the inner directory was not opened at all.
  EXPECT_EQ(server_->Connections.size(), 1u);
  server_->CloseInstanceRecordsets();
  EXPECT_EQ(server_->RecordsetUseCount, 1);
  EXPECT_EQ(open_fields(), 6);

  server_->CloseInstanceRecordsets();
  EXPECT_EQ(server_->RecordsetUseCount, 0);
  EXPECT_EQ(empty_fields(), 6);
  EXPECT_EQ(rows(database(), "SELECT InstanceID FROM InstanceDefinitions"), servertest::Rows{"{I}"});
}

TEST_F(InstanceRecordsets, AFailedOpenClosesWhatItOpenedAndRaises) {
  std::filesystem::copy_file(blank_, database());
  // With one of the six tables gone, the open fails part way. Recordsets opened before the failure
  // must be released again and the use count must stay at 0.
  change(database(), "DROP TABLE RowIDs");
  EXPECT_NE(error_of([&] { server_->OpenInstanceRecordsets(app_); }), 0);
  EXPECT_EQ(server_->RecordsetUseCount, 0);
  EXPECT_EQ(empty_fields(), 6);

  std::filesystem::remove_all(app_ + "/APPOBJ");
  // Here there is no database to open, and the caller gets object_not_set instead of a database
  // error.
  EXPECT_EQ(error_of([&] { server_->OpenInstanceRecordsets(dir_ / "elsewhere"); }), com::err::object_not_set);
  EXPECT_EQ(server_->RecordsetUseCount, 0);
}

}  // namespace
