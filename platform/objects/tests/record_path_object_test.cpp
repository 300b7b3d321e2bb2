/*
 * Drives the record path object through its COM interface, mostly early bound and in one test by
 * name. The tests hand a path in as one text with SetPathText, read or edit its levels, and
 * compare what PathText and the level methods give back. Levels are counted from 1, and 0 stands
 * for the last one. Failed calls must raise error 5 and leave the stored path as it was, which the
 * tests check by asking for the text again.
 */
#include <gtest/gtest.h>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "interfaces/record_path.h"
#include "temp_dir.h"

namespace {

class RecordPathObject : public com::testing::ComTest {
 protected:
  // gtest builds a new fixture for each test, so a path set in one test does not reach the next.
  com::Ptr<qv::IRecordPath> path_ = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");

  // PathText answers through its last argument; returning that here lets a call stand inside an
  // EXPECT_EQ.
  std::string text(bool a, bool b, int32_t kind, bool d) {
    std::string out;
    path_->PathText(a, b, kind, d, out);
    return out;
  }
};

TEST_F(RecordPathObject, LevelsGiveTheirPartsAndSelections) {
  path_->SetPathText("/apps/p/ALARM/SHARED/ALMGRP!$ROW=1,GRP=A/ALMDEF!$Row=9");
  int16_t count = 0;
  path_->LevelCount(count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(path_->get_Application(), "/apps/p");
  EXPECT_EQ(path_->get_Task(), "ALARM");

  // Level 1 is ALMGRP. Its $ROW item comes back apart as the row "1", so the selection holds only
  // GRP=A.
  std::string table, selection, row;
  path_->LevelInfo(1, table, selection, row);
  EXPECT_EQ(table + "|" + selection + "|" + row, "ALMGRP|GRP=A|1");
  path_->LevelRowID(0, "", row);
  EXPECT_EQ(row, "9");

  // The arrays leave slot 0 empty and start at 1. $ROW is not among them, so ALMGRP with its two
  // items has an upper bound of 1.
  com::Variant level(int16_t{1}), names, values, filter;
  path_->Level(level, table, names, values, filter);
  EXPECT_EQ(table, "ALMGRP");
  ASSERT_EQ(names.array().ubound(), 1);
  EXPECT_TRUE(names.array().get({0}).is_empty());
  EXPECT_EQ(com::CStr(names.array().get({1})), "GRP");
  EXPECT_EQ(com::CStr(values.array().get({1})), "A");

  path_->Part(0, table);
  EXPECT_EQ(table, "ALMDEF");
  EXPECT_EQ(path_->LevelText(1, com::Variant(int32_t{1}), com::Variant(int32_t{0})), "ALMGRP!$ROW=1,GRP=A");
}

TEST_F(RecordPathObject, EditsKeepTheItemsInPlace) {
  path_->SetPathText("/apps/p/ALARM/SHARED/ALMGRP!$ROW=1,GRP=A");
  // Level 0 is ALMGRP while it is the only level. The new row takes the old one's place before
  // GRP, while SEQ is a new name and goes to the end.
  path_->SetRowID("7", 0, "");
  path_->AddSelection("SEQ", "10", com::Variant(), com::Variant());
  EXPECT_EQ(path_->LevelText(0, com::Variant::missing(), com::Variant::missing()), "ALMGRP!$ROW=7,GRP=A,SEQ=10");
  path_->AddLevel("ALMDEF");
  // The row item is recognised in lower case too and is written as $ROW in the texts below.
  path_->AddSelection("$row", "{A}", com::Variant(""), com::Variant(int16_t{0}));
  path_->SetFilter("ATAG=\"T/1\"", 0, "");
  std::string filter;
  path_->LevelFilter(0, "", filter);
  EXPECT_EQ(filter, "ATAG=\"T/1\"");
  EXPECT_EQ(text(true, false, 1, false), text(true, false, 1, true));
  // Only the last level loses its row: ALMGRP keeps $ROW=7 and ALMDEF drops {A}. The slash in the
  // filter becomes %2F here, though LevelFilter gave it back plain.
  EXPECT_EQ(text(true, true, 1, true), "/apps/p/ALARM/SHARED/ALMGRP!$ROW=7,GRP=A,SEQ=10/ALMDEF@ATAG=\"T%2F1\"");
  path_->SetFileName("notes.txt");
  int32_t kind = 0;
  path_->PathKind(kind);
  EXPECT_EQ(kind, 4);
  // For kind 4 the application is written although the first argument is false.
  EXPECT_EQ(text(false, false, 4, false),
            "/apps/p/ALARM/SHARED/ALMGRP!$ROW=7,GRP=A,SEQ=10/ALMDEF!$ROW={A},$FILENAME=notes.txt@ATAG=\"T%2F1\"");
  path_->RemoveLastLevel();
  path_->ClearLevels();
  // Starts at -1, so the 0 expected below has to come from the call.
  int16_t count = -1;
  path_->LevelCount(count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(text(true, false, 0, false), "/apps/p/ALARM/SHARED");
}

TEST_F(RecordPathObject, ARejectedTextRaises5AndKeepsThePath) {
  path_->SetPathText("/apps/p/ALARM/SHARED/ALMGRP!$ROW=1");
  // The second text fails on its item "ROW", which has no "=".
  for (const char *bad : {"", "/apps/p/ALARM/SHARED/ALMGRP!ROW"}) {
    try {
      path_->SetPathText(bad);
      ADD_FAILURE() << bad;
    } catch (const com::Error &error) {
      EXPECT_EQ(error.number(), 5);
      EXPECT_EQ(error.source(), "cRecordPath:SetPathText");
    }
  }
  EXPECT_EQ(text(true, false, 0, false), "/apps/p/ALARM/SHARED/ALMGRP!$ROW=1");
}

// Each "/T" adds one level, so count is the number of levels the text asks for.
std::string path_of_levels(size_t count) {
  std::string text = "/apps/p/ALARM/SHARED";
  for (size_t i = 0; i < count; ++i) text += "/T";
  return text;
}

// The level count is a 16-bit number: a longer path is refused rather than wrapped round.
TEST_F(RecordPathObject, APathOfMoreLevelsThanItsCountHoldsIsRefused) {
  // 32767 is the largest int16_t, so this path is still accepted and one more level is not.
  path_->SetPathText(path_of_levels(32767));
  int16_t count = 0;
  path_->LevelCount(count);
  EXPECT_EQ(count, 32767);
  try {
    path_->AddLevel("MORE");
    ADD_FAILURE() << "AddLevel past the count";
  } catch (const com::Error &error) {
    EXPECT_EQ(error.number(), 5);
  }
  // A short path goes back in first, so that the last check can tell whether a refused text
  // replaced it.
  path_->SetPathText("/apps/p/ALARM/SHARED/ALMGRP!$ROW=1");
  // Cut to 16 bits these would read as -32768, -25536 and 1. The last would look like a valid
  // count, so a test for a negative number alone would miss it.
  for (size_t levels : {32768u, 40000u, 65537u}) {
    try {
      path_->SetPathText(path_of_levels(levels));
      ADD_FAILURE() << levels;
    } catch (const com::Error &error) {
      EXPECT_EQ(error.number(), 5);
    }
  }
  EXPECT_EQ(text(true, false, 0, false), "/apps/p/ALARM/SHARED/ALMGRP!$ROW=1");
}

// A copy through the text, as the server makes one, called by name with by-reference arguments.
TEST_F(RecordPathObject, ACopyByNameThroughItsTextNamesTheSameRecord) {
  com::Variant source = com::CreateObject("QorvCDBObjects.cRecordPath");
  // The application keeps its backslashes, while the separators after it come back as "/" and $Row
  // as $ROW.
  com::call(source, "SetPathText", "C:\\APPS\\PLANT1\\ALARMS\\SHARED\\AL_GROUP!$Row=17\\AL_DEF@A=\"1,2\"");
  int32_t kind = 0;
  std::string copied;
  // A by-reference Boolean points at 16-bit storage, so the flags need int16_t variables that live
  // through the call.
  int16_t raw_a = com::vb_true, raw_b = 0, raw_d = 0;
  com::call(source, "PathText", com::Variant::ref_boolean(raw_a), com::Variant::ref_boolean(raw_b),
            com::Variant::ref(kind), com::Variant::ref_boolean(raw_d), com::Variant::ref(copied));
  EXPECT_EQ(copied, "C:\\APPS\\PLANT1/ALARMS/SHARED/AL_GROUP!$ROW=17/AL_DEF@A=\"1,2\"");

  com::Variant copy = com::CreateObject("QorvCDBObjects.cRecordPath");
  com::call(copy, "SetPathText", copied);
  EXPECT_EQ(com::CStr(com::get(copy, "Domain")), "SHARED");
  // Changing the copy must not reach the source, which still answers SHARED.
  com::let(copy, "Domain", "USER");
  EXPECT_EQ(com::CStr(com::get(copy, "Domain")), "USER");
  EXPECT_EQ(com::CStr(com::get(source, "Domain")), "SHARED");
  EXPECT_EQ(com::CStr(com::call(copy, "LevelText", int32_t{0})), "AL_DEF@A=\"1,2\"");
}

// The template library names applications by absolute Linux directories; one whose path holds a
// domain's name, with a table named like a domain, still splits where its qvapp.id is.
TEST_F(RecordPathObject, AnApplicationDirectoryGivesApplicationTaskAndDomain) {
  TempDir dir;
  // USER comes before the application's end and again as the table. The marker file makes the
  // split fall after "plant", so ALARM is the task and SHARED the domain.
  const std::string application = dir / "USER/plant";
  dir.write("USER/plant/qvapp.id", "");
  path_->SetPathText(application + "/ALARM/SHARED/USER");
  EXPECT_EQ(path_->get_Application(), application);
  EXPECT_EQ(path_->get_Task(), "ALARM");
  EXPECT_EQ(path_->get_Domain(), "SHARED");
  std::string table;
  path_->Part(0, table);
  EXPECT_EQ(table, "USER");
}

}  // namespace
