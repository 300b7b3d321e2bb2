/*
 * Reads and adds tags through the control of the server under test, so the helpers work in the
 * server's own session. Reads go through tag_row, which leaves the table positioned on the tag's
 * row; the caller then takes the row's id, values or a field from that position. Adding goes
 * through the library's tag objects instead of writing a row directly.
 */
#include "tag_table_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "com/basic.h"

namespace cdbserver::testing {

using com::Variant;

TagTable::TagTable() {
  // copy_file does not create missing directories, and it throws if the target already exists.
  std::filesystem::create_directories(dir_ / "install/bin");
  std::filesystem::copy_file(QV_TGEDIT_STANDIN, dir_ / "install/bin/lgtgedit");
}

int32_t TagTable::field_number(const std::string &name) { return Tables::field_number(tag_table_path(), name); }

int32_t TagTable::tag_row(const std::string &tag) {
  int32_t table = open(tag_table_path());
  // Any nonzero status ends the walk, so a failed select gives 0 just as an absent tag does.
  for (int32_t status = com::CLng(com::call(server_->CfgControl, "CdbSelectFirst", table)); status == 0;
       status = com::CLng(com::call(server_->CfgControl, "CdbSelectNext", table))) {
    if (value(table, "TAGNAME") == tag) return table;
  }
  return 0;
}

std::string TagTable::row_id(const std::string &tag) {
  int32_t table = tag_row(tag);
  EXPECT_NE(0, table) << tag;
  return table == 0 ? "" : server_->CurrentRowID(table);
}

Variant TagTable::row_values(const std::string &tag) {
  int32_t table = tag_row(tag);
  EXPECT_NE(0, table) << tag;
  return server_->RetrieveFieldValues(table);
}

std::string TagTable::stored(const std::string &tag, const std::string &field) {
  int32_t table = tag_row(tag);
  // Expects nothing about the row, so tests can use the empty answer to check that a tag is gone.
  return table == 0 ? "" : value(table, field);
}

int32_t TagTable::add_tag(const std::string &name, const std::string &type, const std::string &domain) {
  const Variant &control = server_->CfgControl;
  open(tag_table_path());  // the session
  int32_t objects = 0, tag = 0, valerr = 0;
  com::call(control, "ObjGetCdb", server_->CfgSession, Variant::ref(objects));
  com::call(control, "ObjSelectEnd", objects);
  com::call(control, "TagCreate", Variant::ref(tag));
  com::call(control, "ValErrCreate", Variant::ref(valerr));
  com::call(control, "TagSetAttrval", tag, server_->Constants.QVCFGTAG_ATTR_NAME, name);
  com::call(control, "TagSetAttrval", tag, server_->Constants.QVCFGTAG_ATTR_TYPE, type);
  com::call(control, "TagSetAttrval", tag, server_->Constants.QVCFGTAG_ATTR_DOMAIN, domain);
  // The status is kept until both handles are destroyed; a return here on failure would leave them
  // in the counts of live_handles.
  int32_t status = com::CLng(com::call(control, "ObjAdd", objects, tag, valerr));
  com::call(control, "TagDestroy", Variant::ref(tag));
  com::call(control, "ValErrDestroy", Variant::ref(valerr));
  return status;
}

int32_t TagTable::live_handles() {
  return com::CLng(com::call(server_->CfgControl, "HandleCount", "tag")) +
         com::CLng(com::call(server_->CfgControl, "HandleCount", "valerr"));
}

}  // namespace cdbserver::testing
