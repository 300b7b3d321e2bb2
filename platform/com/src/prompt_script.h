// The prompt script: answers one a line, taken in order by every process that shares it.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace com::prompt {

struct ScriptLine {
  std::string kind;  // the first word: msgbox, input, file, menu, form
  std::string rest;  // what follows it after one blank, as written
  int number = 0;    // from 1
};

struct ScriptAnswer {
  bool scripted = false;           // QV_PROMPT_SCRIPT is set
  std::optional<ScriptLine> line;  // the line taken; nothing when none was left or taken
};

// The next line of the script, taken when take says so (always for a question that must be
// answered); the position moves on only for a line taken.
ScriptAnswer next_line(const std::function<bool(const ScriptLine &)> &take);

}  // namespace com::prompt
