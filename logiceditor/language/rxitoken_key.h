// The key file of the logic language's keywords: one keyword and its token number a line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace exprit {

struct KeyFileWords {
  std::vector<std::string> keywords;
  std::vector<std::string> tokens;  // decimal token numbers, as written
};

// The words of the file's text. Lines are read as a text stream reads them, at most 254
// characters at a time (the rest of a longer line is the next line), CR LF as LF; each is cut at
// blanks: the first field is the keyword, the next its token ("" when absent), the rest ignored.
// A field keeps what ends it, so the keyword of a one-field line carries its line end. Empty
// text gives no lines.
KeyFileWords ParseKeyFileText(std::string_view text);

// Replaces words with the file's when the file holds at least one line; a file that cannot be
// opened or read leaves words as they were. False then.
bool ReadKeyFile(const std::string &native_path, KeyFileWords &words);

}  // namespace exprit
