// Through the shared library's exported API only.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "acfile/constant_table.h"
#include "qvcfg.h"

namespace {

TEST(Constants, EveryNameRoundTripsAndEachValueNamesItsFirstRow) {
    std::map<int32_t, std::string> first_name;
    for (const ConstantRow& row : kConstantTable) {
        // emplace leaves an existing entry alone, so a value shared by several rows keeps the name
        // of the first of them.
        first_name.emplace(row.value, row.name);
        int32_t value = 12345;
        ASSERT_EQ(qvCfg_get_define_value(row.name, &value), QVCFG_E_GOOD) << row.name;
        EXPECT_EQ(value, row.value) << row.name;
    }
    for (const ConstantRow& row : kConstantTable) {
        const char* name = nullptr;
        ASSERT_EQ(qvCfg_get_define_name(row.value, &name), QVCFG_E_GOOD) << row.name;
        EXPECT_EQ(name, first_name.at(row.value)) << row.name;
    }
    const char* name = nullptr;
    qvCfg_get_define_name(0, &name);
    EXPECT_STREQ(name, "QVCFG_E_GOOD");
    qvCfg_get_define_name(1, &name);
    EXPECT_STREQ(name, "QVCFG_MBOX_OKCANCEL");
}

TEST(Constants, UnknownNamesAndValuesAreRefused) {
    int32_t value = 7;
    EXPECT_EQ(qvCfg_get_define_value("qvcfg_e_good", &value), QVCFG_E_NOTFOUND);
    // value held 7 before the call: a failed lookup resets it to 0, which is also the value of
    // QVCFG_E_GOOD, so only the return code tells the two apart.
    EXPECT_EQ(value, 0);
    EXPECT_EQ(qvCfg_get_define_value(nullptr, &value), QVCFG_E_INVARG);
    // A null result pointer is accepted, which leaves a plain test of whether the name exists; a
    // null name is refused.
    EXPECT_EQ(qvCfg_get_define_value("QVCFG_E_MEMORY", nullptr), QVCFG_E_GOOD);

    const char* name = "x";
    EXPECT_EQ(qvCfg_get_define_name(0x999, &name), QVCFG_E_NOTFOUND);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(qvCfg_get_define_name(0x409, nullptr), QVCFG_E_GOOD);
}

}  // namespace
