/*
 * Checks how com::ServerCommand reads a program's arguments, both for its switches and one by one.
 * A table of argument lists is run against the three switch answers, then a command built from
 * argc and argv is taken apart.
 */
#include <gtest/gtest.h>

#include "com/server_command.h"

namespace {

using Arguments = std::vector<std::string>;

// Case does not matter and either - or / opens a switch. A registration switch must match
// everything from it to the end of the line, so "extra" behind it spoils the match while
// "-Embedding" before it does not.
TEST(ServerCommand, RegistrationSwitchesMatchWithAllThatFollows) {
  struct Case {
    Arguments arguments;
    bool registers, unregisters, by_layer;
  } cases[] = {
      {{"-RegServer"}, true, false, false},
      {{"/regserver"}, true, false, false},
      {{"-REGSERVER"}, true, false, false},
      {{"-RegServerX"}, false, false, false},
      {{"-RegServer", "extra"}, false, false, false},
      {{"-Embedding", "-RegServer"}, true, false, true},
      {{"/UnregServer"}, false, true, false},
      {{"-Embedding"}, false, false, true},
      {{"/automation"}, false, false, true},
      {{"/home/u/RegServer"}, false, false, false},
      {{}, false, false, false},
  };
  for (const Case &c : cases) {
    com::ServerCommand command(c.arguments);
    std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(c.registers, command.registers()) << shown;
    EXPECT_EQ(c.unregisters, command.unregisters()) << shown;
    EXPECT_EQ(c.by_layer, command.by_layer()) << shown;
  }
}

TEST(ServerCommand, ArgumentsAreFlagsOrPlainParametersByPosition) {
  // Six entries give five arguments, because the program's own path is left out; positions count
  // from 1, so "-RegServer" stands at 2.
  const char *argv[] = {"/usr/bin/prog", "/home/u/app", "-RegServer", "extra", "/x", "-"};
  com::ServerCommand command(6, argv);
  const auto &arguments = command.arguments();
  ASSERT_EQ(5u, arguments.size());
  EXPECT_FALSE(arguments[0].flag);
  EXPECT_EQ("/home/u/app", arguments[0].text);
  EXPECT_TRUE(arguments[1].flag);
  EXPECT_EQ("RegServer", arguments[1].text);
  EXPECT_EQ(2, arguments[1].position);
  EXPECT_FALSE(arguments[2].flag);
  EXPECT_EQ(3, arguments[2].position);
  EXPECT_TRUE(arguments[3].flag);
  EXPECT_EQ("x", arguments[3].text);
  // A dash with nothing behind it is a plain parameter.
  EXPECT_FALSE(arguments[4].flag);
  // Compared alone, the flag is there, though the server switch is not.
  EXPECT_TRUE(command.has_flag("regserver"));
  EXPECT_FALSE(command.registers());
}

}  // namespace
