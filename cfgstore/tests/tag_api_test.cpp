/*
 * Tests the calls that add, find, list and delete tags and their cross references, and the filter
 * expressions over them. Names are looked up between select_begin and select_end, and the position
 * a lookup reaches is used by the next step, delete or expression. Adding works the other way
 * round and is refused while a selection is open. The expected lists rest on the nine tags of the
 * sample session and on the cross references that name them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "model/model.h"
#include "qvcfg.h"
#include "tag_session_fixture.h"

namespace {


class TagApi : public TagSessionTest {};


TEST_F(TagApi, TheSessionHandsOutItsObjectAndCrossReferenceTables) {
    // The flag is what tells the two tables apart. Both have the same C type, so a mix-up is
    // caught at run time by the calls below and not by the compiler.
    EXPECT_NE(object_->flags & CDB_RSVD_OBJECT, 0u);
    EXPECT_NE(xref_->flags & CDB_RSVD_XREF, 0u);
    QVCFG_CDB* table = nullptr;
    EXPECT_EQ(qvCfgObj_get_cdb(nullptr, &table), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgXREF_get_cdb(sess_, nullptr), QVCFG_E_INVARG);
    // Each family refuses the other's table.
    EXPECT_EQ(qvCfgXREF_select_begin(object_), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgObj_select_begin(xref_), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgObj_add(xref_, tag_, valerr_), QVCFG_E_INVARG);
}

TEST_F(TagApi, AddingAMemberMakesItsTagAStructure) {
    ASSERT_EQ(add("BOILER", "2"), 0);
    // The structure has to exist first, with the same domain and dimensions. Adding the member
    // then turns the flags of BOILER to "S".
    ASSERT_EQ(add("BOILER.LEVEL", "2"), 0) << qvCfgValErr_get_valmsg(valerr_);
    EXPECT_EQ(flags_of("BOILER"), "S");
    EXPECT_EQ(flags_of("BOILER.LEVEL"), "M");
    ASSERT_EQ(add("BOILER.TEMP", "2"), 0);
    EXPECT_EQ(flags_of("BOILER"), "S");

    struct Case {
        const char* what;
        const char* name;
        const char* dimen;
        const char* domain;
        const char* column;
    };
    // One rule covers all three cases, so they share a message, and the column tells them apart. A
    // missing structure is reported on TAGDOMAIN, as a different domain is.
    const Case refused[] = {
        {"structure missing", "KETTLE.LEVEL", "", "SHARED", "TAGDOMAIN"},
        {"other domain", "BOILER.FLOW", "2", "USER", "TAGDOMAIN"},
        {"other dimensions", "BOILER.FLOW", "10", "SHARED", "TAGDIMEN"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(add(c.name, c.dimen, c.domain), QVCFG_E_VALERR);
        EXPECT_STREQ(qvCfgValErr_get_fldname(valerr_), c.column);
        EXPECT_STREQ(qvCfgValErr_get_valmsg(valerr_), "The domain or dimensions of the member differ from its structure");
    }
    // A refused add must leave no row behind.
    EXPECT_EQ(flags_of("KETTLE.LEVEL"), "<missing>");
}

TEST_F(TagApi, AddingIsRefusedForABadTagOrDuringASelection) {
    ASSERT_EQ(add("BOILER"), 0);
    // A name already in use has a code of its own and is not reported as a validation error.
    EXPECT_EQ(add("BOILER"), QVCFG_E_REFEXIST);
    struct Case {
        const char* what;
        const char* name;
        const char* dimen;
        const char* type;
        const char* column;
    };
    // Each row breaks one rule and leaves the other values valid, so the reported column points to
    // that rule. In the third case each dimension is a plain number, and their product of
    // 1,000,000 is what is refused.
    const Case refused[] = {
        {"bad name", "9BOILER", "", "ANALOG", "TAGNAME"},
        {"bad dimensions", "KETTLE", "10,x", "ANALOG", "TAGDIMEN"},
        {"too many elements", "KETTLE", "1000,1000", "ANALOG", "TAGDIMEN"},
        {"unknown type", "KETTLE", "", "NOSUCH", "TAGTYPE"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(add(c.name, c.dimen, "SHARED", c.type), QVCFG_E_VALERR);
        EXPECT_STREQ(qvCfgValErr_get_fldname(valerr_), c.column);
    }
    ASSERT_EQ(qvCfgObj_select_begin(object_), 0);
    // The same tag is accepted once the selection has ended, so the refusal comes from the open
    // selection and not from the values.
    EXPECT_EQ(add("KETTLE"), QVCFG_E_SELBEGUN);
    qvCfgObj_select_end(object_);
    EXPECT_EQ(add("KETTLE"), 0);
}

TEST_F(TagApi, ANameBetweenTwoTagsFindsTheLaterOne) {
    ASSERT_EQ(qvCfgObj_select_begin(object_), 0);
    EXPECT_EQ(qvCfgObj_select_name(object_, "TANK", tag_), 0);
    EXPECT_EQ(attr(QVCFGTAG_ATTR_FLAGS), "S");
    // NOTFOUND still moves: the tag is filled from the next name in order and the walk can
    // continue there. A caller that needs an exact match must check the code and not the tag.
    EXPECT_EQ(qvCfgObj_select_name(object_, "PUMP", tag_), QVCFG_E_NOTFOUND);  // PUMP1 follows
    EXPECT_EQ(attr(QVCFGTAG_ATTR_NAME), "PUMP1");
    ASSERT_EQ(qvCfgObj_select_next(object_, tag_), 0);  // the walk goes on from there
    EXPECT_EQ(attr(QVCFGTAG_ATTR_NAME), "SETPOINT");
    // Nothing sorts behind ZZZ, so there is no later tag to land on and the code differs from
    // NOTFOUND.
    EXPECT_EQ(qvCfgObj_select_name(object_, "ZZZ", tag_), QVCFG_E_ENDOFSEL);
    qvCfgObj_select_end(object_);
    EXPECT_EQ(qvCfgObj_select_name(object_, "TANK", tag_), QVCFG_E_NOSELBGN);
    EXPECT_EQ(tag_names(), (Names{"ALARMACK", "FLOW", "MOTOR", "OPERATOR", "PUMP1", "SETPOINT", "TANK",
                                  "TANK.LEVEL", "TANK.TEMP"}));
    int32_t count = 0;
    ASSERT_EQ(qvCfgObj_select_begin(object_), 0);
    EXPECT_EQ(qvCfgObj_count(object_, &count), 0);
    EXPECT_EQ(count, 9);
    qvCfgObj_select_end(object_);
}

TEST_F(TagApi, TheUsesOfATagComeInKeyOrder) {
    ASSERT_EQ(qvCfgXREF_select_begin(xref_), 0);
    char text[33];
    // TANK.LEVEL is named by three rows: an alarm, a logging and a scaling row.
    ASSERT_EQ(qvCfgXREF_select_name(xref_, "TANK.LEVEL", ref_), 0);
    Names uses;
    for (int i = 0; i < 3; ++i) {
        qvCfgXREF_get_attrval(ref_, QVCFGXREF_ATTR_CTNAME, text, sizeof text);
        uses.push_back(text);
        // The third pass takes no step, which leaves the position on the last use of TANK.LEVEL.
        // The step after the loop then crosses to the next name, because the walk does not stop
        // where the name changes.
        if (i < 2) {
            ASSERT_EQ(qvCfgXREF_select_next(xref_, ref_), 0);
        }
    }
    EXPECT_EQ(uses, (Names{"ALMDEF", "LOGDEF", "SCALE"}));
    ASSERT_EQ(qvCfgXREF_select_next(xref_, ref_), 0);
    qvCfgXREF_get_attrval(ref_, QVCFGXREF_ATTR_NAME, text, sizeof text);
    EXPECT_STREQ(text, "TANK.TEMP");
    // The part "TANK.L" is no match. As with tags, the lookup lands on the first name behind it.
    EXPECT_EQ(qvCfgXREF_select_name(xref_, "TANK.L", ref_), QVCFG_E_NOTFOUND);
    qvCfgXREF_get_attrval(ref_, QVCFGXREF_ATTR_NAME, text, sizeof text);
    EXPECT_STREQ(text, "TANK.LEVEL");
    qvCfgXREF_select_end(xref_);
}

TEST_F(TagApi, AReferencedTagIsNotDeleted) {
    ASSERT_EQ(qvCfgObj_select_begin(object_), 0);
    ASSERT_EQ(qvCfgObj_select_name(object_, "MOTOR", tag_), 0);
    EXPECT_EQ(qvCfgObj_select_delete(object_), QVCFG_E_REFEXIST);
    ASSERT_EQ(qvCfgObj_select_name(object_, "TANK", tag_), 0);  // through its members
    // Nothing needs to name TANK itself: TANK.LEVEL and TANK.TEMP are in use, and that blocks the
    // structure they belong to.
    EXPECT_EQ(qvCfgObj_select_delete(object_), QVCFG_E_REFEXIST);
    qvCfgObj_select_end(object_);
    EXPECT_EQ(qvCfgObj_select_delete(object_), QVCFG_E_NOSELBGN);
    // A structure with a member but no uses can be deleted. The final list is that of the
    // untouched sample, so BOILER.LEVEL must have gone along with BOILER.
    ASSERT_EQ(add("BOILER", "2"), 0);
    ASSERT_EQ(add("BOILER.LEVEL", "2"), 0);
    ASSERT_EQ(qvCfgObj_select_begin(object_), 0);
    ASSERT_EQ(qvCfgObj_select_name(object_, "BOILER", tag_), 0);
    EXPECT_EQ(qvCfgObj_select_delete(object_), 0);
    qvCfgObj_select_end(object_);
    EXPECT_EQ(tag_names(), (Names{"ALARMACK", "FLOW", "MOTOR", "OPERATOR", "PUMP1", "SETPOINT", "TANK",
                                  "TANK.LEVEL", "TANK.TEMP"}));
}

TEST_F(TagApi, TheExpressionPairIsOneEntryPointUnderBothNames) {
    // The casts compare bare addresses, so two functions that merely behave alike would fail here.
    EXPECT_EQ(reinterpret_cast<void*>(&qvCfgObj_evaluate_expr), reinterpret_cast<void*>(&qvCfgXREF_evaluate_expr));
    EXPECT_EQ(reinterpret_cast<void*>(&qvCfgObj_destroy_expr), reinterpret_cast<void*>(&qvCfgXREF_destroy_expr));
    QVCFG_EXPR* expr = nullptr;
    ASSERT_EQ(qvCfgObj_create_expr(object_, "TAGTYPE = \"DIGITAL\"", &expr), 0);
    ASSERT_EQ(qvCfgObj_select_begin(object_), 0);
    ASSERT_EQ(qvCfgObj_select_name(object_, "MOTOR", tag_), 0);
    // An expression made for the object table is evaluated under the other family's name, on the
    // tag just selected. A match is 0 and a mismatch is QVCFG_E_NOEXPRMATCH, so the result must
    // not be used as a boolean.
    EXPECT_EQ(qvCfgXREF_evaluate_expr(expr), 0);
    ASSERT_EQ(qvCfgObj_select_name(object_, "FLOW", tag_), 0);
    EXPECT_EQ(qvCfgObj_evaluate_expr(expr), QVCFG_E_NOEXPRMATCH);
    qvCfgObj_select_end(object_);
    EXPECT_EQ(qvCfgXREF_destroy_expr(&expr), 0);
    // Creating an expression is not shared in this way: the cross-reference call checks the table
    // and refuses the object table.
    EXPECT_EQ(qvCfgXREF_create_expr(object_, "XREFNAME = \"A\"", &expr), QVCFG_E_INVARG);
}

}  // namespace
