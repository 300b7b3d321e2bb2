/*
 * Tests the plain C++ record path beneath any COM object: reading a text into application, task,
 * domain and levels, and writing it again. The application ends at the directory holding a
 * qvapp.id file, or else is found from a known domain name further on. The main rule is the round
 * trip, where a written text reads back to the same parts and separators inside values are
 * escaped. Where the text cannot carry a path, state and set_state copy its parts instead. A
 * refused text or state leaves the path unchanged.
 */
#include "objects/record_path.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace objects {
namespace {

const PathTextOptions copy_text{};  // (True, False, 0, False)

PathTextOptions options(bool from_application, bool without_last_row, int32_t kind) {
  return PathTextOptions{from_application, without_last_row, kind};
}

// Uses EXPECT because ASSERT needs a function returning void. When reading fails the test goes on
// with whatever the path holds, and the message names the text.
RecordPath parsed(const std::string &text) {
  RecordPath path;
  EXPECT_TRUE(path.set_text(text)) << text;
  return path;
}

// One text to read, the parts expected from it, and its written form, which may differ from the
// input in separators and in the case of item names such as $Row.
struct Reading {
  std::string text;
  std::string application, task, domain;
  std::vector<std::string> level_texts;
  std::string copy;  // the text the path gives back for a copy
};

TEST(RecordPathText, ReadsTheWrittenFormsAndGivesThemBack) {
  // In the tag editor's text, "shared" is matched as a domain without regard to case. The
  // component before it, al_def, is the task, and C:\APPS\PLANT1 is left as the application with
  // its backslashes kept.
  const Reading readings[] = {
      {"C:\\APPS\\PLANT1/ALARMS/SHARED/AL_GROUP!$ROW=17/AL_DEF", "C:\\APPS\\PLANT1", "ALARMS", "SHARED",
       {"AL_GROUP!$ROW=17", "AL_DEF"}, "C:\\APPS\\PLANT1/ALARMS/SHARED/AL_GROUP!$ROW=17/AL_DEF"},
      // The tag editor's separators and row item.
      {"C:\\APPS\\PLANT1\\al_def\\shared\\al_group!$Row=5\\al_info@ATAG=\"T1\"", "C:\\APPS\\PLANT1", "al_def",
       "shared", {"al_group!$ROW=5", "al_info@ATAG=\"T1\""},
       "C:\\APPS\\PLANT1/al_def/shared/al_group!$ROW=5/al_info@ATAG=\"T1\""},
      // A template library record: its items as written, the row last.
      {"/apps/p/AL/USER/T!G=A,$ROW=1", "/apps/p", "AL", "USER", {"T!G=A,$ROW=1"}, "/apps/p/AL/USER/T!G=A,$ROW=1"},
      {"/apps/p/AL/USER/T!$ROW=1,SEQUENCE#=10", "/apps/p", "AL", "USER", {"T!$ROW=1,SEQUENCE#=10"},
       "/apps/p/AL/USER/T!$ROW=1,SEQUENCE#=10"},
      // Filters keep quotes, "!" and "@"; "/" inside one is escaped on the way out.
      {"/apps/p/AL/SHARED/T@F < \"V!\"", "/apps/p", "AL", "SHARED", {"T@F < \"V!\""}, "/apps/p/AL/SHARED/T@F < \"V!\""},
      {"/apps/p/AL/SHARED/T@F = \"a%2Fb@c\"", "/apps/p", "AL", "SHARED", {"T@F = \"a%2Fb@c\""},
       "/apps/p/AL/SHARED/T@F = \"a%2Fb@c\""},
      // A file path.
      {"/apps/p/MATH/SHARED/PROGS!$filename=main.prg", "/apps/p", "MATH", "SHARED", {"PROGS!$FILENAME=main.prg"},
       "/apps/p/MATH/SHARED/PROGS!$FILENAME=main.prg"},
      // No levels, and only a task.
      {"/apps/p/AL/SHARED", "/apps/p", "AL", "SHARED", {}, "/apps/p/AL/SHARED"},
      // Neither a marker file nor a domain: all of it is the application.
      {"/apps/p/AL/OTHER/T", "/apps/p/AL/OTHER/T", "", "", {}, "/apps/p/AL/OTHER/T"},
      // A domain needs two components before it.
      {"/SHARED/T", "/SHARED/T", "", "", {}, "/SHARED/T"},
  };
  for (const Reading &reading : readings) {
    SCOPED_TRACE(reading.text);
    RecordPath path = parsed(reading.text);
    EXPECT_EQ(path.application, reading.application);
    EXPECT_EQ(path.task, reading.task);
    EXPECT_EQ(path.domain, reading.domain);
    // Stops the test on a wrong count, because the loop below pairs the two lists by index.
    ASSERT_EQ(path.levels.size(), reading.level_texts.size());
    for (size_t i = 0; i < reading.level_texts.size(); ++i) {
      // Levels count from 1, and passing 0 would ask for the last one, hence i + 1.
      EXPECT_EQ(path.level_text(static_cast<int32_t>(i + 1)), reading.level_texts[i]);
    }
    EXPECT_EQ(path.text(copy_text), reading.copy);
    // Reading the written form and writing it once more must change nothing, so repeated copies do
    // not drift.
    EXPECT_EQ(parsed(path.text(copy_text)).text(copy_text), reading.copy);
  }
}

TEST(RecordPathText, ValuesWithSeparatorsReadBackUnchanged) {
  RecordPath path = parsed("/apps/p/AL/SHARED");
  const std::string values[] = {"a,b", "x=y", "wow!", "at@home", "a/b", "c:\\d", "100%", "%41", "Deadband %", ""};
  // Built directly rather than parsed, so the raw values enter without any escaping of their own.
  path.levels.push_back(PathLevel{"T", {}, "F = \"1/2\""});
  for (size_t i = 0; i < std::size(values); ++i) path.levels.back().set_item("N" + std::to_string(i), values[i]);
  // Names are escaped as well: this one holds both the item separator and the "=".
  path.levels.back().set_item("odd,=name", "v");
  path.levels.back().set_item(std::string(row_item), "{ROW/1}");

  RecordPath copy = parsed(path.text(copy_text));
  ASSERT_EQ(copy.levels.size(), 1u);
  // Compares names, values and order together, including the empty value N9 and the slash inside
  // the row.
  EXPECT_EQ(copy.levels[0].items, path.levels[0].items);
  EXPECT_EQ(copy.levels[0].filter, "F = \"1/2\"");
  EXPECT_NE(path.text(copy_text).find("N8=Deadband %,"), std::string::npos) << "a lone % keeps its bytes";
  // Left as %41 the value would read back as "A". Writing its percent sign as %25 gives %2541,
  // which reads back as %41.
  EXPECT_NE(path.text(copy_text).find("N7=%2541,"), std::string::npos) << "a % that reads as an escape is escaped";
}

TEST(RecordPathText, TheApplicationIsTheDirectoryThatHoldsItsMarkerFile) {
  TempDir root;
  root.write("plant/qvapp.id", "id\n");
  const std::string app = root / "plant";
  // On a case-sensitive file system the upper-case directory does not exist. The marker must still
  // be found, and the application keeps the spelling of the text.
  std::string upper_app = app;
  for (char &c : upper_app) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  for (const std::string &written : {app, upper_app}) {
    SCOPED_TRACE(written);
    // DOM is not a known domain name, so only the marker file can place the split. The two
    // components after the application become task and domain.
    RecordPath path = parsed(written + "/CALC/DOM/T!$ROW=3");
    EXPECT_EQ(path.application, written);
    EXPECT_EQ(path.task, "CALC");
    EXPECT_EQ(path.domain, "DOM");
    EXPECT_EQ(path.level_text(0), "T!$ROW=3");
  }
  // The marker wins over a SHARED component further on.
  RecordPath path = parsed(app + "/USER/SHARED/T");
  EXPECT_EQ(path.task, "USER");
  EXPECT_EQ(path.domain, "SHARED");
  // Without the marker the same text is all application.
  EXPECT_EQ(parsed(root / "other/CALC/DOM/T").task, "");
  // A marker file written in upper case counts too.
  root.write("upper/QVAPP.ID", "id\n");
  EXPECT_EQ(parsed(root / "upper/CALC/DOM/T").application, root / "upper");
}

TEST(RecordPathText, OptionsChooseWhatTheTextCarries) {
  RecordPath path = parsed("/apps/p/ALARM/SHARED/ALMGRP!$ROW=1,G=2/ALMDEF!X=1,$ROW=2@ATAG=\"T\"");
  // Dropping the last row touches only the last level: ALMGRP keeps $ROW=1, while ALMDEF loses
  // $ROW=2 and keeps X=1 and its filter.
  EXPECT_EQ(path.text(options(true, true, kind_record)), "/apps/p/ALARM/SHARED/ALMGRP!$ROW=1,G=2/ALMDEF!X=1@ATAG=\"T\"");
  EXPECT_EQ(path.text(options(false, false, kind_record)), "ALARM/SHARED/ALMGRP!$ROW=1,G=2/ALMDEF!X=1,$ROW=2@ATAG=\"T\"");
  // A table path carries table names only, without items or filters.
  EXPECT_EQ(path.text(options(false, false, kind_table_path)), "ALARM/SHARED/ALMGRP/ALMDEF");
  EXPECT_EQ(path.text(options(true, false, kind_table_path)), "/apps/p/ALARM/SHARED/ALMGRP/ALMDEF");
  EXPECT_EQ(path.level_text(1), "ALMGRP!$ROW=1,G=2");
  // 0 means the last level, which is level 2 here. A number past the end gives an empty text.
  EXPECT_EQ(path.level_text(0), path.level_text(2));
  EXPECT_EQ(path.level_text(3), "");

  RecordPath file = parsed("/apps/p/MATH/SHARED/PROGS!$FILENAME=a.prg");
  EXPECT_EQ(file.kind(), kind_file);
  EXPECT_EQ(file.file_name(), "a.prg");
  // A file's text carries the application even when the options leave it out.
  EXPECT_EQ(file.text(options(false, false, kind_file)), "/apps/p/MATH/SHARED/PROGS!$FILENAME=a.prg");
  // kind_own takes the kind the path has itself, here kind_file, so the result is the same.
  EXPECT_EQ(file.text(options(false, false, kind_own)), "/apps/p/MATH/SHARED/PROGS!$FILENAME=a.prg");
  // Written as a record, the path loses its $FILENAME item.
  EXPECT_EQ(file.text(options(true, false, kind_record)), "/apps/p/MATH/SHARED/PROGS");
}

TEST(RecordPathText, RejectedTextsKeepThePath) {
  RecordPath path = parsed("/apps/p/AL/SHARED/T!$ROW=1");
  // Besides blank texts, these hold an empty component, an item without "=", a level without a
  // table name and an empty item after the last comma.
  for (const char *text : {"", "   ", "/apps/p/AL/SHARED//X", "/apps/p/AL/SHARED/T!X", "/apps/p/AL/SHARED/!$ROW=1",
                           "/apps/p/AL/SHARED/T!A=1,"}) {
    EXPECT_FALSE(path.set_text(text)) << text;
  }
  EXPECT_EQ(path.text(copy_text), "/apps/p/AL/SHARED/T!$ROW=1");
}

TEST(RecordPathText, TheStateCopiesWhatTheTextWouldNotReadBack) {
  RecordPath path;
  // Written as text, this path would read back as all application. The slash in the task would
  // also look like a separator.
  path.application = "/nowhere/app";  // neither a marker file nor a domain component
  path.task = "AL/1";
  path.domain = "DOM";
  path.levels.push_back(PathLevel{"T", {{std::string(row_item), "5"}, {"K", "a,b"}}, "F = \"x\""});
  RecordPath copy;
  ASSERT_TRUE(copy.set_state(path.state()));
  EXPECT_EQ(copy.state(), path.state());
  EXPECT_EQ(copy.task, "AL/1");
  EXPECT_EQ(copy.levels[0].items, path.levels[0].items);
  // One list is too short and the other has a level text without a table name. Both are refused
  // before copy changes, as the last line checks.
  EXPECT_FALSE(copy.set_state({"a", "b"}));
  EXPECT_FALSE(copy.set_state({"a", "b", "c", "!x"}));
  EXPECT_EQ(copy.task, "AL/1");
}

TEST(RecordPathText, SettingTheRowReplacesItInPlace) {
  RecordPath path = parsed("/apps/p/AL/SHARED/T!$ROW=1,G=A");
  // level(0) is the last level, and the text has one, so the pointer can be used directly.
  path.level(0)->set_item(row_item, "9");
  EXPECT_EQ(path.level_text(0), "T!$ROW=9,G=A");
  // A name the level does not hold yet is appended. Adding the file item also turns the path into
  // a file path.
  path.level(0)->set_item(file_item, "x.txt");
  EXPECT_EQ(path.level_text(0), "T!$ROW=9,G=A,$FILENAME=x.txt");
  EXPECT_EQ(path.kind(), kind_file);
}

}  // namespace
}  // namespace objects
