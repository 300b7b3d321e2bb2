// The budget's slot count can be set only before its first use, so each case runs in a fresh
// process of its own (the thread-safe death-test style starts the program again).
#include <gtest/gtest.h>

#include <cstdlib>

#include "sql/sql_budget.h"

namespace {

// Reserves catalogue-sized shares of 2 units until the budget refuses; exits with their count.
[[noreturn]] void count_catalogues(int32_t slots) {
    budget_set_slots(slots);
    int count = 0;
    while (budget_reserve(2, nullptr) >= 0) ++count;
    budget_set_slots(200);  // too late: the budget is in use
    while (budget_reserve(2, nullptr) >= 0) ++count;
    std::exit(count);
}

}  // namespace

TEST(SqlBudget, SlotCountIsClampedToFortyThroughTwoHundred) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(count_catalogues(10), testing::ExitedWithCode(20), "");
    EXPECT_EXIT(count_catalogues(100), testing::ExitedWithCode(50), "");
    EXPECT_EXIT(count_catalogues(500), testing::ExitedWithCode(100), "");
}
