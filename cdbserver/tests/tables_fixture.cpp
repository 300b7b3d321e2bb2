/*
 * Builds record paths, opens them on a server object living in the test process, and works on the
 * resulting table handles. Opening goes through the server itself, while fields and rows are
 * reached by name through its CfgControl, which shares those handles. Results come back through
 * variables passed with Variant::ref.
 */
#include "tables_fixture.h"
#include <gtest/gtest.h>


#include "com/basic.h"
#include "com/create.h"

namespace cdbserver::testing {

using com::Variant;

Tables::Tables() { server_->put_Qorv(install()); }

com::Ptr<qv::IRecordPath> Tables::path(const std::string &task, const std::string &domain,
                                       const std::vector<Level> &levels, const std::string &application) {
  auto result = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  result->put_Application(application.empty() ? app() : application);
  result->put_Task(task);
  result->put_Domain(domain);
  for (size_t i = 0; i < levels.size(); ++i) {
    result->AddLevel(levels[i].table);
    for (const auto &[name, item] : levels[i].selection) result->AddSelection(name, item, Variant(), Variant());
    // A single row is chosen through a selection named $ROW, added after those of the columns; an
    // empty row adds none.
    if (!levels[i].row.empty()) result->AddSelection("$ROW", levels[i].row, Variant(), Variant());
    // SetFilter counts levels from 1 and i from 0, so the filter of the first level is set with 1.
    if (!levels[i].filter.empty()) result->SetFilter(levels[i].filter, static_cast<int32_t>(i + 1), "");
  }
  return result;
}

int32_t Tables::open(com::Ptr<qv::IRecordPath> opened, int32_t *status) {
  // Stays -1 when the server sets no handle.
  int32_t handle = -1;
  int32_t answer = server_->OpenRecordPath(opened, handle);
  if (status != nullptr) *status = answer;
  return handle;
}

int32_t Tables::field_number(com::Ptr<qv::IRecordPath> table_path, const std::string &name) {
  int32_t table = open(table_path);
  // Compares the names exactly, one field after the other, and answers the position n; the field
  // handle serves only to read the name.
  const int32_t count = com::CLng(com::call(server_->CfgControl, "CdbNumFld", table));
  for (int32_t n = 0; n < count; ++n) {
    int32_t field = 0;
    com::call(server_->CfgControl, "CdbNthFld", table, n, Variant::ref(field));
    if (com::CStr(com::call(server_->CfgControl, "FldGetName", field)) == name) return n;
  }
  ADD_FAILURE() << "no field " << name;
  return -1;
}

// Takes two steps, since the control reads values by field handle: the handle is looked up in the
// table first, then its text is fetched.
std::string Tables::value(int32_t table, const std::string &field) {
  int32_t handle = 0;
  com::call(server_->CfgControl, "CdbFindFld", table, field, Variant::ref(handle));
  std::string text;
  com::call(server_->CfgControl, "FldGetValue", handle, Variant::ref(text));
  return text;
}

// The sequence value is computed for each row: with a function giving n * 10, a count of 3 adds
// rows at 10, 20 and 30.
void Tables::add_log_rows(int32_t count, int32_t (*sequence)(int32_t)) {
  int32_t table = open(path("LOGGING", "SHARED", {{"LOGDEF"}}));
  const Variant &control = server_->CfgControl;
  com::call(control, "CdbSelectEnd", table);  // rows are inserted outside a selection
  int32_t valerr = 0;
  com::call(control, "ValErrCreate", Variant::ref(valerr));
  for (int32_t n = 1; n <= count; ++n) {
    auto set = [&](const char *name, const std::string &text) {
      int32_t field = 0;
      com::call(control, "CdbFindFld", table, name, Variant::ref(field));
      com::call(control, "FldSetValue", field, text);
    };
    set("TAGNAME", "FLOW");
    int32_t sequence_field = 0;
    com::call(control, "CdbGetSeqfld", table, Variant::ref(sequence_field));
    com::call(control, "SeqSetValue", sequence_field, sequence(n));
    // The identifier is cleared before every insert because the same table handle and its fields
    // serve all the rows.
    server_->ClearRowID(table);
    int32_t status = com::CLng(com::call(control, "CdbRowInsert", table, valerr));
    // Stops at the first row refused and reports its number with the library's validation message.
    ASSERT_EQ(0, status) << "row " << n << " " << com::CStr(com::call(control, "ValErrGetValmsg", valerr));
  }
  com::call(control, "ValErrDestroy", Variant::ref(valerr));
  com::call(control, "CdbSelectEnd", table);
}

}  // namespace cdbserver::testing
