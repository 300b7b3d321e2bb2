/*
 * Reads .ac text through ac_read_file and checks the tables, fields, select fields and indexes
 * that it builds. Each test works on one definition record, which acdef_free empties between files
 * without releasing it. Pointers into the definition die at that call, so tables are looked up
 * again after each read. Object widths are kept outside the definition and so outlive acdef_free,
 * which makes the order of the reads matter. Reports go to the message capture of the base class,
 * where the tests count them and search their text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "acfile/ac_parse.h"
#include "model/acdef.h"
#include "model/object_widths.h"
#include "model/qv6_compat.h"
#include "message_capture.h"
#include "model_fixture.h"
#include "temp_dir.h"

namespace {


// Reads .ac files into one definition, the way a session does.
class ModelParse : public MessageCapture {
 protected:
  // Model state is reset before the definition is made, because the width test expects 1 for tag
  // information until an object table is read, and widths left by an earlier test would break
  // that.
  void SetUp() override {
    MessageCapture::SetUp();
    reset_model_state();
    def_ = acdef_new(nullptr);
  }
  void TearDown() override {
    // acdef_free releases what hangs from the record but not the record itself, hence the separate
    // std::free.
    acdef_free(def_);
    std::free(def_);
    MessageCapture::TearDown();
  }
  int32_t read_sample(const char* file) { return ac_read_file(kSampleInstall.c_str(), file, def_); }
  // The text goes to the ac subdirectory while ac_read_file gets its parent and the bare file
  // name: the reader adds ac/ itself. A second call overwrites the same file.
  int32_t parse(const std::string& text) {
    dir_.write("ac/test.ac", text);
    return ac_read_file(dir_.path().c_str(), "test.ac", def_);
  }
  // Names are compared with case, and an absent table gives null, so callers assert the result
  // before using it.
  QVCFG_CDB* table(const char* name) {
    for (QVCFG_CDB* cdb = def_->first_cdb; cdb != nullptr; cdb = cdb->next) {
      if (std::string(cdb->name) == name) return cdb;
    }
    return nullptr;
  }

  TempDir dir_;
  QVCFG_ACDEF* def_ = nullptr;
};

TEST_F(ModelParse, EverySampleDefinitionReadsWithoutAReport) {
  for (const char* file : {"object.ac", "type.ac", "xref.ac", "domain.ac", "alarm.ac",
                           "logging.ac", "scaling.ac"}) {
    EXPECT_EQ(read_sample(file), 0) << file;
    EXPECT_GT(def_->cdb_count, 0) << file;
    acdef_free(def_);
  }
  // The streamed front() is evaluated just when the expectation fails, so it is not reached on an
  // empty capture.
  EXPECT_TRUE(shown().empty()) << texts().front();
}

TEST_F(ModelParse, DialogSyntaxTableTakesItsIdsFromTheDefineFile) {
  ASSERT_EQ(read_sample("scaling.ac"), 0);
  QVCFG_CDB* cdb = table("SCALE");
  ASSERT_NE(cdb, nullptr);
  EXPECT_EQ(cdb->id, 2400);
  EXPECT_NE(cdb->flags & CDB_DIALOG_SYNTAX, 0u);
  ASSERT_NE(cdb->first_dialog, nullptr);
  EXPECT_EQ(cdb->first_dialog->id, 2400);
  // The symbol and its number are both kept: id_text holds IDD_SCALE, id the 2400 found for it.
  EXPECT_STREQ(cdb->first_dialog->id_text, "IDD_SCALE");
  EXPECT_STREQ(cdb->first_dialog->name, "ScaleDialog");
  const QVCFG_FLD* tag = cdb->first_field;
  EXPECT_STREQ(tag->name, "TAGNAME");
  EXPECT_EQ(tag->resource_id, 2401);
  EXPECT_EQ(tag->type, static_cast<uint32_t>(ct_tag));
  EXPECT_EQ(tag->display_type, 6u);  // tedit
  const QVCFG_FLD* deadband = cdb_find_field(cdb, "DEADBAND");
  ASSERT_NE(deadband, nullptr);
  EXPECT_EQ(deadband->resource_id, 2406);
  EXPECT_EQ(deadband->precision, 2);
  ASSERT_NE(cdb->first_ctrlfld, nullptr);
  EXPECT_EQ(cdb->first_ctrlfld->id, 2407);
  EXPECT_STREQ(cdb->first_ctrlfld->second, "DEADBAND");
  ASSERT_NE(cdb_find_field(cdb, "ENABLE"), nullptr);
  EXPECT_NE(cdb_find_field(cdb, "ENABLE")->key_list, nullptr);
}

TEST_F(ModelParse, AlarmGroupsHeadTheirAlarmDefinitions) {
  ASSERT_EQ(read_sample("alarm.ac"), 0);
  QVCFG_CDB* groups = table("ALMGRP");
  QVCFG_CDB* alarms = table("ALMDEF");
  ASSERT_NE(groups, nullptr);
  ASSERT_NE(alarms, nullptr);
  EXPECT_TRUE(cdb_is_header(groups));
  EXPECT_FALSE(cdb_is_header(alarms));
  EXPECT_STREQ(alarms->first_select->rel_table, "ALMGRP");
  EXPECT_STREQ(alarms->first_select->rel_column, "GROUP");
  // 0x4 marks a select field, 0x2 one that is also a column, 0x10 one whose column is upper-cased;
  // together 0x16.
  EXPECT_EQ(alarms->first_select->flags, 0x4u + 0x2u + 0x10u);
  const QVCFG_FLD* limit = cdb_find_field(alarms, "LIMIT");
  EXPECT_STREQ(limit->title, "*Limit");
  EXPECT_NE(limit->key_list, nullptr);  // the allowed tag types
  EXPECT_EQ(limit->value_key_list, nullptr);
  EXPECT_STREQ(limit->default_value, "0");
  const QVCFG_INDEX* index = alarms->first_index;
  EXPECT_STREQ(index->name, "ALMDEFNDX");
  // The sum is 56. GROUP adds 8 twice, once as select field and once as column, as the key-length
  // rule demands.
  EXPECT_EQ(index->key_length, 8 + 8 + 8 + 32);  // DOMAIN, and GROUP: a select field and a column
  EXPECT_STREQ(alarms->rowid_field->name, "ROWID");
}

TEST_F(ModelParse, TagInformationColumnsAreSizedOnceTheObjectTableWasRead) {
  ASSERT_EQ(read_sample("alarm.ac"), 0);
  // No object table has been read yet, so the column next to TAGNAME gets the placeholder width 1.
  EXPECT_EQ(cdb_find_field(table("ALMDEF"), "TAGNAME")->next->width, 1);
  acdef_free(def_);
  // Reading object.ac records its widths for later files; the definition can be emptied at once,
  // and logging.ac still gets 80.
  ASSERT_EQ(read_sample("object.ac"), 0);
  acdef_free(def_);
  ASSERT_EQ(read_sample("logging.ac"), 0);
  const QVCFG_FLD* tag = cdb_find_field(table("LOGDEF"), "TAGNAME");
  const QVCFG_FLD* description = tag->next;
  const QVCFG_FLD* fallback = description->next;
  EXPECT_EQ(description->flags & FLD_KIND_MASK, 0x300u);
  EXPECT_EQ(description->width, 80);
  EXPECT_EQ(description->linked, tag);
  EXPECT_EQ(fallback->flags & FLD_KIND_MASK, 0x400u);
  EXPECT_EQ(fallback->width, 80);
}

TEST_F(ModelParse, ColumnNamedRowidFailsTheFileUnlessTheRowIdIsDeclaredOrOmitted) {
  // The mixed case is deliberate: the clash with ROWID is found whatever the case of the column
  // name.
  const std::string column = "field \"RowId\", \"CHARACTER\", 40, , , , , , \"\"\n";
  EXPECT_EQ(parse("task \"T\", \"T\"\nct \"A\", \"a\", \"A\"\n" + column + "end\n"), -1);
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_NE(texts()[0].find("the column name ROWID is reserved"), std::string::npos)
      << texts()[0];
  // A failed read drops the tables but leaves the file name set.
  EXPECT_EQ(def_->first_cdb, nullptr);
  EXPECT_STREQ(def_->file_name, "test.ac");

  EXPECT_EQ(parse("task \"T\", \"T\"\nct \"A\", \"a\", \"A\"\n" + column +
                  "rowid \"RID\", 12\nend\n"),
            0);
  EXPECT_EQ(parse("task \"T\", \"T\"\nnorowid\nct \"A\", \"a\", \"A\"\n" + column + "end\n"), 0);
  // The variable belongs to the whole process. The check that follows is an EXPECT, which does not
  // leave the test, so unsetenv is reached even when it fails.
  setenv("QV6COMPAT", "YES", 1);
  EXPECT_EQ(parse("task \"T\", \"T\"\nct \"A\", \"a\", \"A\"\n" + column + "end\n"), 0);
  unsetenv("QV6COMPAT");
  // The count is still 1 from the first read, which proves that the three later reads reported
  // nothing.
  EXPECT_EQ(shown().size(), 1u);
}

// The norowid line stands before the table yet governs it, so the rowid line inside the table is
// refused and the whole file fails.
TEST_F(ModelParse, RowidLineAfterNorowidFails) {
  EXPECT_EQ(parse("task \"T\", \"T\"\nnorowid\nct \"A\", \"a\", \"A\"\nrowid \"RID\", 12\nend\n"),
            -1);
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_NE(texts()[0].find("a rowid line is not allowed"), std::string::npos) << texts()[0];
}

// The unknown type BOGUS sits in the second table, so table A is already complete and table B half
// built when the clean-up runs.
TEST_F(ModelParse, FailedFileFreesEverythingItBuilt) {
  // Every kind of record, then a broken line: the definition must come back empty, with
  // nothing left behind (run under AddressSanitizer).
  EXPECT_EQ(parse("task \"T\", \"T\" gtitle \"G\", \"Group\"\nguid \"G-1\"\n"
                  "ct \"A\", \"a\", \"A\"\n"
                  "id 3\nedit execute \"prog\", \"-x\", \"f\"\n"
                  "select \"K\", 8 heading \"Key\", 8\nseq \"S\", 4\ndomain \"D\", 8\n"
                  "field \"K\", \"TAGCHAR\", 8, , \"tagtypes|onoff\", \"ANALOG|x\", , , \"u\" "
                  "heading \"Key\", 8 relate \"B\", \"K\", \"\" structag \"p\", \"e\", \"s\" "
                  "validlist \"t\", \"c\", \"m\"\n"
                  "type \"K\"\nindex \"KI\", \"K+S\", 0\npanel \"P\", 1, 2, 3, 4\n"
                  "validate \"chk\"\ndelete external \"del\"\ntagedit \"te\"\n"
                  "end\n"
                  "ct \"B\", \"b\", \"B\"\nselect \"K\", 8\nfield \"X\", \"BOGUS\", 4, , , , , , \"\"\n"),
            -1);
  EXPECT_EQ(def_->first_cdb, nullptr);
  EXPECT_EQ(def_->cdb_count, 0);
  EXPECT_EQ(def_->gtitle, nullptr);
  EXPECT_EQ(def_->guid, nullptr);
}

}  // namespace
