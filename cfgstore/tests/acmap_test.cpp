/*
 * Exercises the reading and lookup side of the table map: text blocks are written to ac/ac2ct.map
 * in a temporary directory, parsed by acmap_read into a linked list of entries, and then looked up
 * by file or by table name. AC files are parsed later, when an entry is loaded or a table is
 * looked up, so several tests write them after the map has been read. Linking and unlinking tie a
 * definition to its entry through pointers on both sides. Failures are checked twice, by return
 * code and by counting captured messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/acdef.h"
#include "model/acmap.h"
#include "message_capture.h"
#include "qvcfg.h"
#include "temp_dir.h"

namespace {

// How many of the messages shown hold text.
int count_containing(const std::vector<std::string>& shown, const std::string& text) {
  int count = 0;
  // Adds 0 or 1 per message, so a text that occurs twice within one message still counts once.
  for (const std::string& message : shown) count += message.find(text) != std::string::npos;
  return count;
}

// END follows the items directly, so items must bring their own closing line break.
std::string block(const std::string& file, const std::string& items) {
  return "AC \"" + file + "\"\nBEGIN\n" + items + "END\n\n";
}

// Numbering starts at 1: tables(2) gives T1 and T2, and the name at array index n is T(n+1).
std::string tables(int count) {
  std::string items;
  for (int i = 1; i <= count; ++i) items += "\tCT \"T" + std::to_string(i) + "\"\n";
  return items;
}

// A map over an installation in a temporary directory; messages are kept, not printed.
class AcMap : public MessageCapture {
 protected:
  void SetUp() override {
    MessageCapture::SetUp();
    map_ = acmap_new(dir_.path().c_str());
  }
  void TearDown() override {
    // The map goes before the message capture ends; dir_ is a member, so the directory outlives
    // both.
    acmap_free(map_);
    MessageCapture::TearDown();
  }
  int count(const std::string& text) { return count_containing(texts(), text); }
  // Repeated calls within one test replace the file but go on reading into the same map_.
  int32_t read(const std::string& text) {
    dir_.write("ac/ac2ct.map", text);
    return acmap_read(map_);
  }

  TempDir dir_;
  QVCFG_ACMAP* map_ = nullptr;
};

TEST_F(AcMap, EmptyOrMissingMapFailsTheReading) {
  // No file has been written yet, so this is the missing case; the empty file follows below.
  EXPECT_EQ(acmap_read(map_), -1);
  EXPECT_EQ(count("Table map error|The table map ac/ac2ct.map was not found"), 1);
  EXPECT_EQ(read(""), -1);
  EXPECT_EQ(map_->first, nullptr);
}

TEST_F(AcMap, BlockWithoutTableFails) {
  EXPECT_EQ(read(block("a.ac", "\tTASK \"A\"\n\tTITLE \"A\"\n")), -1);
  EXPECT_EQ(count("expected CT"), 1);
}

TEST_F(AcMap, BlockKeepsThirtyTableNamesAndReportsTheRestOnce) {
  // Too many tables is not fatal: of 31 names, T1 to T30 are kept, T31 is dropped, and the result
  // is still 0.
  EXPECT_EQ(read(block("a.ac", "\tTASK \"A\"\n\tTITLE \"A\"\n" + tables(31))), 0);
  ASSERT_NE(map_->first, nullptr);
  EXPECT_EQ(map_->first->table_name_count, 30);
  EXPECT_STREQ(map_->first->table_names[29], "T30");
  EXPECT_EQ(count("more than 30 tables"), 1);
}

TEST_F(AcMap, BlocksOfOneFileMergeIntoOneEntry) {
  // File names match without regard to case, so A.AC joins a.ac. The later TASK wins while the
  // first spelling of the file name stays.
  EXPECT_EQ(read(block("a.ac", "\tTASK \"OLD\"\n\tTITLE \"A\"\n" + tables(2)) +
                 block("A.AC", "\tTASK \"NEW\"\n\tTITLE \"B\"\n" + tables(3)) +
                 block("b.ac", "\tTASK \"B\"\n\tTITLE \"B\"\n" + tables(1))),
            0);
  QVCFG_AC* entry = acmap_find(map_, "a.ac");
  ASSERT_NE(entry, nullptr);
  // 2 + 3 tables: T1 and T2 occur in both blocks and are counted twice, so merging does not remove
  // duplicates.
  EXPECT_EQ(entry->table_name_count, 5);
  EXPECT_STREQ(entry->task, "NEW");
  EXPECT_STREQ(entry->file_name, "a.ac");
  // b.ac follows directly, which shows that A.AC left no entry of its own.
  EXPECT_EQ(entry->next, acmap_find(map_, "B.ac"));
  EXPECT_TRUE(shown().empty());
}

TEST_F(AcMap, StrayWordAfterAGoodBlockEndsTheReadingWithSuccess) {
  // Reading stops at the stray word: a.ac has been taken by then, so the result is 0, and the
  // block for b.ac is not reached.
  EXPECT_EQ(read(block("a.ac", "\tTASK \"A\"\n\tTITLE \"A\"\n" + tables(1)) + "oops\n" +
                 block("b.ac", "\tTASK \"B\"\n\tTITLE \"B\"\n" + tables(1))),
            0);
  EXPECT_EQ(count("expected AC"), 1);
  EXPECT_EQ(acmap_find(map_, "b.ac"), nullptr);
}

TEST_F(AcMap, MissingItemsAndKeywordsAreReported) {
  EXPECT_EQ(read("AC \"a.ac\" TASK \"A\" END\n"), -1);  // no BEGIN
  EXPECT_EQ(count("expected BEGIN"), 1);
  EXPECT_EQ(read(block("a.ac", "\tTITLE \"A\"\n\tCT \"T\"\n")), -1);
  EXPECT_EQ(count("expected TASK"), 1);
  EXPECT_EQ(read("AC \"a.ac\"\nBEGIN\n\tTASK \"A\"\n\tTITLE \"A\"\n\tCT \"T\"\n"), -1);
  EXPECT_EQ(count("expected END"), 1);
  // A keyword without its text is skipped; the keyword after it still counts.
  EXPECT_EQ(read(block("c.ac", "\tTASK\n\tTASK \"C\"\n\tTITLE \"C\"\n\tCT \"T\"\n")), 0);
  EXPECT_EQ(count("expected STRING"), 1);
}

TEST_F(AcMap, TitlesAreTranslatedThroughTheTitleCatalogue) {
  ASSERT_EQ(read(block("a.ac", "\tTASK \"A\"\n\tTITLE \"ALMTITLE\"\n\tGTITLE \"ALMGROUP\"\n" +
                                   tables(1)) +
                 block("b.ac", "\tTASK \"B\"\n\tTITLE \"Plain Title\"\n" + tables(1))),
            0);
  QVCFG_AC* a = acmap_find(map_, "a.ac");
  // raw_title keeps the key as written in the map, title holds its translation. A text that is no
  // catalogue key, like Plain Title below, is used unchanged.
  EXPECT_STREQ(a->raw_title, "ALMTITLE");
  EXPECT_STREQ(a->title, "Alarms");
  EXPECT_STREQ(a->gtitle, "Alarm Configuration");
  EXPECT_STREQ(acmap_find(map_, "b.ac")->title, "Plain Title");
}

TEST_F(AcMap, MissingAcFileFailsEveryTimeAndABrokenOneLoadsEmptyOnce) {
  ASSERT_EQ(read(block("gone.ac", "\tTASK \"G\"\n\tTITLE \"G\"\n\tCT \"GONE\"\n") +
                 block("bad.ac", "\tTASK \"B\"\n\tTITLE \"B\"\n\tCT \"BAD\"\n")),
            0);
  QVCFG_AC* gone = acmap_find(map_, "gone.ac");
  int session = 0;  // any session will do: the entry only needs to be handed out
  gone->session = reinterpret_cast<QVCFG_SESS*>(&session);
  // The file was never written. Asking twice shows that a failed load is not remembered as done:
  // definition stays null and the second call fails too.
  EXPECT_EQ(cfg_ac_ensure_loaded(gone), QVCFG_E_ACLOAD);
  EXPECT_EQ(cfg_ac_ensure_loaded(gone), QVCFG_E_ACLOAD);
  EXPECT_EQ(gone->definition, nullptr);
  EXPECT_EQ(acmap_find_table(map_, "gone"), nullptr);

  dir_.write("ac/bad.ac", "ct \"BAD\", \"bad\", \"Bad\"\nend\n");  // no task line
  QVCFG_AC* bad = acmap_find(map_, "bad.ac");
  EXPECT_EQ(cfg_ac_ensure_loaded(bad), QVCFG_E_ACLOAD);  // not handed out by a session
  bad->session = reinterpret_cast<QVCFG_SESS*>(&session);
  // Unlike a missing file, one that is present but does not parse counts as loaded: the entry gets
  // an empty definition, which it owns.
  EXPECT_EQ(cfg_ac_ensure_loaded(bad), 0);
  ASSERT_NE(bad->definition, nullptr);
  EXPECT_EQ(bad->definition->first_cdb, nullptr);
  EXPECT_EQ(bad->owns_definition, 1);
}

TEST_F(AcMap, TablesAreFoundAcrossTheMapParsingOnlyTheAcThatListsThem) {
  ASSERT_EQ(read(block("one.ac", "\tTASK \"ONE\"\n\tTITLE \"One\"\n\tCT \"FIRST\"\n") +
                 block("two.ac", "\tTASK \"TWO\"\n\tTITLE \"Two\"\n\tCT \"SECOND\"\n")),
            0);
  dir_.write("ac/one.ac", "task \"ONE\", \"One\"\nct \"FIRST\", \"first\", \"First\"\n"
                          "field \"A\", \"CHARACTER\", 4, , , , , , \"\"\nend\n");
  dir_.write("ac/two.ac", "task \"TWO\", \"Two\"\nct \"Second\", \"second\", \"Second\"\n"
                          "field \"B\", \"CHARACTER\", 4, , , , , , \"\"\nend\n");
  // The map spells the table SECOND and the AC file Second; the lookup ignores case and returns
  // the table with the spelling of the AC file.
  QVCFG_CDB* second = acmap_find_table(map_, "SECOND");
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(second->name, "Second");
  // Still null, because the map lists SECOND under two.ac alone and one.ac had no reason to be
  // parsed.
  EXPECT_EQ(acmap_find(map_, "one.ac")->definition, nullptr);
  QVCFG_CDB* first = acmap_find_table(map_, "first");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->acdef, acmap_find(map_, "one.ac")->definition);
  EXPECT_EQ(acmap_find_table(map_, "third"), nullptr);
}

TEST_F(AcMap, LinkingTakesOverTheMapTextsAndRefusesASecondDefinition) {
  ASSERT_EQ(read(block("object.ac", "\tTASK \"OBJ\"\n\tTITLE \"ALMTITLE\"\n\tGTITLE \"G\"\n" +
                                        tables(1)) +
                 block("z.ac", "\tTASK \"Z\"\n\tTITLE \"Z\"\n" + tables(1))),
            0);
  QVCFG_ACDEF* def = acdef_new("OBJECT.AC");
  // OBJECT.AC finds the entry object.ac. The texts of the entry move into the definition, title
  // already translated, so entry->title is null afterwards.
  QVCFG_AC* entry = acmap_link(map_, def, 0);
  ASSERT_EQ(entry, map_->first);  // the entry keeps its place
  EXPECT_EQ(def->map_entry, entry);
  EXPECT_STREQ(def->task, "OBJ");
  EXPECT_STREQ(def->title, "Alarms");
  ASSERT_NE(def->gtitle, nullptr);
  EXPECT_STREQ(def->gtitle->second, "G");
  EXPECT_EQ(entry->title, nullptr);  // handed over

  QVCFG_ACDEF* again = acdef_new("object.ac");
  // The entry already has a definition, so the second one is refused and remains unlinked.
  EXPECT_EQ(acmap_link(map_, again, 0), nullptr);
  EXPECT_EQ(count("Table map error|object.ac is loaded twice."), 1);

  QVCFG_ACDEF* unnamed = acdef_new(nullptr);
  EXPECT_EQ(acmap_link(map_, unnamed, 0), nullptr);
  EXPECT_EQ(count("Table map error|A definition without a file name"), 1);

  QVCFG_ACDEF* fresh = acdef_new("type.ac");
  QVCFG_AC* appended = acmap_link(map_, fresh, 0);
  ASSERT_NE(appended, nullptr);
  // No entry matches type.ac, so a new one is appended as third, after object.ac and z.ac.
  EXPECT_EQ(map_->first->next->next, appended);

  // Unlinking clears the pointers on both sides, which is why a second call for the same
  // definition returns -1.
  EXPECT_EQ(acmap_unlink(map_, def), 0);
  EXPECT_EQ(def->map_entry, nullptr);
  EXPECT_EQ(entry->definition, nullptr);
  EXPECT_EQ(acmap_unlink(map_, def), -1);
  EXPECT_EQ(acmap_unlink(map_, nullptr), -1);
  acmap_unlink(map_, fresh);
  // The test still owns all four records. They are unlinked by now, so the map freed in TearDown
  // does not refer to them; acdef_free releases the contents and free the record itself.
  for (QVCFG_ACDEF* record : {def, again, unnamed, fresh}) {
    acdef_free(record);
    std::free(record);
  }
}

TEST_F(AcMap, SampleMapListsTheConfigurationTasks) {
  // Replaces the map made in SetUp; TearDown then frees the new one.
  acmap_free(map_);
  map_ = acmap_new(QV_SAMPLES_DIR "/install");
  ASSERT_EQ(acmap_read(map_), 0);
  for (const char* file : {"alarm.ac", "logging.ac", "scaling.ac"}) {
    QVCFG_AC* entry = acmap_find(map_, file);
    ASSERT_NE(entry, nullptr) << file;
    int session = 0;
    entry->session = reinterpret_cast<QVCFG_SESS*>(&session);
    EXPECT_EQ(cfg_ac_ensure_loaded(entry), 0) << file;
    // Each table listed in the map must have its counterpart in the parsed AC file, at least by
    // number.
    EXPECT_EQ(entry->definition->cdb_count, entry->table_name_count) << file;
  }
  EXPECT_STREQ(acmap_find(map_, "logging.ac")->title, "Data Logging");
  // The streamed part is evaluated only when the check fails, so front() is not called in a
  // passing run.
  EXPECT_TRUE(shown().empty()) << texts().front();
}

}  // namespace
