// The editor object's methods in the test process: what each editing method sets up before the
// sheet runs, the possible lists, and a session that does not open.
#include <gtest/gtest.h>
#include <unistd.h>

#include "com/array.h"
#include "com/late_binding.h"
#include "com/named_mutex.h"
#include "server/CTagEditor.h"
#include "tageditor_sample.h"
#include "test_pages.h"

namespace tageditor {
namespace {

using com::Variant;
using testing::journal;

// Counts matches without overlap by moving past each one: "aa" occurs once in "aaa". part must not
// be empty, or the search would never move on.
size_t occurrences(const std::string &text, const std::string &part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// Another process that holds the instance guard's name until the object ends.
class OtherEditor {
 public:
  // The child takes the mutex first and writes its byte afterwards, and the parent blocks on that
  // byte. A test that goes on after this constructor therefore finds the name already taken.
  OtherEditor() {
    int ready[2];
    if (::pipe(ready) != 0) ADD_FAILURE() << "pipe";
    pid_ = ::fork();
    if (pid_ == 0) {
      com::NamedMutex guard(CEditorInstanceMutex::name);
      if (::write(ready[1], "r", 1) != 1) ::_exit(2);
      ::pause();
      ::_exit(0);
    }
    char answer = 0;
    if (::read(ready[0], &answer, 1) != 1) ADD_FAILURE() << "no guard holder";
    ::close(ready[0]);
    ::close(ready[1]);
  }
  // The child waits in pause and does not end by itself, so it is killed; waitpid then reaps it,
  // so that no zombie is left to the later tests.
  ~OtherEditor() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
};

// Swaps the test pages in for each test and puts the editor's own back afterwards, so the choice
// does not leak into other fixtures.
class EditorCalls : public testing::TagEditorSample {
 protected:
  EditorCalls() { testing::use_test_pages(); }
  ~EditorCalls() override { testing::use_own_pages(); }
};

// The script has one line for each of the three sheets. The journal describes the latest sheet, so
// it must be read before the next call.
TEST_F(EditorCalls, EachEditingMethodSetsTheModeAndPresetsOfItsSheet) {
  CEditorInstanceMutex guard;
  auto editor = com::make<CTagEditor>(guard);
  editor->SetPossibleDomains(Variant(com::Array::of_strings({"SHARED", "USER"})));
  environment_.write_script({"form CTagSheet 2", "form CTagSheet 2", "form CTagSheet 2"});
  Variant result;
  EXPECT_EQ(com::S_OK, editor->EditEx(install(), app(), "NOSUCH", 0, result));
  EXPECT_EQ(1, journal().mode);
  EXPECT_EQ("USER", journal().domain);
  EXPECT_EQ(0, journal().nested);
  EXPECT_EQ(com::VarType::Boolean, result.type());
  // Once a sheet has run the result is a Boolean, here false; it stays empty when no sheet is
  // shown, as the missing application test checks.
  EXPECT_EQ(0, result.raw_boolean());

  EXPECT_EQ(com::S_OK, editor->Create(install(), app(), "NOSUCH", "USER", "ANALOG"));
  EXPECT_EQ(0, journal().mode);
  EXPECT_EQ("USER", journal().domain);

  // The same script answer gives S_FALSE here but S_OK from Create, and the domain is the sheet's
  // initial SHARED.
  EXPECT_EQ(com::S_FALSE, editor->EditHostedRecords(install(), app(), "NOSUCH"));
  EXPECT_EQ(2, journal().mode);
  EXPECT_EQ("SHARED", journal().domain);
}

TEST_F(EditorCalls, OnlyTheDatabaseMethodsAreNestedWhileAnotherEditorRuns) {
  OtherEditor other;
  // Must come after OtherEditor: built first, this guard would find no earlier holder and
  // already_existed would be false.
  CEditorInstanceMutex guard;
  ASSERT_TRUE(guard.already_existed());
  environment_.write_script({"form CTagSheet 2", "form CTagSheet 2", "form CTagSheet 2", "form CTagSheet 2"});
  auto hosted = com::make<CTagEditor>(guard);
  hosted->EditHostedRecords(install(), app(), "MOTOR");
  EXPECT_EQ(0, journal().nested);
  EXPECT_EQ("General Page|IDS_STATIC_XREF|Alarm Groups|Alarms|Logging|I/O", journal().tabs);
  hosted->EditHostedTag(install(), app(), "MOTOR");
  EXPECT_EQ(0, journal().nested);

  // With the same guard and the same tag, the database methods do count as nested, and Create's
  // sheet is down to the General page, where the hosted one had six.
  auto created = com::make<CTagEditor>(guard);
  created->Create(install(), app(), "MOTOR", "", "");
  EXPECT_EQ(1, journal().nested);
  EXPECT_EQ("General Page", journal().tabs);
  auto edited = com::make<CTagEditor>(guard);
  Variant result = Variant::missing();
  edited->Edit(install(), app(), "MOTOR", result);
  EXPECT_EQ(1, journal().nested);
  EXPECT_TRUE(result.is_missing());
}

TEST_F(EditorCalls, TheListsTakeStringArraysByValueOrByReferenceAndRefuseAnythingElse) {
  auto editor = com::make<CTagEditor>();
  Variant types(com::Array::of_strings({"ANALOG", "DIGITAL"}));
  // Late binding lets the array arrive by reference, as a script client may pass it; the direct
  // calls below pass it by value.
  com::call(Variant(editor->dispatch()), "SetPossibleTypes", Variant::ref(types));
  EXPECT_EQ((std::vector<std::string>{"ANALOG", "DIGITAL"}), editor->possible_types());

  // The last of the four does hold a string, but its element type is Variant: the declared element
  // type decides, not the contents.
  for (const Variant &wrong : {Variant(com::Array::of(com::VarType::Long, {1, 2})), Variant("ANALOG"), Variant(),
                               Variant(com::Array::of(com::VarType::Variant, {"ANALOG"}))}) {
    try {
      editor->SetPossibleTypes(wrong);
      ADD_FAILURE() << "taken";
    } catch (const com::Error &error) {
      EXPECT_EQ(com::E_UNEXPECTED, error.number());
    }
  }
  // A refused value leaves the earlier list as it was.
  EXPECT_EQ((std::vector<std::string>{"ANALOG", "DIGITAL"}), editor->possible_types());

  // Bounds are lower and upper: 0 to -1 is an array of no elements, which is valid and empties the
  // list, and 1 to 2 has two elements, showing that the lower bound need not be 0.
  editor->SetPossibleTypes(Variant(com::Array(com::VarType::String, {{0, -1}})));
  EXPECT_TRUE(editor->possible_types().empty());
  editor->SetPossibleDomains(Variant(com::Array(com::VarType::String, {{1, 2}})));
  EXPECT_EQ((std::vector<std::string>{"", ""}), editor->possible_domains());
}

// The methods report the failure to the caller in three ways, S_FALSE, S_OK and a thrown E_FAIL,
// yet each shows the same message box once, which makes the three counted below.
TEST_F(EditorCalls, AMissingApplicationIsReportedOnceByEachMethodAndShowsNoSheet) {
  auto editor = com::make<CTagEditor>();
  std::string missing = app() + "/nowhere";
  Variant result;
  EXPECT_EQ(com::S_FALSE, editor->EditEx(install(), missing, "MOTOR", 0, result));
  EXPECT_TRUE(result.is_empty());
  EXPECT_EQ(com::S_OK, editor->Create(install(), missing, "MOTOR", "", ""));
  try {
    editor->EditHostedTag(install(), missing, "MOTOR");
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(com::E_FAIL, error.number());
  }
  std::string log = environment_.log();
  EXPECT_EQ(3u, occurrences(log, "msgbox \"Fail to Load Configstore! \\n return erro code -11\" style=4112 "
                                 "title=\"Tag Editor\""))
      << log;
  // No script is written for this test, since no sheet may come up to use it.
  EXPECT_EQ(0u, occurrences(log, "CTagSheet"));
}

// The second call on the same editor must answer -28 again: what the first failed opening leaves
// behind may not turn the error into another one, such as -4.
TEST_F(EditorCalls, AReleaseMismatchIsReportedAsSuchEveryTime) {
  set_application_release("6.2.0");
  auto editor = com::make<CTagEditor>();
  Variant result;
  EXPECT_EQ(com::S_FALSE, editor->EditEx(install(), app(), "MOTOR", 0, result));
  EXPECT_EQ(com::S_FALSE, editor->EditEx(install(), app(), "MOTOR", 0, result));
  std::string log = environment_.log();
  EXPECT_EQ(2u, occurrences(log, "return erro code -28")) << log;
  EXPECT_EQ(0u, occurrences(log, "return erro code -4"));
}

}  // namespace
}  // namespace tageditor
