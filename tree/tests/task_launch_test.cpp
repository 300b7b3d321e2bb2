// A program task's switches and the launch text its default action splits.
#include <gtest/gtest.h>

#include "content/task_launch.h"

namespace {

using qorvtree::ExecSwitchValue;
using qorvtree::TaskLaunchText;

// Checks, by tables of cases, the two text steps behind a program task. ExecSwitchValue takes one
// switch's quoted value out of a command line, empty when there is none; TaskLaunchText joins
// path, arguments and mark, with a NUL between the parts.
TEST(TaskLaunch, ASwitchValueIsFoundInAnyCaseAndEndsAtItsQuoteOrTheLine) {
  struct Case {
    const char *line, *name, *value;
  } cases[] = {
      {R"(-E"tedit" -a"A" -F"%s.dat")", "-A", "A"},
      {R"(-E"tedit" -A"A" -F"%s.dat")", "-F", "%s.dat"},
      {R"(-E"tedit" -F"unclosed)", "-F", "unclosed"},
      {R"(-E"tedit")", "-S", ""},
      {R"(-E"")", "-E", ""},
      {"-E", "-E", ""},
  };
  for (const Case &c : cases) EXPECT_EQ(c.value, ExecSwitchValue(c.line, c.name)) << c.line << " " << c.name;
}

// The s suffix keeps the text beyond the embedded NULs. A selection replaces %s in any case with
// its first slash turned into a backslash; one with a wildcard becomes -F"...".
TEST(TaskLaunch, TheLaunchTextHoldsThePathTheArgumentsAndTheAMark) {
  using namespace std::string_literals;
  struct Case {
    std::string a, f, s, launch;
  } cases[] = {
      {"A", "%s.dat", "", "/q/bin/tedit\0$%s.dat\0-A"s},
      {"", "x%S.y", "a/b.c/d", "/q/bin/tedit\0$xa\\b.c/d.y\0 "s},
      {"", "-p %s", "*.prg", "/q/bin/tedit\0$-p -F\"*.prg\"\0 "s},
      {"", "%s? ", "a?b", "/q/bin/tedit\0$-F\"a?b\"?\0 "s},
      {"A", "", "a/b", "/q/bin/tedit\0\0-A"s},
      {"", "no pattern  ", "s", "/q/bin/tedit\0$no pattern\0 "s},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.launch, TaskLaunchText("/q/bin/tedit", c.a, c.f, c.s)) << c.f << " " << c.s;
  }
}

}  // namespace
