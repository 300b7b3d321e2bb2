// Texts that the rebuilds put verbatim into a batch file, which a command interpreter runs, or
// into a tool's command line, which is split into its arguments. A text that could change what
// the line runs (end it, add a command, expand a variable, escape a quote) is refused before
// anything is written or started.
#pragma once

#include <string_view>

namespace launcher {

// What may stand where: in a batch file '%' expands a variable; on a tool's command line it is
// a character like any other.
enum class TextPlace { batch_file, tool_line };

// A value on a SET line of a batch file, unquoted: no control character, '%', '"', '&', '|',
// '<', '>' or '^'.
bool is_set_line_value(std::string_view text);

// The directory of "-a<dir>": no control character or '"', no '%' in a batch file, and no '\'
// at its end, which would escape the closing quote.
bool is_quoted_directory(std::string_view text, TextPlace place);

// Arguments after a tool's name: no control character, no '%' in a batch file, balanced double
// quotes and none of '&', '|', '<', '>', '^' outside them.
bool is_argument_text(std::string_view text, TextPlace place);

}  // namespace launcher
