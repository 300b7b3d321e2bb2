// One help topic in a help text file: a title line, then the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// At offset in the file, a title line of at most 126 characters with at least two commas (the
// title is what follows the second one; with one comma it is empty), then length bytes of text,
// both counted in bytes as the file holds them. The text comes back without the CR of each CR
// LF and the title with at most title_size - 1 characters. None when the file cannot be read,
// the offset or length is negative or runs past the end of the file, or the line has no comma.
std::optional<std::string> help_read_topic(const std::string& path, int32_t offset, int32_t length,
                                           std::string* title, size_t title_size);
