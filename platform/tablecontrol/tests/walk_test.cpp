// A walk over the sample's tasks, tables and rows answers through the control, in this process
// and from another, as it does through the library's own functions.
#include <gtest/gtest.h>

#include <memory>

#include "com/basic.h"
#include "control_fixture.h"
#include "qvcfg.h"

namespace {

using com::Variant;

// The calls of the walk; handles as numbers.
class Calls {
 public:
  virtual ~Calls() = default;
  // Handles are 64 bits wide so that one type holds both a pointer, as Direct keeps it, and the
  // control's 32-bit number, as ByName does. A handle must go back only to the object that gave
  // it.
  virtual int32_t sess_open(const std::string &install, const std::string &app, int64_t &session) = 0;
  virtual int32_t sess_close(int64_t &session) = 0;
  virtual int32_t num_ac(int64_t session) = 0;
  virtual int32_t nth_ac(int64_t session, int32_t n, int64_t &ac) = 0;
  virtual std::string ac_text(const char *what, int64_t ac) = 0;  // Task, Title, Filename
  virtual int32_t open_cdbs(int64_t ac) = 0;
  virtual int32_t close_cdbs(int64_t ac) = 0;
  virtual int32_t num_hdrcdb(int64_t ac) = 0;
  virtual int32_t nth_hdrcdb(int64_t ac, int32_t n, int64_t &table) = 0;
  virtual std::string cdb_name(int64_t table) = 0;
  virtual int32_t num_fld(int64_t table) = 0;
  virtual int32_t nth_fld(int64_t table, int32_t n, int64_t &field) = 0;
  virtual std::string fld_name(int64_t field) = 0;
  virtual int32_t fld_size(int64_t field) = 0;
  virtual int32_t fld_value(int64_t field, std::string &value) = 0;
  virtual int32_t select(const char *what, int64_t table) = 0;  // Begin, First, Next, End
  virtual int32_t count(int64_t table, int32_t &rows) = 0;
};

// The library may answer a null pointer for a text, and a std::string must not be built from one;
// null becomes "", which the log can hold.
std::string text(const char *library_text) { return library_text != nullptr ? library_text : ""; }

// Undoes handle_of; 0 becomes a null pointer. The type is not checked, so the caller must name the
// one the handle was made from.
template <class T>
T *as(int64_t handle) {
  return reinterpret_cast<T *>(static_cast<intptr_t>(handle));
}
template <class T>
int64_t handle_of(T *pointer) {
  return static_cast<int64_t>(reinterpret_cast<intptr_t>(pointer));
}

// Gives the answers that the control is measured against: each method makes one library call, with
// handles turned into pointers on the way in and back on the way out.
class Direct final : public Calls {
 public:
  int32_t sess_open(const std::string &install, const std::string &app, int64_t &session) override {
    QVCFG_SESS *opened = nullptr;
    int32_t rc = qvCfgSess_open(install.c_str(), app.c_str(), &opened);
    session = handle_of(opened);
    return rc;
  }
  int32_t sess_close(int64_t &session) override {
    // The library takes the address of the pointer, so a local one is passed, and what the close
    // leaves in it goes back to the caller; the walk can then log whether it was cleared.
    QVCFG_SESS *open = as<QVCFG_SESS>(session);
    int32_t rc = qvCfgSess_close(&open);
    session = handle_of(open);
    return rc;
  }
  int32_t num_ac(int64_t session) override { return qvCfgSess_num_ac(as<QVCFG_SESS>(session)); }
  int32_t nth_ac(int64_t session, int32_t n, int64_t &ac) override {
    // Starts as null, so that an index past the last, for which nothing is found, gives handle 0
    // if the library writes nothing.
    QVCFG_AC *found = nullptr;
    int32_t rc = qvCfgSess_nth_ac(as<QVCFG_SESS>(session), n, &found);
    ac = handle_of(found);
    return rc;
  }
  std::string ac_text(const char *what, int64_t ac) override {
    // A word other than Task and Title is taken as Filename.
    std::string_view name(what);
    return text(name == "Task"    ? qvCfgAC_get_task(as<QVCFG_AC>(ac))
                : name == "Title" ? qvCfgAC_get_title(as<QVCFG_AC>(ac))
                                  : qvCfgAC_get_filename(as<QVCFG_AC>(ac)));
  }
  int32_t open_cdbs(int64_t ac) override { return qvCfgAC_open_cdbs(as<QVCFG_AC>(ac), 0); }
  int32_t close_cdbs(int64_t ac) override { return qvCfgAC_close_cdbs(as<QVCFG_AC>(ac)); }
  int32_t num_hdrcdb(int64_t ac) override { return qvCfgAC_num_hdrcdb(as<QVCFG_AC>(ac)); }
  int32_t nth_hdrcdb(int64_t ac, int32_t n, int64_t &table) override {
    QVCFG_CDB *found = nullptr;
    int32_t rc = qvCfgAC_nth_hdrcdb(as<QVCFG_AC>(ac), n, &found);
    table = handle_of(found);
    return rc;
  }
  std::string cdb_name(int64_t table) override { return text(qvCfgCDB_get_name(as<QVCFG_CDB>(table))); }
  int32_t num_fld(int64_t table) override { return qvCfgCDB_num_fld(as<QVCFG_CDB>(table)); }
  int32_t nth_fld(int64_t table, int32_t n, int64_t &field) override {
    QVCFG_FLD *found = nullptr;
    int32_t rc = qvCfgCDB_nth_fld(as<QVCFG_CDB>(table), n, &found);
    field = handle_of(found);
    return rc;
  }
  std::string fld_name(int64_t field) override { return text(qvCfgFld_get_name(as<QVCFG_FLD>(field))); }
  int32_t fld_size(int64_t field) override { return qvCfgFld_get_size(as<QVCFG_FLD>(field)); }
  int32_t fld_value(int64_t field, std::string &value) override {
    // Zero-filled, so that a field for which nothing is written reads as "". The sample's values
    // have to fit in 1024 bytes with their terminator for the two walks to agree.
    char buffer[1024] = {};
    int32_t rc = qvCfgFld_get_value(as<QVCFG_FLD>(field), buffer, sizeof buffer);
    value = buffer;
    return rc;
  }
  int32_t select(const char *what, int64_t table) override {
    std::string_view name(what);
    QVCFG_CDB *cdb = as<QVCFG_CDB>(table);
    return name == "Begin"   ? qvCfgCDB_select_begin(cdb)
           : name == "First" ? qvCfgCDB_select_first(cdb)
           : name == "Next"  ? qvCfgCDB_select_next(cdb)
                             : qvCfgCDB_select_end(cdb);
  }
  int32_t count(int64_t table, int32_t &rows) override { return qvCfgCDB_count(as<QVCFG_CDB>(table), &rows); }
};

// Makes the same calls through the control's method names. It cannot tell whether the control
// lives in this process or in another, so one class serves both runs.
class ByName final : public Calls {
 public:
  explicit ByName(Variant control) : control_(std::move(control)) {}

  int32_t sess_open(const std::string &install, const std::string &app, int64_t &session) override {
    // An empty Variant goes by reference here, where the tests of the handles pass an int32_t; the
    // control has to fill this kind as well, and CLng then reads the number from it.
    Variant out;
    int32_t rc = call("SessOpen", install, app, Variant::ref(out));
    session = com::CLng(out);
    return rc;
  }
  int32_t sess_close(int64_t &session) override {
    // The control works on a 32-bit variable, so the handle is copied into one and the value left
    // there, 0 after a good close, is copied back.
    int32_t value = static_cast<int32_t>(session);
    int32_t rc = call("SessClose", Variant::ref(value));
    session = value;
    return rc;
  }
  int32_t num_ac(int64_t session) override { return call("SessNumAc", handle(session)); }
  int32_t nth_ac(int64_t session, int32_t n, int64_t &ac) override { return out("SessNthAc", session, n, ac); }
  std::string ac_text(const char *what, int64_t ac) override {
    // The word completes the method name: "Task" gives "AcGetTask".
    return com::CStr(com::call(control_, std::string("AcGet") + what, handle(ac)));
  }
  int32_t open_cdbs(int64_t ac) override { return call("AcOpenCdbs", handle(ac), int32_t{0}); }
  int32_t close_cdbs(int64_t ac) override { return call("AcCloseCdbs", handle(ac)); }
  int32_t num_hdrcdb(int64_t ac) override { return call("AcNumHdrcdb", handle(ac)); }
  int32_t nth_hdrcdb(int64_t ac, int32_t n, int64_t &table) override { return out("AcNthHdrcdb", ac, n, table); }
  std::string cdb_name(int64_t table) override { return com::CStr(com::call(control_, "CdbGetName", handle(table))); }
  int32_t num_fld(int64_t table) override { return call("CdbNumFld", handle(table)); }
  int32_t nth_fld(int64_t table, int32_t n, int64_t &field) override { return out("CdbNthFld", table, n, field); }
  std::string fld_name(int64_t field) override { return com::CStr(com::call(control_, "FldGetName", handle(field))); }
  int32_t fld_size(int64_t field) override { return call("FldGetSize", handle(field)); }
  int32_t fld_value(int64_t field, std::string &value) override {
    return call("FldGetValue", handle(field), Variant::ref(value));
  }
  int32_t select(const char *what, int64_t table) override {
    return call(std::string("CdbSelect") + what, handle(table));
  }
  int32_t count(int64_t table, int32_t &rows) override { return call("CdbCount", handle(table), Variant::ref(rows)); }

 private:
  static int32_t handle(int64_t value) { return static_cast<int32_t>(value); }
  template <class... A>
  int32_t call(const std::string &name, A &&...args) {
    return com::CLng(com::call(control_, name, std::forward<A>(args)...));
  }
  // Serves the three calls that share one shape: owner, index, handle by reference. value starts
  // at 0, so a call that fails without writing gives handle 0, as the null pointers in Direct do.
  int32_t out(const std::string &name, int64_t owner, int32_t n, int64_t &made) {
    int32_t value = 0;
    int32_t rc = call(name, handle(owner), n, Variant::ref(value));
    made = value;
    return rc;
  }

  Variant control_;
};

// Everything the walk answers, a line per answer; handles as 0 or "h".
std::string walk(Calls &calls, const std::string &install, const std::string &app) {
  std::string log;
  auto line = [&](const std::string &text) { log += text + "\n"; };
  // The same object is a pointer on one side and a small number on the other, so the values can
  // never be compared; only whether there is a handle at all goes into the log.
  auto h = [](int64_t handle) { return handle == 0 ? "0" : "h"; };
  int64_t session = 0;
  line("open " + std::to_string(calls.sess_open(install, app, session)) + " " + h(session));
  int32_t acs = calls.num_ac(session);
  line("acs " + std::to_string(acs));
  // Goes one step past the end on purpose: with 3 ACs, i runs from 0 to 3, and the last step logs
  // the status for a bad index and the three texts asked with the handle it gave.
  for (int32_t i = 0; i <= acs; ++i) {
    int64_t ac = 0;
    int32_t rc = calls.nth_ac(session, i, ac);
    line("ac " + std::to_string(rc) + " " + h(ac) + " " + calls.ac_text("Task", ac) + "|" +
         calls.ac_text("Title", ac) + "|" + calls.ac_text("Filename", ac));
    if (rc != 0) continue;
    line("open_cdbs " + std::to_string(calls.open_cdbs(ac)));
    int32_t tables = calls.num_hdrcdb(ac);
    for (int32_t t = 0; t < tables; ++t) {
      int64_t table = 0;
      line("table " + std::to_string(calls.nth_hdrcdb(ac, t, table)) + " " + calls.cdb_name(table));
      int32_t fields = calls.num_fld(table);
      std::vector<int64_t> handles;
      for (int32_t f = 0; f < fields; ++f) {
        int64_t field = 0;
        // The handles are fetched once, before any row is selected, and used for every row: a
        // field handle stays the same while its value follows the selected row.
        calls.nth_fld(table, f, field);
        handles.push_back(field);
        line("  field " + calls.fld_name(field) + " " + std::to_string(calls.fld_size(field)));
      }
      line("  begin " + std::to_string(calls.select("Begin", table)));
      // First and Next answer 0 while there is a row, and any other status ends the loop, so an
      // empty table logs no row line.
      for (int32_t row = calls.select("First", table); row == 0; row = calls.select("Next", table)) {
        std::string values;
        for (int64_t field : handles) {
          std::string value;
          calls.fld_value(field, value);
          // The bar follows empty values too, so "A", "" and "7" give "A||7|" and a value that
          // moved to another column shows.
          values += value + "|";
        }
        line("  row " + values);
      }
      int32_t rows = -1;
      line("  count " + std::to_string(calls.count(table, rows)) + " " + std::to_string(rows));
      line("  end " + std::to_string(calls.select("End", table)));
    }
    line("close_cdbs " + std::to_string(calls.close_cdbs(ac)));
  }
  line("close " + std::to_string(calls.sess_close(session)) + " " + h(session));
  // Passes whatever the first close left in session, so both sides must also answer alike when the
  // session is already closed.
  line("after close " + std::to_string(calls.sess_close(session)));
  return log;
}

class Walk : public ControlTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Walk, AnswersAsTheLibrarysOwnFunctions) {
  // The direct walk is complete, its session closed, before the control opens the same
  // installation and application, so the two sessions do not overlap.
  Direct direct;
  std::string expected = walk(direct, install(), app());
  // Two walks that both failed early could have equal logs; at least one row must have been read
  // for the comparison to mean anything.
  ASSERT_NE(expected.find("  row "), std::string::npos) << expected;
  // The parameter picks the process: false for this one, true for the host's.
  ByName control(GetParam() ? in_host() : in_process());
  EXPECT_EQ(expected, walk(control, install(), app()));
}

INSTANTIATE_TEST_SUITE_P(InProcessAndFromAnother, Walk, ::testing::Values(false, true),
                         [](const auto &test) { return test.param ? "FromAnotherProcess" : "InProcess"; });

}  // namespace
