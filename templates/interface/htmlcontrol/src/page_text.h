// Raw page text to the Windows-1252 bytes the controls hold: the page's encoding undone and
// character references decoded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace htmlcontrol::detail {

enum class Encoding { windows_1252, utf8 };

// Decodes raw bytes of a page in encoding: a UTF-8 character the code page lacks, or a byte of
// no well-formed sequence, becomes '?'; numeric references and the named references of HTML 4
// are decoded, an unknown or malformed one is kept as written.
std::string decode(std::string_view raw, Encoding encoding);

}  // namespace htmlcontrol::detail
