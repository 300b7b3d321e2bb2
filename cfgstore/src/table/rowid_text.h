// Row identifiers: a new globally unique identifier in its 38-character braced text form.
#pragma once

#include <cstddef>
#include <cstdint>

// Room for the text and its terminator, as callers allocate it.
inline constexpr size_t ROWID_TEXT_SIZE = 40;

// Writes the text of 16 identifier bytes, upper case, into buffer (at least 39 characters);
// answers 0, or -1 for the all-zero identifier, which names no row.
int32_t rowid_text_of_bytes(const uint8_t bytes[16], char* buffer);

// A new identifier from the system's random source, written into buffer, or into a new heap
// buffer of ROWID_TEXT_SIZE characters (the caller frees it) when buffer is null.
// Answers the buffer, or null when no identifier could be made (nothing is allocated then).
char* rowid_new_text(char* buffer);
