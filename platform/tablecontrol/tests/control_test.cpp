// The control's handles, constants and message boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/events.h"
#include "control_fixture.h"
#include "interfaces/table_control.h"
#include "qvcfg.h"

namespace {

using com::Variant;

// The control writes session_ by reference, both at open and at close, so 0 there means that no
// session is open and the destructor has nothing to close.
class Control : public ControlTest {
 protected:
  Control() : control_(in_process()) {}
  ~Control() override {
    if (session_ != 0) call("SessClose", Variant::ref(session_));
  }

  // Methods are found by name at run time, so the compiler checks neither the name nor the
  // argument types; an out argument has to be passed as a Variant::ref.
  template <class... A>
  Variant call(const std::string &name, A &&...args) {
    return com::call(control_, name, std::forward<A>(args)...);
  }
  int32_t status(const std::string &name, int32_t handle) { return com::CLng(call(name, handle)); }
  void open() { ASSERT_EQ(0, com::CLng(call("SessOpen", install(), app(), Variant::ref(session_)))); }
  // The first header table of the AC of that file, its tables open.
  int32_t table_of(const std::string &file) {
    // The loop needs no bound: the first index past the last AC makes SessNthAc answer a status
    // other than 0, and the search then ends with 0, which is no handle.
    for (int32_t i = 0;; ++i) {
      int32_t ac = 0;
      if (com::CLng(call("SessNthAc", session_, i, Variant::ref(ac))) != 0) return 0;
      if (com::CStr(call("AcGetFilename", ac)) != file) continue;
      call("AcOpenCdbs", ac, int32_t{0});
      int32_t table = 0;
      call("AcNthHdrcdb", ac, int32_t{0}, Variant::ref(table));
      return table;
    }
  }

  Variant control_;
  int32_t session_ = 0;
};

TEST_F(Control, DefineValuesAreThoseOfTheLibrary) {
  const std::pair<const char *, int32_t> names[] = {
      {"QVCFGTAG_ATTR_NAME", QVCFGTAG_ATTR_NAME},         {"QVCFGTAG_ATTR_TYPE", QVCFGTAG_ATTR_TYPE},
      {"QVCFGTAG_ATTR_DIMEN", QVCFGTAG_ATTR_DIMEN},       {"QVCFGTAG_ATTR_DESCR", QVCFGTAG_ATTR_DESCR},
      {"QVCFGTAG_ATTR_DOMAIN", QVCFGTAG_ATTR_DOMAIN},     {"QVCFGTAG_ATTR_PERWHEN", QVCFGTAG_ATTR_PERWHEN},
      {"QVCFGTAG_ATTR_CHGBITS", QVCFGTAG_ATTR_CHGBITS},   {"QVCFGTAG_ATTR_DFLTVAL", QVCFGTAG_ATTR_DFLTVAL},
      {"QVCFGTAG_ATTR_MSGLEN", QVCFGTAG_ATTR_MSGLEN},     {"QVCFGFLD_TYPE_CHARACTER", QVCFGFLD_TYPE_CHARACTER},
      {"QVCFGFLD_TYPE_NUMBER", QVCFGFLD_TYPE_NUMBER},     {"QVCFGFLD_TYPE_KEY", QVCFGFLD_TYPE_KEY},
      {"QVCFGFLD_TYPE_TAG", QVCFGFLD_TYPE_TAG},           {"QVCFGFLD_TYPE_TAGCHAR", QVCFGFLD_TYPE_TAGCHAR},
      {"QVCFGFLD_TYPE_TAGNUM", QVCFGFLD_TYPE_TAGNUM},     {"QVCFGFLD_TYPE_TAGKEY", QVCFGFLD_TYPE_TAGKEY},
      {"QVCFGFLD_FLAG_BLANK", QVCFGFLD_FLAG_BLANK},       {"QVCFGFLD_FLAG_HEX", QVCFGFLD_FLAG_HEX},
      {"QVCFGFLD_FLAG_OCTAL", QVCFGFLD_FLAG_OCTAL},       {"QVCFGFLD_FLAG_RANGE", QVCFGFLD_FLAG_RANGE},
      {"QVCFGFLD_FLAG_READONLY", QVCFGFLD_FLAG_READONLY}, {"QVCFGFLD_FLAG_UPPERCASE", QVCFGFLD_FLAG_UPPERCASE},
      {"QVCFGFLD_FLAG_TAGINFO", QVCFGFLD_FLAG_TAGINFO},   {"QVCFGXREF_ATTR_NAME", QVCFGXREF_ATTR_NAME},
      {"QVCFGXREF_ATTR_DIMEN", QVCFGXREF_ATTR_DIMEN},     {"QVCFGXREF_ATTR_DOMAIN", QVCFGXREF_ATTR_DOMAIN},
      {"QVCFGXREF_ATTR_TASK", QVCFGXREF_ATTR_TASK},       {"QVCFGXREF_ATTR_CTNAME", QVCFGXREF_ATTR_CTNAME},
      {"QVCFGXREF_ATTR_TBLNAM", QVCFGXREF_ATTR_TBLNAM},   {"QVCFGXREF_ATTR_RECID", QVCFGXREF_ATTR_RECID},
      {"QVCFGXREF_ATTR_COLUMN", QVCFGXREF_ATTR_COLUMN},   {"QVCFGXREF_ATTR_SUBRID", QVCFGXREF_ATTR_SUBRID},
      {"QVCFG_E_GOOD", QVCFG_E_GOOD},
  };
  ASSERT_EQ(33u, std::size(names));
  for (const auto &[name, value] : names) {
    // Starts at -1 and not at 0, so that an argument left unwritten is not taken for a constant
    // whose value is 0.
    int32_t got = -1;
    EXPECT_TRUE(com::CBool(call("GetDefineValue", name, Variant::ref(got)))) << name;
    EXPECT_EQ(value, got) << name;
  }
  // Starts at 5 to show that an unknown name overwrites the caller's old value with 0.
  int32_t got = 5;
  EXPECT_FALSE(com::CBool(call("GetDefineValue", "QVCFGTAG_ATTR_NOSUCH", Variant::ref(got))));
  EXPECT_EQ(0, got);
}

TEST_F(Control, HandlesOfAClosedSessionOrOfAnotherKindAnswerInvalidArgument) {
  open();
  int32_t table = table_of("alarm.ac");
  ASSERT_GT(table, 0);
  EXPECT_NE("", com::CStr(call("CdbGetName", table)));
  int32_t field = 0;
  ASSERT_EQ(0, com::CLng(call("CdbNthFld", table, int32_t{0}, Variant::ref(field))));
  // One pointer gives one value; a field is no table and a table no field.
  int32_t again = 0;
  call("CdbNthFld", table, int32_t{0}, Variant::ref(again));
  EXPECT_EQ(field, again);
  // A method that answers a status reports a handle of the wrong kind as QVCFG_E_INVARG; one that
  // answers a text has no status to give and answers "" instead.
  EXPECT_EQ(QVCFG_E_INVARG, status("CdbSelectBegin", field));
  EXPECT_EQ("", com::CStr(call("CdbGetName", field)));
  EXPECT_EQ("", com::CStr(call("FldGetName", table)));
  // Numbers never given are never pointers.
  for (int32_t unknown : {-1, 999999, table + 100000}) {
    EXPECT_EQ(QVCFG_E_INVARG, status("CdbSelectBegin", unknown)) << unknown;
    EXPECT_EQ(QVCFG_E_INVARG, status("SessNumAc", unknown)) << unknown;
  }
  // Some table handles must be live before the close, or the zero counts after it would prove
  // nothing.
  EXPECT_GT(com::CLng(call("HandleCount", "table")), 0);

  // SessClose writes 0 into session_, so the old number is kept here to be tried again afterwards.
  int32_t closed = session_;
  ASSERT_EQ(0, com::CLng(call("SessClose", Variant::ref(session_))));
  EXPECT_EQ(0, session_);
  EXPECT_EQ(QVCFG_E_INVARG, status("SessNumAc", closed));
  EXPECT_EQ(QVCFG_E_INVARG, status("CdbSelectBegin", table));
  EXPECT_EQ("", com::CStr(call("CdbGetName", table)));
  EXPECT_EQ(QVCFG_E_INVARG, status("FldGetSize", field));
  // The close drops the handles of everything reached through the session; the AC, table and field
  // were never released one by one.
  for (const char *kind : {"session", "ac", "table", "field"}) EXPECT_EQ(0, com::CLng(call("HandleCount", kind)));

  // A new session's handles are new values.
  open();
  // Greater, not merely different: the numbers keep rising from one session to the next, so a
  // number kept from the closed session does not come to name this table. A failed lookup, 0,
  // fails here too.
  int32_t reopened = table_of("alarm.ac");
  EXPECT_GT(reopened, table);
}

TEST_F(Control, DestroyingARecordWritesZeroAndASecondDestroyIsRefused) {
  // A second destroy passes 0, which the library refuses for a validation error only; the old
  // value itself is refused for every kind.
  struct Case {
    const char *create, *destroy, *kind;
    int32_t second;
  };
  for (const Case &c : {Case{"ValErrCreate", "ValErrDestroy", "valerr", QVCFG_E_INVARG},
                        Case{"TagCreate", "TagDestroy", "tag", 0}, Case{"XrefCreate", "XrefDestroy", "xref", 0}}) {
    int32_t record = 0;
    ASSERT_EQ(0, com::CLng(call(c.create, Variant::ref(record)))) << c.create;
    ASSERT_GT(record, 0);
    EXPECT_EQ(1, com::CLng(call("HandleCount", c.kind)));
    // The destroy writes 0 into the variable it is given, so only a copy can still offer the old
    // number.
    int32_t copy = record;
    EXPECT_EQ(0, com::CLng(call(c.destroy, Variant::ref(record)))) << c.destroy;
    EXPECT_EQ(0, record);
    EXPECT_EQ(c.second, com::CLng(call(c.destroy, Variant::ref(record)))) << c.destroy;
    EXPECT_EQ(QVCFG_E_INVARG, com::CLng(call(c.destroy, Variant::ref(copy)))) << c.destroy;
    EXPECT_EQ(0, com::CLng(call("HandleCount", c.kind)));
  }
  EXPECT_EQ("", com::CStr(call("ValErrGetValmsg", int32_t{12345})));
  // A kind that does not exist gives an error and not 0, which would read as "none are live".
  EXPECT_EQ(QVCFG_E_INVARG, com::CLng(call("HandleCount", "nosuchkind")));
}

TEST_F(Control, TagAttributesComeBackWhole) {
  int32_t tag = 0;
  call("TagCreate", Variant::ref(tag));
  // If the text were cut on its way through a buffer, fewer than these 80 characters would come
  // back and the comparison would fail.
  const std::string description(80, 'd');
  EXPECT_EQ(0, com::CLng(call("TagSetAttrval", tag, int32_t{QVCFGTAG_ATTR_DESCR}, description)));
  EXPECT_EQ(description, com::CStr(call("TagGetAttrval", tag, int32_t{QVCFGTAG_ATTR_DESCR})));
  EXPECT_EQ(QVCFG_E_NOTFOUND, com::CLng(call("TagSetAttrval", tag, int32_t{0x999}, "x")));
  call("TagDestroy", Variant::ref(tag));
}

// Answers each MessageBox with a fixed answer, or leaves it.
class MessageSink final : public com::Object<MessageSink, qv::IQvCfgEvents> {
 public:
  explicit MessageSink(std::optional<int32_t> answer) : answer_(answer) {}
  void MessageBox(const std::string &caption, const std::string &text, int32_t style, int32_t &answer) override {
    // The answer is logged before it is replaced, so the last part of each line is the answer the
    // box was raised with, not the sink's.
    seen += caption + "|" + text + "|" + std::to_string(style) + "|" + std::to_string(answer) + "\n";
    if (answer_) answer = *answer_;
  }
  std::string seen;

 private:
  std::optional<int32_t> answer_;
};

// A tag edit whose tag-edit program warns asks OK or Cancel: OK goes on with the rename.
class MessageBoxes : public Control {
 protected:
  // This runs before the test body, so the tag-edit program and its steering file are in the
  // private installation before open() is called.
  MessageBoxes() {
    std::filesystem::create_directories(dir_ / "install/bin");
    std::filesystem::copy_file(QV_TGEDIT_STANDIN, dir_ / "install/bin/lgtgedit");
    dir_.write("install/bin/lgtgedit.steer", "check message just a warning\n");
  }
  // Reads the record called from into tag, changes only its name attribute and writes it back; the
  // result is the status of ObjSelectUpdate. The selection is ended and both records are destroyed
  // after a refused update too, so the next call starts afresh.
  int32_t rename(const std::string &from, const std::string &to) {
    int32_t objects = 0, tag = 0, valerr = 0;
    call("ObjGetCdb", session_, Variant::ref(objects));
    call("TagCreate", Variant::ref(tag));
    call("ValErrCreate", Variant::ref(valerr));
    call("ObjSelectBegin", objects);
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value. As the test
    // renames FLOW three times, this also shows that each canceled rename left the old name in
    // place.
    EXPECT_EQ(0, com::CLng(call("ObjSelectName", objects, from, tag)));
    call("TagSetAttrval", tag, int32_t{QVCFGTAG_ATTR_NAME}, to);
    int32_t rc = com::CLng(call("ObjSelectUpdate", objects, tag, valerr));
    call("ObjSelectEnd", objects);
    call("TagDestroy", Variant::ref(tag));
    call("ValErrDestroy", Variant::ref(valerr));
    return rc;
  }
  int32_t advise(const com::Ptr<MessageSink> &sink) {
    return com::advise(control_, qv::IQvCfgEvents::iid, Variant(sink->dispatch()));
  }
};

TEST_F(MessageBoxes, TheSinksAnswerGoesBackToTheLibrary) {
  open();
  // No sink: the question counts as canceled.
  EXPECT_EQ(QVCFG_E_TAGEDIT, rename("FLOW", "OUTFLOW"));

  com::Ptr<MessageSink> leaves = com::make<MessageSink>(std::nullopt);
  int32_t cookie = advise(leaves);
  EXPECT_EQ(QVCFG_E_TAGEDIT, rename("FLOW", "OUTFLOW"));
  // The program's message, then the question whether to go on: both OK and Cancel boxes, each
  // raised with the answer Cancel.
  std::istringstream lines(leaves->seen);
  std::vector<std::string> seen;
  for (std::string line; std::getline(lines, line);) seen.push_back(line);
  ASSERT_EQ(2u, seen.size()) << leaves->seen;
  // The parts are caption, text, style and answer, so the ending "|1|1" is style 1 raised with
  // answer 1; the caption is not checked.
  EXPECT_NE(std::string::npos, seen[0].find("|just a warning|1|1")) << seen[0];
  EXPECT_EQ("|1|1", seen[1].substr(seen[1].size() - 4)) << seen[1];
  // The first sink is taken off so that only the next one answers the third rename.
  com::unadvise(control_, qv::IQvCfgEvents::iid, cookie);

  // Answer 0 is OK and replaces the 1 that the box was raised with.
  com::Ptr<MessageSink> ok = com::make<MessageSink>(0);
  advise(ok);
  EXPECT_EQ(0, rename("FLOW", "OUTFLOW"));
  int32_t objects = 0, tag = 0;
  call("ObjGetCdb", session_, Variant::ref(objects));
  call("TagCreate", Variant::ref(tag));
  call("ObjSelectBegin", objects);
  // Finding the record under its new name shows that the rename reached the table, beyond the good
  // status.
  EXPECT_EQ(0, com::CLng(call("ObjSelectName", objects, "OUTFLOW", tag)));
  call("ObjSelectEnd", objects);
  call("TagDestroy", Variant::ref(tag));
}

}  // namespace
