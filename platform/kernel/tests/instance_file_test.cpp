/*
 * Checks the text form of an instance file from both sides: what is printed must parse back to the
 * same state, and damaged text must give no instance at all. Both tests start from sample(), and
 * the damaged texts are made by editing its printed form.
 */
#include <gtest/gtest.h>

#include "instance_file.h"

namespace {

using kernel::detail::InstanceState;
using kernel::detail::parse_instance;
using kernel::detail::print_instance;

// The replacements in the second test search for these values, so change both together. The second
// task has an empty description and user to take empty fields through the round trip.
InstanceState sample() {
    InstanceState state;
    state.number = 3;
    state.owner = {1234, 987654};
    state.refusal = -5;
    state.dir = "/apps/my plant";
    state.name = "qvapp1";
    state.user = "op";
    state.tasks.push_back({7, {1300, 5}, true, 2, "rxl", "Compiled Math and Logic", "SHARED", "op"});
    state.tasks.push_back({8, {1301, 6}, false, 0, "OVERSEER", "", "SHARED", ""});
    return state;
}

TEST(InstanceFile, ReadsBackWhatItPrints) {
    std::optional<InstanceState> back = parse_instance(print_instance(sample()));
    ASSERT_TRUE(back);
    EXPECT_EQ(print_instance(sample()), print_instance(*back));
    // Comparing printed texts alone would miss a field that printing leaves out, so some fields
    // are checked directly.
    EXPECT_EQ("Compiled Math and Logic", back->tasks[0].descr);
    EXPECT_TRUE(back->tasks[0].stop);
    EXPECT_EQ(2u, back->tasks[0].signals);
}

TEST(InstanceFile, AFileNotWholeOrWellFormedIsNoInstance) {
    const std::string good = print_instance(sample());
    auto replaced = [&](const std::string& from, const std::string& to) {
        // The searched text must occur in the good file; otherwise find() gives npos and replace()
        // throws.
        std::string text = good;
        return text.replace(text.find(from), from.size(), to);
    };
    for (const std::string& bad :
         {good.substr(0, good.size() - 4), good.substr(0, good.size() - 1), std::string(), good + "task x\n",
          replaced("instance 3", "instance 0"), replaced("instance 3", "instance 3x"),
          replaced("owner 1234", "owner -1"), replaced("QVKERNEL 1", "QVKERNEL 2"), replaced("task 8", "task 7"),
          replaced("task 8", "task 0"), replaced("rxl\t", "rxl "), replaced(" 1 2 rxl", " 2 2 rxl"),
          replaced("name qvapp1\n", ""), replaced("refuse -5", "refuse -5\nrefuse 0"),
          replaced("user op", "colour red")}) {
        EXPECT_FALSE(parse_instance(bad)) << bad;
    }
}

}  // namespace
