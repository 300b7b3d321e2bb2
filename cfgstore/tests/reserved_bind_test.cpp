// The element-length column that the type table must have: SEGELEMSIZ under the compatibility
// rule (QV6COMPAT true or yes, or the switch on whatever QV6COMPAT says), else SEGELEMLEN.
#include <optional>
#include <string>
#include <vector>

#include "model_fixture.h"
#include "session_fixture.h"

using ReservedBindTest = SessionTest;

TEST_F(ReservedBindTest, ElementLengthColumnFollowsTheCompatibilityRule) {
    struct Case {
        bool older_column;  // the type table has SEGELEMSIZ instead of SEGELEMLEN
        const char* environment;
        int32_t switch_on;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {false, nullptr, 0, QVCFG_E_GOOD},    {false, "yes", 0, QVCFG_E_APPOPEN},
        {false, nullptr, 1, QVCFG_E_APPOPEN}, {true, "yes", 0, QVCFG_E_GOOD},
        {true, "TRUE", 0, QVCFG_E_GOOD},      {true, "false", 1, QVCFG_E_GOOD},
        {true, "false", 0, QVCFG_E_APPOPEN},  {true, nullptr, 0, QVCFG_E_APPOPEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.older_column ? "SEGELEMSIZ" : "SEGELEMLEN") + " QV6COMPAT=" +
                     (c.environment ? c.environment : "unset") + " switch " +
                     std::to_string(c.switch_on));
        fresh_copy(dir_);
        if (c.older_column) {
            edit("install/ac/type.ac", "\"SEGELEMLEN\"", "\"SEGELEMSIZ\"");
            rebuild_tables();
        }
        CompatEnvironment environment(c.environment);
        qvCfgSess_set_qv6_compat(c.switch_on);
        EXPECT_EQ(open(), c.expected);
        if (sess_ != nullptr) {
            EXPECT_EQ(qvCfgSess_close(&sess_), QVCFG_E_GOOD);
        }
    }
}

// The switch lasts one session: closing switches it off, and so does a failed binding.
TEST_F(ReservedBindTest, CompatibilitySwitchIsOffAfterEveryClose) {
    edit("install/ac/type.ac", "\"SEGELEMLEN\"", "\"SEGELEMSIZ\"");
    rebuild_tables();
    CompatEnvironment environment(nullptr);
    EXPECT_EQ(qvCfgSess_set_qv6_compat(1), 1);
    ASSERT_EQ(open(), QVCFG_E_GOOD);
    ASSERT_EQ(qvCfgSess_close(&sess_), QVCFG_E_GOOD);
    EXPECT_FALSE(qv6_compat_on());
    EXPECT_EQ(open(), QVCFG_E_APPOPEN);

    qvCfgSess_set_qv6_compat(1);
    remove("app/domain.cdb");
    EXPECT_EQ(open(), QVCFG_E_CDBOPEN);
    EXPECT_FALSE(qv6_compat_on());
}
