/*
 * Runs small definition files through ac_parse and ac_read_file and checks the model they build,
 * or the one message box a syntax error shows. Each test writes its text into a temporary
 * directory, parses it into the fixture's single def record and then walks the linked tables and
 * columns from def->first_cdb. The define table and the message base directory are not part of def
 * but shared by the process, so the fixture clears the first around each test, and the test that
 * changes the second sets it again at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "acfile/ac_parse.h"
#include "model/acdef.h"
#include "acfile/define_table.h"
#include "message_capture.h"
#include "temp_dir.h"

namespace {

class AcParse : public MessageCapture {
protected:
    void SetUp() override {
        MessageCapture::SetUp();
        // The define table takes no handle, so names from one test's defines file could otherwise
        // resolve in the next test.
        define_table_clear();
        def = acdef_new("t.ac");
        ASSERT_NE(def, nullptr);
    }
    void TearDown() override {
        // acdef_free leaves the record itself allocated; std::free has to follow it, not precede
        // it, since acdef_free still reads the record.
        acdef_free(def);
        std::free(def);
        define_table_clear();
        MessageCapture::TearDown();
    }
    // Overwrites the same t.ac and parses into the same def on each call, so a second call shows
    // what a new parse does to an earlier result.
    int32_t parse(const std::string& body) {
        dir.write("t.ac", body);
        return ac_parse(path().c_str(), def);
    }
    std::string path() const { return dir / "t.ac"; }
    static std::string text(const char* s) { return s ? s : "(null)"; }

    TempDir dir;
    QVCFG_ACDEF* def = nullptr;
};

constexpr const char* kTask = "task \"T\", \"Title\"\n";
// Holds two lines, and reported lines count from 0, so the first line a case appends to it is
// reported as (2); after kTask alone it is (1).
constexpr const char* kTable = "task \"T\", \"Title\"\nct \"a\", \"a\", \"A\"\n";

TEST_F(AcParse, ReportsEachSyntaxErrorWithItsPositionAndToken) {
    dir.write("ids.h", "#define IDD_OK 5\n");
    const std::pair<std::string, std::string> cases[] = {
        {"ct \"a\", \"a\", \"A\"\nend\n", "(2) expected TASK: "},
        {std::string(kTask) + "delete default\n", "(1) table line before the ct line that "
                                                  "begins the table: delete"},
        {std::string(kTask) + "end\n", "(1) table line before the ct line that begins the "
                                       "table: end"},
        {std::string(kTable) + "field \"A\", \"CHARACTER\", 8, , , , , , \"r\",\n",
         "(2) expected FIELD/END: "},
        {std::string(kTable) + "field \"A\", \"CHARACTER\", 8, , , , , , ,\n, \n",
         "(3) expected FIELD/END: "},
        {std::string(kTable) + "ct \"b\", \"b\", \"B\"\n", "(2) expected END: ct"},
        {std::string(kTable) + "defines \"ids.h\"\n",
         "(2) a defines line is not allowed inside a table: defines"},
        {std::string(kTable) + "xlates \"x\"\n",
         "(2) an xlates line is not allowed inside a table: xlates"},
        {"bogus\n", "(0) expected FIELD/END: bogus"},
        {std::string(kTask) + "heading \"x\"\n", "(1) expected FIELD/END: heading"},
        {std::string(kTable) + "field \"A\", \"WRONG\", 8, , , , , , ,\n",
         "(2) expected a column type: WRONG"},
        {std::string(kTable) + "field \"A\", \"CHARACTER\", 8, x, , , , , ,\n",
         "(2) expected a precision or an empty item: x"},
        {std::string(kTable) + "field \"A\", \"CHARACTER\", 8, , key, , , , ,\n",
         "(2) invalid key file name: key"},
        {std::string(kTable) + "field \"A\", \"CHARACTER\", 8, , , , , , \"rz\"\n",
         "(2) invalid flag letter: rz"},
        {std::string(kTable) + "id NOPE\n", "(2) invalid table id: NOPE"},
        {std::string(kTable) + "field A\n", "(2) expected STRING: A"},
        {std::string(kTask) + "defines \"none.h\"\n",
         "(1) define file not found - none.h: none.h"},
        {std::string(kTask) + "norowid\nct \"a\", \"a\", \"A\"\nrowid \"RID\", 12\n",
         "(3) a rowid line is not allowed once the automatic row-id column is left out: 12"},
        {std::string(kTable) + "field \"A\", \"CHARACTER\", 8, , , , , , ,\n"
                               "field \"rowid\", \"CHARACTER\", 8, , , , , , ,\nend\n",
         "(4) the column name ROWID is reserved: end"},
    };
    for (const auto& [body, report] : cases) {
        // The captured boxes pile up over the loop, so they are dropped before each case.
        shown().clear();
        EXPECT_EQ(parse(body), -1) << body;
        // Comparing the whole list also proves that a bad file gives exactly one box, with no
        // further errors following from the first.
        EXPECT_EQ(texts(), std::vector<std::string>{"Definition file error|" + path() + report})
            << body;
    }
}

TEST_F(AcParse, EmptyItemsEndWithTheFlagsComma) {
    // After the width come six empty items, precision to flags, and the seventh comma closes the
    // empty flags item. A flags text must not be followed by that comma: the same line ending in
    // "r", is one of the errors above.
    EXPECT_EQ(parse(std::string(kTable) + "field \"A\", \"CHARACTER\", 8, , , , , , ,\nend\n"), 0);
    EXPECT_TRUE(shown().empty());
    ASSERT_NE(def->first_cdb, nullptr);
    const QVCFG_FLD* a = def->first_cdb->first_field;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(text(a->name), "A");
    EXPECT_EQ(a->flags & 0xFF, 0u);
    EXPECT_EQ(text(a->low), "");
}

TEST_F(AcParse, EmptyPartsOfTagValueItemsCountAsNone) {
    ASSERT_EQ(parse(std::string(kTable) +
                    "field \"LIMIT\", \"TAGNUM\", 32, 2, \"Types|\", \"|0\", , , \"\"\nend\n"),
              0);
    // A bar splits an item into a tag part and a value part. "Types|" gives the tag key file, put
    // into lower case, and no value key file; "|0" gives no tag default and the value default 0.
    // The missing part is a null pointer, not an empty text.
    const QVCFG_FLD* limit = def->first_cdb->first_field;
    EXPECT_EQ(text(limit->key_file), "types");
    EXPECT_EQ(limit->value_key_file, nullptr);
    EXPECT_EQ(limit->default_text, nullptr);
    EXPECT_EQ(text(limit->default_value), "0");
    EXPECT_EQ(limit->flags & 0xFF, FLD_NOBLANK);  // a flags text starts from "no blank"
}

TEST_F(AcParse, ReadsTheLinesOfBothSyntaxesIntoTheModel) {
    dir.write("ids.h", "#define IDD_POINTS 100\n#define IDC_A 7\n");
    dir.write("msg/en/demoxl.txt", "DEMO_TITLE \"Demo points\"\nDFLT \"Default name\"\n");
    // The xlates line finds demoxl.txt through this process-wide directory, below msg/en.
    msg_set_base_dir(dir.path().c_str());
    dir.write("ac/demo.ac",
              "# A definition with one table of each syntax.\n"
              "task \"DEMO\", \"{DEMO_TITLE}\" gtitle \"G1\", \"{NOKEY}\"\n"
              "xlates \"demoxl\"\n"
              "defines \"ids.h\"\n"
              "guid \"1234-abcd\"\n"
              "ct \"points\", \"points\", \"Points\"\n"
              "  id IDD_POINTS+1, 0x10\n"
              "  field \"NAME\", \"character\", 8, , \"Colors\", \"{DFLT}\", , , \"ru\"\n"
              "    heading \"Name\", 10\n"
              "    relate \"other\", \"NAME\", \"x\"\n"
              "  field \"VALUE\", \"NUMBER\", 6, 2, , , 0, \"100\", 0x101\n"
              "  select \"NAME\", 8 heading \"Name\", 8\n"
              "  index \"BYNAME\", \"NAME\", 8\n"
              "  validate external \"check\"\n"
              "  delete noedit\n"
              "end\n"
              "ct \"dlg\", \"dlg\", \"Dialog\"\n"
              "  id 1, 0x80\n"
              "  field IDC_A, tedit, \"A\", ct_tagchar, 4, , \"t|v\", \"REAL|{DFLT}\", , , ,\n"
              "  dialog IDD_POINTS, \"main\"\n"
              "  ctrlfld IDC_A, \"one\", \"two\", 3\n"
              "  edit execute \"prog\", \"-x\", \"file\"\n"
              "end\n");
    // The title is translated only after the xlates line: the task line comes first.
    EXPECT_EQ(ac_read_file(dir.path().c_str(), "demo.ac", def), 0);
    EXPECT_TRUE(shown().empty()) << texts()[0];
    EXPECT_EQ(text(def->task), "DEMO");
    // A key in braces that cannot be translated loses its braces and stands as its own text.
    EXPECT_EQ(text(def->title), "DEMO_TITLE");
    EXPECT_EQ(text(def->raw_title), "DEMO_TITLE");
    EXPECT_EQ(text(def->guid), "1234-abcd");
    EXPECT_EQ(def->cdb_count, 2);

    const QVCFG_CDB* points = def->first_cdb;
    EXPECT_EQ(text(points->name), "points");
    // An id may be a sum of a defined name and a number: IDD_POINTS is 100, plus 1 gives 101. The
    // second item of the id line, 0x10, goes into the flags.
    EXPECT_EQ(points->id, 101);
    EXPECT_NE(points->flags & 0x10, 0u);
    EXPECT_EQ(points->validate_kind, RULE_EXTERNAL);
    EXPECT_EQ(text(points->validate_module), "check");
    EXPECT_EQ(points->delete_kind, RULE_NONE);
    const QVCFG_FLD* name = points->first_field;
    EXPECT_EQ(name->type, ct_char);
    EXPECT_EQ(text(name->key_file), "colors");
    EXPECT_EQ(text(name->default_text), "Default name");
    // The letters r and u set read-only and upper-case; no-blank comes with them because the text
    // holds no b.
    EXPECT_EQ(name->flags & 0xFF, FLD_NOBLANK | FLD_READONLY | FLD_UPPER);
    EXPECT_EQ(text(name->title), "Name");
    EXPECT_EQ(name->title_width, 10);
    ASSERT_NE(name->first_relate, nullptr);
    EXPECT_EQ(text(name->first_relate->table), "other");
    const QVCFG_FLD* value = name->next;
    EXPECT_EQ(value->precision, 2);
    EXPECT_EQ(text(value->low), "0");
    EXPECT_EQ(text(value->high), "100");
    // Flags may also be given as a number, here 0x101, whose low byte is 0x01.
    EXPECT_EQ(value->flags & 0xFF, 0x01u);
    // The definition declares no such column: the row-id column is added after the last declared
    // one.
    EXPECT_EQ(text(value->next ? value->next->name : nullptr), "ROWID");
    EXPECT_EQ(text(points->first_select->title), "Name");
    EXPECT_EQ(text(points->first_index->name), "BYNAME");

    const QVCFG_CDB* dlg = points->next;
    const QVCFG_FLD* a = dlg->first_field;
    // The name IDC_A is resolved to 7 through ids.h, while its spelling is kept in id_text.
    EXPECT_EQ(a->resource_id, 7);
    EXPECT_EQ(text(a->id_text), "IDC_A");
    EXPECT_EQ(a->display_type, 6u);
    EXPECT_EQ(a->type, ct_tagchar);
    EXPECT_EQ(text(a->key_file), "t");
    EXPECT_EQ(text(a->value_key_file), "v");
    EXPECT_EQ(text(a->default_text), "REAL");
    // The item "REAL|{DFLT}" is split at the bar, and a key in braces is translated within its own
    // part.
    EXPECT_EQ(text(a->default_value), "Default name");
    EXPECT_EQ(dlg->first_dialog->id, 100);
    EXPECT_EQ(text(dlg->first_dialog->name), "main");
    EXPECT_EQ(dlg->first_ctrlfld->id, 7);
    EXPECT_EQ(dlg->first_ctrlfld->number, 3);
    EXPECT_EQ(dlg->kind, CDB_KIND_EXECUTE);
    // The directory passed to ac_read_file must not stay in force once the read is over.
    EXPECT_EQ(ac_install_dir_in_force(), nullptr);
    // The temporary directory goes away with the fixture, so the process-wide setting must not
    // keep pointing there.
    msg_set_base_dir(QV_SAMPLES_DIR "/install");
}

// The second file fails on its last line, after table b was complete. Neither b nor the earlier
// table a remains, and the task and title are again those of the first file. Pointers to tables
// taken before a parse are therefore useless after it fails.
TEST_F(AcParse, AFailedFileKeepsOnlyTheNamesOfBefore) {
    EXPECT_EQ(parse("task \"OLD\", \"Old title\"\nct \"a\", \"a\", \"A\"\nend\n"), 0);
    EXPECT_EQ(parse("task \"NEW\", \"New\"\nct \"b\", \"b\", \"B\"\nend\nbogus\n"), -1);
    EXPECT_EQ(text(def->task), "OLD");
    EXPECT_EQ(text(def->title), "Old title");
    EXPECT_EQ(text(def->file_name), "t.ac");
    EXPECT_EQ(def->first_cdb, nullptr);
    EXPECT_EQ(def->cdb_count, 0);
}

TEST_F(AcParse, MissingFilesFailWithoutAReport) {
    EXPECT_EQ(ac_parse((dir / "none.ac").c_str(), def), -1);
    EXPECT_EQ(ac_read_file(dir.path().c_str(), "none.ac", def), -2);
    // A name of 130 characters is answered like that of a missing file, with -2 and no box.
    EXPECT_EQ(ac_read_file(dir.path().c_str(), std::string(130, 'n').c_str(), def), -2);
    EXPECT_TRUE(shown().empty());
}

}  // namespace
