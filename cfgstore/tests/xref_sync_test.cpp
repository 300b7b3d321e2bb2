/*
 * Checks that xref_sync_row keeps the cross-reference table in step with the tags named in a
 * configuration row. The fixture builds a table, opens it and appends rows the way the row
 * functions do, as the sync reads the field values in memory. Tests call it with 1 to add a row's
 * references and with 0 to remove them, then compare the columns of xref_.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/acdef.h"
#include "model/model_build.h"
#include "tagdb_fixture.h"
#include "tags/xref_sync.h"

namespace {

using Names = std::vector<std::string>;

// A configuration table of task ALARM.TSK with a domain, a select group, a tag column and a
// column that holds a number or a tag.
class XrefSync : public TagDbTest {
protected:
    void SetUp() override {
        TagDbTest::SetUp();
        add_row(domain_, {{"DMNNAME", "SHARED"}});
        def_ = acdef_new("alarm.ac");
        // Mixed case and an extension: the references carry the task as ALARM.
        def_->task = strdup("Alarm.Tsk");
        table_ = cdb_new(def_);
        ASSERT_EQ(cdb_begin(table_, "alarms", "alarms", "Alarms", &fault_), 0);
        ASSERT_EQ(cdb_set_domain(table_, "DOMAIN", 8, &fault_), 0);
        ASSERT_NE(cdb_add_select(table_, "GROUP", 8, 0, nullptr, &fault_), nullptr);
        add_field("GROUP", 8, ct_char);
        add_field("TAG", 32, ct_tag);
        add_field("VALUE", 32, ct_tagnum);
        ASSERT_NE(cdb_add_index(table_, "MAIN", "DOMAIN+GROUP", 0, &fault_), nullptr);
        bool rowid_omitted = false;
        ASSERT_EQ(cdb_end(table_, &rowid_omitted, &fault_), 0);
        // Opened only once the definition is complete, as the file's fields and index come from
        // it.
        ASSERT_EQ(cdb_open(app_.path().c_str(), table_, 1), 0);
    }
    void TearDown() override {
        while (table_ != nullptr && table_->open_count > 0) cdb_close(table_);
        // Comes after the table is fully closed, since this releases the definition the open table
        // belongs to.
        acdef_free(def_);
        std::free(def_);
        TagDbTest::TearDown();
    }

    void add_field(const char* name, int32_t width, uint32_t type) {
        FieldItems items;
        items.name = name;
        items.type = type;
        items.width = width;
        ASSERT_NE(cdb_add_field(table_, items, nullptr, &fault_), nullptr);
    }
    // A column name that does not exist is passed over silently, so a misspelt one leaves the row
    // unchanged. Values are cut to the column's width.
    void set(const char* name, const char* value) {
        for (QVCFG_FLD* fld = table_->first_field; fld != nullptr; fld = fld->next)
            if (std::strcmp(fld->name, name) == 0) std::snprintf(fld->value, size_t(fld->width) + 1, "%s", value);
    }
    // A row as the row API leaves it before it syncs: values set, the select value saved.
    void row(const char* domain, const char* tag, const char* value) {
        // The domain and select values live outside the column list, so they are set on their own
        // before the append.
        std::snprintf(table_->domain_field->value, 9, "%s", domain);
        std::snprintf(table_->first_select->value, 9, "G1");
        std::snprintf(table_->first_select->saved_value, 9, "G1");
        set("GROUP", "G1");
        set("TAG", tag);
        set("VALUE", value);
        ASSERT_EQ(cdb_lock_table(table_), 0);
        ASSERT_EQ(cdb_append_row(table_), 0);
        ASSERT_EQ(cdb_flush_unlock(table_), 0);
    }
    // After row(), the current record is the one just appended, so this gives that row's number.
    std::string recno() { return std::to_string(dbase::d4recno(table_->dbfile->data)); }

    QVCFG_ACDEF* def_ = nullptr;
    QVCFG_CDB* table_ = nullptr;
    ModelFault fault_;
};

TEST_F(XrefSync, ATagColumnGetsOneCrossReferenceWithTheRowsPlace) {
    // The dimension is split off, giving PLC1:MOTOR and [2], while the node name stays. 12.5 in
    // VALUE is a number and adds no reference.
    row("USER", "PLC1:MOTOR[2]", "12.5");
    ASSERT_EQ(xref_sync_row(table_, 1, recno().c_str()), 0);
    ASSERT_EQ(column(xref_, "XREFNAME"), Names{"PLC1:MOTOR"});
    const char* const columns[] = {"XREFDIMEN", "XREFDOMAIN", "XREFTASK", "XREFCTNAME", "XREFTBLNAM",
                                   "XREFRECID", "XREFCOLUMN", "XREFSUBRID"};
    // Table and task names are stored in upper case; G1 is the select value and 1 the number of
    // the first row.
    const char* const expected[] = {"[2]", "USER", "ALARM", "ALARMS", "G1", "1", "TAG", ""};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(column(xref_, columns[i]), Names{expected[i]}) << columns[i];
}

// VALUE now holds SPEED, which is no number, so it is taken as a tag and the row gets two
// references.
TEST_F(XrefSync, ANumberColumnNamesATagOnlyWhenItHoldsOne) {
    row("", "MOTOR", "SPEED");
    ASSERT_EQ(xref_sync_row(table_, 1, recno().c_str()), 0);
    EXPECT_EQ(column(xref_, "XREFNAME"), (Names{"MOTOR", "SPEED"}));
    EXPECT_EQ(column(xref_, "XREFDOMAIN"), (Names{"SHARED", "SHARED"}));  // the root domain
    EXPECT_EQ(column(xref_, "XREFCOLUMN"), (Names{"TAG", "VALUE"}));

    // Removal works from the same values still held in the fields, so both references go and no
    // message appears.
    ASSERT_EQ(xref_sync_row(table_, 0, nullptr), 0);
    EXPECT_TRUE(column(xref_, "XREFNAME").empty());
    EXPECT_TRUE(shown().empty());
}

// Only SPEED has a reference to remove. MOTOR, in the earlier column, is reported as not found,
// yet the call returns 0 and goes on to remove SPEED.
TEST_F(XrefSync, AMissingCrossReferenceIsReportedAndTheNextColumnTaken) {
    row("USER", "MOTOR", "SPEED");
    ASSERT_EQ(xref_add(xref_, "SPEED", "VALUE", "alarms", "G1", recno().c_str(), "", "ALARM", "USER"), 0);
    ASSERT_EQ(xref_sync_row(table_, 0, nullptr), 0);
    EXPECT_TRUE(column(xref_, "XREFNAME").empty());
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].message, std::string(msg_text("nofindtag")) + " - TAGNAME=MOTOR, CTNAME=ALARMS");
}

}  // namespace
