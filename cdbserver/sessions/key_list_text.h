// The entries of a key file as RetrieveKeys gives them, read from the file's text.
#pragma once

#include <istream>
#include <string>
#include <string_view>

namespace cdbserver {

// One list of the entries of the lines of text, each line ended by LF or CR LF: the text of
// each entry line before its first "|", blanks trimmed at both ends (a tab stays), each item
// followed by "," and the last "," removed. A line whose trimmed text starts with "*" is a
// comment; a blank line is passed over.
std::string KeyListText(std::istream &text);

// Whether name can be a key file's name: letters, digits, "_", "-" and ".", not "." or "..".
bool IsKeyFileName(std::string_view name);

}  // namespace cdbserver
