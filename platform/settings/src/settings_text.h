// Text helpers that reading and writing the settings files share.
#pragma once

#include <string>
#include <string_view>

#include "settings/settings.h"

namespace settings {

// Key paths and value names compare without regard to ASCII letter case.
bool same_text(std::string_view a, std::string_view b);
std::string_view trimmed(std::string_view text);

enum class ReadResult { ok, missing, failed };
ReadResult read_file(const std::string &path, std::string &contents);

// Reads the file of a scope: ok, missing (no directory or file) or unreadable.
Status read_scope_file(Scope scope, std::string &contents);

// The name of a section line "[name]", or false for another line.
bool section_name(std::string_view line, std::string_view &name);

}  // namespace settings
