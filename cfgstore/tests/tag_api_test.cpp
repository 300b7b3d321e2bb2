#include <gtest/gtest.h>

#include "model/model.h"
#include "qvcfg.h"
#include "session_fixture.h"

namespace {

class TagApi : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        ASSERT_EQ(open(), 0);
    }
};

TEST_F(TagApi, TheSessionHandsOutItsObjectAndCrossReferenceTables) {
    QVCFG_CDB* object = nullptr;
    QVCFG_CDB* xref = nullptr;
    ASSERT_EQ(qvCfgObj_get_cdb(sess_, &object), 0);
    ASSERT_EQ(qvCfgXREF_get_cdb(sess_, &xref), 0);
    EXPECT_NE(object->flags & CDB_RSVD_OBJECT, 0u);
    EXPECT_NE(xref->flags & CDB_RSVD_XREF, 0u);
    EXPECT_EQ(qvCfgObj_get_cdb(nullptr, &object), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgXREF_get_cdb(sess_, nullptr), QVCFG_E_INVARG);
}

}  // namespace
