#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tagdb_fixture.h"
#include "tags/tgedit_check.h"
#include "tags/tgedit_record.h"

namespace {

class TgeditCheck : public TagDbTest {
protected:
    void SetUp() override {
        TagDbTest::SetUp();
        add_tag("MOTOR", "", "10,20");
        add_tag("TANK", "S");
        add_tag("TANK.LEVEL", "M");
        add_tag("VESSEL.LEVEL", "M");
        add_tag("PUMP");
    }
};

struct CheckCase {
    const char* what;
    const char* old_name;
    const char* old_dimen;
    uint32_t mask;
    const char* field;  // "type", "domain", "dimen", "msglen" or "name"
    const char* value;
    const char* message;  // null: the change passes
};

TEST_F(TgeditCheck, ChangesAreCheckedAgainstTheReferences) {
    const CheckCase cases[] = {
        {"accepted type", "MOTOR", "10,20", TAG_CHG_TYPE, "type", "DIGITAL", nullptr},
        {"type no column takes", "MOTOR", "10,20", TAG_CHG_TYPE, "type", "STRING",
         "Type STRING is not accepted by every column that references the tag"},
        {"visible domain", "MOTOR", "10,20", TAG_CHG_DOMAIN, "domain", "USER", nullptr},
        {"domain out of sight", "MOTOR", "10,20", TAG_CHG_DOMAIN, "domain", "OTHER",
         "Domain OTHER is not visible from every row that references the tag"},
        {"narrower unused part", "MOTOR", "10,20", TAG_CHG_DIMEN, "dimen", "10,5", nullptr},
        {"narrower used part", "MOTOR", "10,20", TAG_CHG_DIMEN, "dimen", "9,20",
         "Dimension 0 must keep at least 10 elements"},
        {"fewer dimensions", "MOTOR", "10,20", TAG_CHG_DIMEN, "dimen", "200",
         "The number of dimensions cannot change while the tag is referenced"},
        {"scalar to array", "PUMP", "", TAG_CHG_DIMEN, "dimen", "5",
         "The number of dimensions cannot change while the tag is referenced"},
        {"malformed list", "MOTOR", "10,20", TAG_CHG_DIMEN, "dimen", "10,x", "Bad dimension list 10,x"},
        {"empty size", "MOTOR", "10,20", TAG_CHG_DIMEN, "dimen", "10,0", "Bad array size 10,0"},
        {"size over the limit", "MOTOR", "10,20", TAG_CHG_DIMEN, "dimen", "70000,1", "Bad array size 70000,1"},
        {"longest message", "MOTOR", "10,20", TAG_CHG_MSGLEN, "msglen", "65536", nullptr},
        {"no message", "MOTOR", "10,20", TAG_CHG_MSGLEN, "msglen", "", nullptr},
        {"message too long", "MOTOR", "10,20", TAG_CHG_MSGLEN, "msglen", "65537",
         "Message length 65537 is too long"},
        {"message not a number", "MOTOR", "10,20", TAG_CHG_MSGLEN, "msglen", "12a",
         "Message length 12a is not a number"},
        {"free name", "MOTOR", "10,20", TAG_CHG_NAME, "name", "DRIVE", nullptr},
        {"name with subscripts", "MOTOR", "10,20", TAG_CHG_NAME, "name", "MOTOR[2]", "Bad tag name MOTOR[2]"},
        {"name with an extension", "MOTOR", "10,20", TAG_CHG_NAME, "name", "DRIVE.X", "Bad tag name DRIVE.X"},
        {"badly formed name", "MOTOR", "10,20", TAG_CHG_NAME, "name", "9DRIVE", "Bad tag name 9DRIVE"},
        {"existing name", "MOTOR", "10,20", TAG_CHG_NAME, "name", "PUMP", "Tag PUMP exists already"},
        {"structure to a free name", "TANK", "", TAG_CHG_NAME, "name", "BOILER", nullptr},
        {"existing member name", "TANK", "", TAG_CHG_NAME, "name", "VESSEL",
         "Tag VESSEL.LEVEL exists already"},
        {"untouched attribute", "MOTOR", "10,20", TAG_CHG_DESCR, "type", "STRING", nullptr},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        shown().clear();
        QVCFG_TGEDIT edit;
        ASSERT_EQ(tagdb_read_tag(object_, c.old_name, &edit.old_tag), 0);
        edit.new_tag = edit.old_tag;
        edit.type_candidates = {"ANALOG", "DIGITAL"};
        edit.domain_candidates = {{"SHARED", ""}, {"USER", "SHARED"}};
        edit.dim_count = c.old_dimen[0] == '\0' ? 0 : 2;
        edit.used_extents[0] = 10;  // [9][4] in use
        edit.used_extents[1] = 5;
        edit.change_mask = c.mask;
        char* field = std::strcmp(c.field, "type") == 0     ? edit.new_tag.type
                      : std::strcmp(c.field, "domain") == 0 ? edit.new_tag.domain
                      : std::strcmp(c.field, "dimen") == 0  ? edit.new_tag.dimen
                      : std::strcmp(c.field, "msglen") == 0 ? edit.new_tag.msglen
                                                             : edit.new_tag.name;
        std::strcpy(field, c.value);
        EXPECT_EQ(tgedit_check_change(&edit), c.message != nullptr ? -1 : 0);
        if (c.message == nullptr) {
            EXPECT_TRUE(shown().empty());
            continue;
        }
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].caption, "Canceled");
        EXPECT_EQ(shown()[0].message, c.message);
    }
}

}  // namespace
