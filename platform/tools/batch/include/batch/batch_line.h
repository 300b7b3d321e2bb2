// The lines that a rebuild batch file may hold, and nothing else: "@" before any of them, an
// empty line, "rem ...", ":label", "SET name=value", "if errorlevel N goto label", a program line
// split by the Windows command-line rules, and a program line whose output is searched:
// "<program line> | find "<text>" > nul:". Outside double quotes none may hold & | < > ^ (but
// the one | of the search), so a value expanded into a line cannot add a command to it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace batch {

struct Line {
    enum class Kind { nothing, label, set, if_errorlevel, program, program_find, refused };
    Kind kind = Kind::nothing;
    std::string name;               // the label, the variable, or the goto's label
    std::string value;              // SET's value (empty: the variable goes)
    int32_t level = 0;              // if errorlevel N
    std::vector<std::string> argv;  // program lines
    std::string find_text;          // what the search looks for
};

// Replaces each %NAME% by the variable's value (empty when it is not set); a lone % stays.
std::string expand(std::string_view line, const std::function<std::optional<std::string>(const std::string&)>& lookup);

// What one expanded line is; Kind::refused for any line that is not one of the forms.
Line parse_line(std::string_view line);

}  // namespace batch
