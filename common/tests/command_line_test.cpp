/*
 * Tests how a command line is split into arguments, and that looking up a program gives an empty
 * string when there is no such file.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

// Backslashes are literal unless a quote follows: then each pair gives one, and an odd one left
// over makes the quote literal. In the first word they stay as written, so "c:\dir\\" keeps both.
TEST(CommandLine, SplitsByTheWindowsRules) {
  const struct {
    const char *line;
    Arguments expected;
  } cases[] = {
      {"  prog  a\tb  ", {"prog", "a", "b"}},
      {R"("C:\Program Files\x.exe" "a b" c)", {R"(C:\Program Files\x.exe)", "a b", "c"}},
      {R"(p a\\b c\)", {"p", R"(a\\b)", R"(c\)"}},
      {R"(p a\"b)", {"p", R"(a"b)"}},
      {R"(p a\\"b c")", {"p", R"(a\b c)"}},
      {R"(p a\\\"b)", {"p", R"(a\"b)"}},
      {R"(p "a""b" "")", {"p", R"(a"b)", ""}},
      {R"(p "say \"hi\"")", {"p", R"(say "hi")"}},
      {R"(p x"y z"w)", {"p", "xy zw"}},
      {R"("c:\dir\\" x)", {R"(c:\dir\\)", "x"}},
      {R"(p;ls a|b)", {"p;ls", "a|b"}},
      {"", {}},
      {" \t", {}},
  };
  for (const auto &c : cases) EXPECT_EQ(c.expected, qv::command::split_command_line(c.line)) << c.line;
}

TEST(CommandLine, ResolvesNoProgramThatIsNotThere) {
  EXPECT_EQ("", qv::command::resolve_program("qv_no_such_program_anywhere"));
  EXPECT_EQ("", qv::command::resolve_program(R"(C:\qv_no_such_dir\tool.exe)"));
  EXPECT_EQ("", qv::command::resolve_program("/tmp"));  // a directory is no program
  EXPECT_EQ("", qv::command::resolve_program(""));
}

}  // namespace
