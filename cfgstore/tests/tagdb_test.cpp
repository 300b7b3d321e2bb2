/*
 * Runs the tag database against real tables in a temporary directory, through the four tables that
 * the fixture binds. Many calls work on the current row: a find positions the object table, and
 * the delete, the segment release or a direct column read that follows acts on that row. Tests
 * therefore find a tag again before looking at its columns. Changes to a tag also reach other
 * rows, namely the members of a structure and the count of freed places in the type table, and the
 * tests check those tables as well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "failing_writes.h"
#include "tagdb_fixture.h"

namespace {

using Names = std::vector<std::string>;

TEST_F(TagDbTest, AddingATagReusesADeletedRow) {
    add_tag("ALPHA");
    add_tag("BETA");
    // The find is more than a check: it makes ALPHA the current row, which is the one the next
    // call deletes.
    ASSERT_EQ(tagdb_find_tag(object_, "ALPHA"), 1);
    ASSERT_EQ(tagdb_delete_current(object_), 0);
    EXPECT_EQ(tagdb_find_tag(object_, "ALPHA"), 0);
    // The record count includes deleted rows, so an unchanged count after GAMMA is added means
    // that it took over ALPHA's record.
    const int32_t rows = dbase::d4reccount(object_->dbfile->data);
    add_tag("GAMMA");
    EXPECT_EQ(dbase::d4reccount(object_->dbfile->data), rows);
    EXPECT_EQ(column(object_, "TAGNAME"), (Names{"BETA", "GAMMA"}));
    // Adding an existing name overwrites its row.
    ASSERT_EQ(tagdb_add_tag(object_, "BETA", "DIGITAL", "d", "", "USER", "", "", "", "", "", ""), 0);
    // Values come in index order of the names, so DIGITAL belongs to BETA and ANALOG to GAMMA.
    EXPECT_EQ(column(object_, "TAGTYPE"), (Names{"DIGITAL", "ANALOG"}));
    // A tag needs both a name and a type; either one empty is refused.
    EXPECT_EQ(tagdb_add_tag(object_, "", "ANALOG", "", "", "", "", "", "", "", "", ""), -1);
    EXPECT_EQ(tagdb_add_tag(object_, "X", "", "", "", "", "", "", "", "", "", ""), -1);
}

TEST_F(TagDbTest, AttributesTranslateKeyLabelsAndTokens) {
    ASSERT_EQ(tagdb_add_tag(object_, "MOTOR", "ANALOG", "Motor speed", "", "SHARED", "10", "12",
                            "ON", "NONE", "", "TASK"), 0);
    ASSERT_EQ(tagdb_find_tag(object_, "PLC1:MOTOR[3]"), 0);  // another node is another tag
    // Subscripts are dropped before the lookup, while a node prefix stays part of the name.
    ASSERT_EQ(tagdb_find_tag(object_, "MOTOR[3]"), 1);
    EXPECT_EQ(object_column("TAGPERWHEN"), "N");  // the table keeps the token

    QVCFG_TAG tag{};
    ASSERT_EQ(tagdb_read_tag(object_, "MOTOR", &tag), 0);
    // Reading a tag turns the stored token back into its label, so "NONE" goes in, "N" lies in the
    // table and "NONE" comes out.
    EXPECT_STREQ(tag.perwhen, "NONE");
    EXPECT_STREQ(tag.descr, "Motor speed");
    EXPECT_STREQ(tag.task, "TASK");
    EXPECT_STREQ(tag.dimen, "10");

    char value[4];
    // A value too long for the buffer is cut to three characters and a terminator, and the call
    // still succeeds.
    ASSERT_EQ(tagdb_get_attr(object_, TAGDB_DESCR, "MOTOR", value, sizeof value), 0);
    EXPECT_STREQ(value, "Mot");
    EXPECT_EQ(tagdb_get_attr(object_, 0x500 + 1, "MOTOR", value, sizeof value), -1);
    EXPECT_EQ(tagdb_get_attr(object_, TAGDB_DESCR, "", value, sizeof value), -1);
    EXPECT_EQ(tagdb_get_attr(object_, TAGDB_DESCR, "PUMP", value, sizeof value), -1);

    ASSERT_EQ(tagdb_set_attr(object_, TAGDB_PERWHEN, "MOTOR", "TIMED"), 0);
    ASSERT_EQ(tagdb_find_tag(object_, "MOTOR"), 1);
    EXPECT_EQ(object_column("TAGPERWHEN"), "T");
    ASSERT_EQ(tagdb_set_attr(object_, TAGDB_PERWHEN, "MOTOR", "ODD"), 0);  // passes as it is
    ASSERT_EQ(tagdb_find_tag(object_, "MOTOR"), 1);
    EXPECT_EQ(object_column("TAGPERWHEN"), "ODD");

    tag = QVCFG_TAG{};
    std::strcpy(tag.name, "PUMP");
    std::strcpy(tag.descr, "changed");
    std::strcpy(tag.type, "IGNORED");
    // The mask decides what is written, not which fields of the record are filled. The type is set
    // to "IGNORED" without its bit, so the row keeps ANALOG. The old name selects the row and the
    // record carries the new one.
    ASSERT_EQ(tagdb_update_tag(object_, "MOTOR", &tag, TAG_CHG_NAME | TAG_CHG_DESCR), 0);
    QVCFG_TAG back{};
    ASSERT_EQ(tagdb_read_tag(object_, "PUMP", &back), 0);
    EXPECT_STREQ(back.descr, "changed");
    EXPECT_STREQ(back.type, "ANALOG");
    EXPECT_EQ(tagdb_read_tag(object_, "MOTOR", &back), -1);
}

TEST_F(TagDbTest, ARecordFillsTheColumnValuesForTheRowChecks) {
    QVCFG_TAG tag{};
    std::strcpy(tag.name, "MOTOR");
    std::strcpy(tag.type, "ANALOG");
    std::strcpy(tag.domain, "USER");
    std::strcpy(tag.task, "NOTCOPIED");
    // Eighty characters fill the description up to its terminator, the longest value the record
    // can carry.
    std::strcpy(tag.descr, std::string(80, 'd').c_str());
    tagdb_load_fields(object_, &tag);
    // Looks a column up in the table's field list. "missing" stands for a column that does not
    // exist, which keeps it apart from one that is there but empty.
    auto value = [&](const char* name) -> std::string {
        for (QVCFG_FLD* fld = object_->first_field; fld != nullptr; fld = fld->next)
            if (std::strcmp(fld->name, name) == 0) return fld->value;
        return "missing";
    };
    EXPECT_EQ(value("TAGNAME"), "MOTOR");
    EXPECT_EQ(value("TAGDOMAIN"), "USER");
    EXPECT_EQ(value("TAGDESCR"), std::string(80, 'd'));
    // Empty and not "missing": the column exists, but loading leaves the record's task out of it.
    EXPECT_EQ(value("TASKNAME"), "");
    ASSERT_NE(object_->first_select, nullptr);
    // The name also goes into the first selection field, besides its own column.
    EXPECT_STREQ(object_->first_select->value, "MOTOR");
}

TEST_F(TagDbTest, DeletingAStructureDeletesItsMembersOnly) {
    add_tag("TANK", "S");
    add_tag("TANK.LEVEL", "M");
    add_tag("TANK.TEMP", "M");
    // TANK2 and TANKER begin with the structure's name but have no dot after it, so a bare prefix
    // comparison would wrongly take them for members.
    add_tag("TANK2");
    add_tag("TANKER");
    EXPECT_EQ(tagdb_is_structure(object_, "TANK"), 1);
    EXPECT_EQ(tagdb_is_member(object_, "TANK.LEVEL"), 1);
    EXPECT_EQ(tagdb_is_member(object_, "TANK2"), 0);

    QVCFG_TAG member{};
    Names members;
    for (int32_t rc = tagdb_first_member("TANK", &member); rc == 0; rc = tagdb_next_member("TANK", &member))
        members.push_back(member.name);
    EXPECT_EQ(members, (Names{"TANK.LEVEL", "TANK.TEMP"}));
    // A tag without members gives the end code at once, the same way a finished walk does.
    EXPECT_EQ(tagdb_first_member("TANK2", &member), TAGDB_END);

    ASSERT_EQ(tagdb_find_tag(object_, "TANK"), 1);
    ASSERT_EQ(tagdb_delete_current(object_), 0);
    EXPECT_EQ(column(object_, "TAGNAME"), (Names{"TANK2", "TANKER"}));
    // The deleted rows carry the marker, so that the next tags reuse them.
    int32_t marked = 0;
    dbase::Data4* data = object_->dbfile->data;
    // Goes by record number, which starts at 1 and reaches deleted rows too; the column helper
    // skips those.
    for (int32_t n = 1; n <= dbase::d4reccount(data); ++n) {
        dbase::d4go(data, n);
        if (dbase::d4deleted(data) && object_column("TAGNAME") == "@") ++marked;
    }
    // TANK and its two members.
    EXPECT_EQ(marked, 3);
}

TEST_F(TagDbTest, AChangeOfTypeGivesTheSegmentPlaceBack) {
    // Three rows that differ in one key part at a time. The tag is ANALOG, SHARED and in segment
    // 3, so only the middle row may change; the others would show a match that ignored the segment
    // or the domain.
    add_row(type_, {{"SEGTYPE", "ANALOG"}, {"SEGDOMAIN", "SHARED"}, {"SEGSEGMENT", "2"}, {"SEGDELCNT", "0"}});
    add_row(type_, {{"SEGTYPE", "ANALOG"}, {"SEGDOMAIN", "SHARED"}, {"SEGSEGMENT", "3"}, {"SEGDELCNT", "7"}});
    add_row(type_, {{"SEGTYPE", "ANALOG"}, {"SEGDOMAIN", "USER"}, {"SEGSEGMENT", "3"}, {"SEGDELCNT", "0"}});
    add_tag("LEVELS", "", "10,5");
    ASSERT_EQ(tagdb_find_tag(object_, "LEVELS"), 1);
    dbase::Data4* data = object_->dbfile->data;
    // Gives the tag a place in a segment by hand and writes it to the table, since adding a tag
    // here sets none.
    dbase::f4assign(dbase::d4field(data, "TAGSEGMENT"), "3");
    dbase::f4assign(dbase::d4field(data, "TAGOFFSET"), "120");
    ASSERT_EQ(dbase::d4write(data, dbase::d4recno(data)), 0);

    QVCFG_TAG tag{};
    std::strcpy(tag.type, "DIGITAL");
    // Both bits are set, and either change gives up the old place. The 10 x 5 elements are added
    // once, 7 + 50 = 57, not twice. The count uses the old type and dimensions: the record's empty
    // dimension would have added 1, and DIGITAL has no type row.
    ASSERT_EQ(tagdb_update_tag(object_, "LEVELS", &tag, TAG_CHG_TYPE | TAG_CHG_DIMEN), 0);
    EXPECT_EQ(column(type_, "SEGDELCNT"), (Names{"0", "57", "0"}));  // released once
    ASSERT_EQ(tagdb_find_tag(object_, "LEVELS"), 1);
    EXPECT_EQ(object_column("TAGSEGMENT"), "");
    EXPECT_EQ(object_column("TAGOFFSET"), "");
    EXPECT_EQ(object_column("TAGTYPE"), "DIGITAL");

    // Without a matching type row nothing is counted.
    add_tag("OTHER", "", "4", "STRING");
    ASSERT_EQ(tagdb_find_tag(object_, "OTHER"), 1);
    // Assigned to the current record but not written, which is enough because the release reads
    // its columns from there.
    dbase::f4assign(dbase::d4field(data, "TAGSEGMENT"), "3");
    EXPECT_EQ(tagdb_release_segment(object_), -1);
    EXPECT_EQ(column(type_, "SEGDELCNT"), (Names{"0", "57", "0"}));
}

TEST_F(TagDbTest, DeletingATagRowReleasesItsSegmentAndGoesOnWithoutATypeRow) {
    add_row(type_, {{"SEGTYPE", "ANALOG"}, {"SEGDOMAIN", "SHARED"}, {"SEGSEGMENT", "3"}, {"SEGDELCNT", "7"}});
    add_tag("LEVELS", "", "10,5");
    add_tag("OTHER", "", "4", "STRING");
    dbase::Data4* data = object_->dbfile->data;
    // Both tags claim segment 3, but a type row exists for ANALOG alone.
    for (const char* name : {"LEVELS", "OTHER"}) {
        ASSERT_EQ(tagdb_find_tag(object_, name), 1);
        dbase::f4assign(dbase::d4field(data, "TAGSEGMENT"), "3");
        ASSERT_EQ(dbase::d4write(data, dbase::d4recno(data)), 0);
    }
    ASSERT_EQ(tagdb_find_tag(object_, "LEVELS"), 1);
    ASSERT_EQ(cdb_lock_table(object_), 0);
    // Deletes through the general table layer instead of the tag database, and the 50 places are
    // still counted. The caller holds the lock around the delete and flushes when giving it up.
    EXPECT_EQ(cdb_delete_row(object_), 0);
    ASSERT_EQ(cdb_flush_unlock(object_), 0);
    EXPECT_EQ(column(type_, "SEGDELCNT"), Names{"57"});
    // No type row holds the segment of a STRING tag: the count stays, the tag goes all the same.
    ASSERT_EQ(tagdb_find_tag(object_, "OTHER"), 1);
    ASSERT_EQ(cdb_lock_table(object_), 0);
    EXPECT_EQ(cdb_delete_row(object_), 0);
    ASSERT_EQ(cdb_flush_unlock(object_), 0);
    EXPECT_EQ(column(type_, "SEGDELCNT"), Names{"57"});
    EXPECT_TRUE(column(object_, "TAGNAME").empty());
}

TEST_F(TagDbTest, TagWritesTheDiskRefusesLeaveNothingForTheEndOfTheAccessToWrite) {
    add_tag("ALPHA");
    add_tag("BETA");
    ASSERT_EQ(tagdb_find_tag(object_, "ALPHA"), 1);
    ASSERT_EQ(tagdb_delete_current(object_), 0);
    // While the child's writes fail, adding a tag into the deleted row and changing BETA are
    // refused, and ending the access must not write them afterwards.
    EXPECT_TRUE(in_child_with_failing_writes([&](const WritesSwitch& writes) {
        // The whole attempt under one outer access, which ends once writes work again.
        cdb_lock_table(object_);
        writes(false);
        // GAMMA would go into the deleted ALPHA row, so this covers the reuse path; the update
        // after it covers a change to a live row.
        bool refused = tagdb_add_tag(object_, "GAMMA", "ANALOG", "", "", "SHARED", "", "", "", "", "", "") == -1;
        QVCFG_TAG tag{};
        std::strcpy(tag.descr, "changed");
        refused = refused && tagdb_update_tag(object_, "BETA", &tag, TAG_CHG_DESCR) == -1;
        // Writes must work again before the unlock. Otherwise a leftover change would fail to
        // reach the disk there too, and the test would pass without proving anything.
        writes(true);
        cdb_unlock_table(object_);
        return refused;
    }));
    EXPECT_EQ(column(object_, "TAGNAME"), Names{"BETA"});
    // One row with a blank description: BETA is still there, unchanged.
    EXPECT_EQ(column(object_, "TAGDESCR"), Names{""});
}

TEST_F(TagDbTest, DomainsReachTheirAncestors) {
    add_row(domain_, {{"DMNNAME", "SHARED"}});
    add_row(domain_, {{"DMNNAME", "USER"}, {"DMNPARENT", "SHARED"}});
    // LOOPA and LOOPB are each other's parent, so following the parents from either one would not
    // end by itself.
    add_row(domain_, {{"DMNNAME", "LOOPA"}, {"DMNPARENT", "LOOPB"}});
    add_row(domain_, {{"DMNNAME", "LOOPB"}, {"DMNPARENT", "LOOPA"}});
    EXPECT_EQ(domain_reaches("USER", "SHARED"), 0);
    // A domain reaches itself, and case does not matter. The walk goes from child to parent, so
    // SHARED does not reach USER.
    EXPECT_EQ(domain_reaches("user", "USER"), 0);
    EXPECT_EQ(domain_reaches("SHARED", "USER"), -1);
    EXPECT_EQ(domain_reaches("NOWHERE", "SHARED"), -1);
    EXPECT_EQ(domain_reaches("LOOPA", "SHARED"), -1);  // a cycle ends the walk
    char root[9];
    // SHARED is the one row without a parent, which makes it the root.
    ASSERT_EQ(domain_root(root, sizeof root), 0);
    EXPECT_STREQ(root, "SHARED");
    EXPECT_EQ(domain_exists("user"), 1);
    EXPECT_EQ(domain_exists("SYSTEM"), 0);

    add_row(type_, {{"SEGTYPE", "ANALOG"}, {"SEGDOMAIN", "SHARED"}});
    add_row(type_, {{"SEGTYPE", "DIGITAL"}, {"SEGDOMAIN", "SHARED"}});
    char type[9];
    Names types;
    for (int32_t rc = type_first(type_, type); rc == 0; rc = type_next(type_, type)) types.push_back(type);
    EXPECT_EQ(types, (Names{"ANALOG", "DIGITAL"}));
}

TEST_F(TagDbTest, TypesAreFoundByTheirNameWhateverTheirDomain) {
    // One type lies in USER and the other in SHARED, so a lookup tied to a single domain would
    // miss one of them.
    add_row(type_, {{"SEGTYPE", "DIGITAL"}, {"SEGDOMAIN", "USER"}});
    add_row(type_, {{"SEGTYPE", "ANALOG"}, {"SEGDOMAIN", "SHARED"}});
    EXPECT_EQ(type_exists(type_, "ANALOG"), 1);
    EXPECT_EQ(type_exists(type_, "DIGITAL"), 1);
    EXPECT_EQ(type_exists(type_, "STRING"), 0);
}

TEST_F(TagDbTest, EmptyDomainTableHasNoRoot) {
    char root[9];
    // An empty table is reported with the end code, apart from the -1 that other failures here
    // give.
    EXPECT_EQ(domain_root(root, sizeof root), TAGDB_END);
}

TEST_F(TagDbTest, CrossReferencesOfAStructureIncludeItsMembers) {
    add_tag("TANK", "S");
    add_tag("TANK.LEVEL", "M");
    add_tag("TANK2");
    ASSERT_EQ(xref_add(xref_, "TANK2", "TAG", "alarms", "G1", "1", "", "ALARM", "SHARED"), 0);
    // The subscript is stored apart from the name: this row comes back as "TANK.LEVEL" with "[3]"
    // as its dimension.
    ASSERT_EQ(xref_add(xref_, "TANK[3].LEVEL", "TAG", "alarms", "G1", "2", "", "ALARM", "SHARED"), 0);
    ASSERT_EQ(xref_add(xref_, "TANK", "TAG", "alarms", "G1", "3", "", "ALARM", "SHARED"), 0);
    // Has the form of a member, but no such tag is in the object table, so the scan passes it
    // over.
    ASSERT_EQ(xref_add(xref_, "TANK.NOTAMEMBER", "TAG", "alarms", "G1", "4", "", "ALARM", "SHARED"), 0);
    EXPECT_EQ(xref_add(xref_, "", "TAG", "alarms", "G1", "4", "", "ALARM", "SHARED"), -1);
    EXPECT_EQ(xref_add(xref_, "TANK", "TAG", "alarms", "G1", "", "", "ALARM", "SHARED"), -1);

    QVCFG_XREF xref{};
    int32_t member = -1;
    std::vector<std::string> found;
    for (int32_t rc = xref_first_of_tag("TANK", &xref, &member); rc == 0;
         rc = xref_next_of_tag("TANK", &xref, &member))
        found.push_back(std::string(xref.name) + xref.dimen + " " + xref.recid + " " + std::to_string(member));
    // The structure's own row comes first with member 0, then its members' rows with 1, although
    // the rows were added in another order.
    EXPECT_EQ(found, (Names{"TANK 3 0", "TANK.LEVEL[3] 2 1"}));
    // The record still holds the last row found. The table name was passed as "alarms" and is kept
    // in upper case.
    EXPECT_STREQ(xref.ctname, "ALARMS");

    // Renaming rows during the scan goes on from the saved place.
    found.clear();
    for (int32_t rc = xref_first_of_tag("TANK", &xref, &member); rc == 0;
         rc = xref_next_of_tag("TANK", &xref, &member)) {
        found.push_back(xref.name);
        // Cuts off the four letters of "TANK" and keeps the rest, so "TANK.LEVEL" becomes
        // "VESSEL.LEVEL".
        std::string renamed = "VESSEL" + std::string(xref.name).substr(4);
        std::strcpy(xref.name, renamed.c_str());
        // The new name moves the row within the index while the scan stands on it. A scan that
        // simply stepped on from the row's new place would miss TANK.LEVEL.
        ASSERT_EQ(xref_write_current(&xref, 1), 0);
    }
    EXPECT_EQ(found, (Names{"TANK", "TANK.LEVEL"}));
    EXPECT_EQ(column(xref_, "XREFNAME"), (Names{"TANK.NOTAMEMBER", "TANK2", "VESSEL", "VESSEL.LEVEL"}));

    // Removing needs every column to match.
    EXPECT_EQ(xref_remove(xref_, "TANK2", "TAG", "alarms", "G1", "1", "", "USER"), -1);
    // The same arguments succeed once and then fail, because the row is gone.
    EXPECT_EQ(xref_remove(xref_, "TANK2", "TAG", "alarms", "G1", "1", "", "SHARED"), 0);
    EXPECT_EQ(xref_remove(xref_, "TANK2", "TAG", "alarms", "G1", "1", "", "SHARED"), -1);
    EXPECT_EQ(column(xref_, "XREFNAME"), (Names{"TANK.NOTAMEMBER", "VESSEL", "VESSEL.LEVEL"}));
}

}  // namespace
