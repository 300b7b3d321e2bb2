// The engine reads data files that another tool wrote: the fixtures in foreign/ were written by
// Debian's python3-dbf (foreign/make_fixtures.py), which aligns numbers to the left and knows
// nothing of production indexes.
#include "test_tables.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {


// Each test works on its own private copy of a fixture table: open_copy puts the file in the
// test's directory and opens it through the shared code object, and the test then reads the
// records, or indexes them, and closes the handle itself. The expected values are written out in
// the tests, so a change to the fixture files needs a matching change here.
class ForeignFiles : public EngineTest {
protected:
    // A copy in the test's directory, so that nothing the engine does can touch the fixture.
    dbase::Data4* open_copy(const std::string& name) {
        // DBASE_FOREIGN_DIR comes from the build. The copy throws if the source is missing or the
        // target already exists, so a test can open a given table once.
        std::filesystem::copy_file(std::string(DBASE_FOREIGN_DIR) + "/" + name, path(name));
        // The handle can be null, so callers assert on it before they use it.
        return dbase::d4open(&code, path(name).c_str());
    }
};

struct ColumnCase {
    const char* name;
    char type;
    int len;
    int dec;
};

// Text is held at full column width, because f4str is compared with its padding: "Valve" takes
// seven spaces to fill the 12 of NAME.
struct RowCase {
    const char* name;
    double qty;
    double price;
    double ratio;
    const char* bought;
    bool active;
    bool deleted;
};

TEST_F(ForeignFiles, ColumnsAndRecordsWrittenByPythonDbfReadBack) {
    dbase::Data4* data = open_copy("parts.dbf");
    ASSERT_NE(data, nullptr) << dbase::error4code(&code);

    const ColumnCase columns[] = {{"NAME", 'C', 12, 0},  {"QTY", 'N', 6, 0},   {"PRICE", 'N', 9, 2},
                                  {"RATIO", 'F', 10, 3}, {"BOUGHT", 'D', 8, 0}, {"ACTIVE", 'L', 1, 0}};
    // The loop below indexes six expected columns, so a different count has to stop the test here.
    ASSERT_EQ(dbase::d4num_fields(data), 6);
    for (int i = 0; i < 6; ++i) {
        // Fields are numbered from 1, the array from 0.
        dbase::Field4* field = dbase::d4field_j(data, i + 1);
        EXPECT_STREQ(dbase::f4name(field), columns[i].name);
        EXPECT_EQ(dbase::f4type(field), columns[i].type);
        EXPECT_EQ(dbase::f4len(field), columns[i].len);
        EXPECT_EQ(dbase::f4decimals(field), columns[i].dec);
    }

    // The numbers can be compared exactly because values such as 3.75, 0.125 and -1.5 have exact
    // binary forms. A blank date is eight spaces, and the third name fills its 12 bytes with no
    // padding because \xe9 is a single byte.
    const RowCase rows[] = {
        {"Valve       ", 12, 3.75, 0.125, "20231231", true, false},
        {"Pump        ", -3, 1250, -1.5, "        ", false, false},
        {"Caf\xe9 grinder", 0, 0.5, 0, "20240229", true, false},
        {"Gone        ", 1, 1, 2, "19990102", false, true},
    };
    // The deleted fourth record still counts and can still be reached by d4go.
    ASSERT_EQ(dbase::d4reccount(data), 4);
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r + 1);
        ASSERT_EQ(dbase::d4go(data, r + 1), 0);
        EXPECT_STREQ(dbase::f4str(dbase::d4field(data, "NAME")), rows[r].name);
        EXPECT_EQ(dbase::f4double(dbase::d4field(data, "QTY")), rows[r].qty);
        EXPECT_EQ(dbase::f4double(dbase::d4field(data, "PRICE")), rows[r].price);
        EXPECT_EQ(dbase::f4double(dbase::d4field(data, "RATIO")), rows[r].ratio);
        EXPECT_STREQ(dbase::f4str(dbase::d4field(data, "BOUGHT")), rows[r].bought);
        EXPECT_EQ(dbase::f4true(dbase::d4field(data, "ACTIVE")) == 1, rows[r].active);
        EXPECT_EQ(dbase::d4deleted(data) == 1, rows[r].deleted);
    }
    EXPECT_EQ(dbase::d4close(data), 0);
}

TEST_F(ForeignFiles, FiltersAndNewIndexesWorkOnForeignNumbers) {
    dbase::Data4* data = open_copy("parts.dbf");
    ASSERT_NE(data, nullptr);

    // python3-dbf writes "12    ": the number stands at the left of its column.
    dbase::Expr4* filter = dbase::expr4parse(data, "QTY>0 .AND. .NOT. DELETED() .AND. PRICE<10");
    ASSERT_NE(filter, nullptr);
    // Record 1 passes with 12>0 and 3.75<10. Records 2 and 3 fail on quantities of -3 and 0, and
    // record 4 meets both number tests but is deleted.
    std::vector<int> passed;
    for (int r = 1; r <= dbase::d4reccount(data); ++r) {
        // The filter is evaluated against the current record, so the move has to come first.
        ASSERT_EQ(dbase::d4go(data, r), 0);
        if (dbase::expr4true(filter) == 1) passed.push_back(r);
    }
    EXPECT_EQ(passed, std::vector<int>{1});
    dbase::expr4free(filter);

    // STR aligns the number to the right again, so the 12 stored at the left becomes "    12" in
    // the key. The entry with null names ends the list.
    const dbase::Tag4Info tags[] = {{"BYQTY", "STR(QTY,6,0)+UPPER(NAME)", nullptr, 0, 0},
                                    {nullptr, nullptr, nullptr, 0, 0}};
    ASSERT_NE(dbase::i4create(data, nullptr, tags), nullptr) << dbase::error4code(&code);
    dbase::d4tag_select(data, dbase::d4tag(data, "BYQTY"));
    // A seek text shorter than the key matches on its leading part: six characters of quantity,
    // then the start of the upper-case name.
    EXPECT_EQ(dbase::d4seek(data, "     0CAF"), 0);
    EXPECT_EQ(dbase::d4recno(data), 3);
    EXPECT_EQ(dbase::d4seek(data, "    12VALVE"), 0);
    EXPECT_EQ(dbase::d4recno(data), 1);
    EXPECT_EQ(dbase::d4close(data), 0);
}

TEST_F(ForeignFiles, AnEmptyForeignTableHasNoRecords) {
    dbase::Data4* data = open_copy("empty.dbf");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(dbase::d4reccount(data), 0);
    // With no record to stand on, going to the top answers r4eof instead of 0.
    EXPECT_EQ(dbase::d4top(data), dbase::r4eof);
    EXPECT_EQ(dbase::d4close(data), 0);
}

}  // namespace
