// Reading and setting the values of columns, select, domain and sequence fields through the API.
#pragma once

#include <cstdint>

// Copies at most length - 1 characters of value into buffer and terminates it; 0, -2 for a
// null buffer or a length below 1, -7 when there is no value buffer (its table is closed).
int32_t api_value_read(const char* value, char* buffer, int32_t length);

// Copies at most width characters of text into value (width + 1 characters) and clears the
// rest of it, so that a shorter text leaves nothing of the old one behind; 0, -2 for a null
// text, -7 without a value buffer.
int32_t api_value_write(char* value, int32_t width, const char* text);
