// Texts of the model records: heap copies (str_dup) freed with free(), and comparisons.
#pragma once

#include <cstddef>
#include <string>

// A heap copy of text (null for null text); null when memory runs out.
char* model_strdup(const char* text);

// Replaces *slot by a copy of text; false (and *slot kept) when memory runs out.
bool model_replace(char** slot, const char* text);

// True when text is null or holds only white space.
bool text_is_blank(const char* text);

// Copies text into field, padded with spaces to width characters; no terminator is written.
void text_copy_padded(char* field, const char* text, size_t width);

// True when a and b are equal without regard to letter case (null equals nothing).
bool text_equal_nocase(const char* a, const char* b);

// True when a and b are equal exactly (null equals nothing).
bool text_equal(const char* a, const char* b);

// True when text is a non-empty name of letters, digits, '_', '-' and the characters of
// extra (a name that becomes part of a path can then hold no separator or other path syntax).
bool text_is_bare_name(const char* text, const char* extra);

// A field's text without the blanks that pad it on the right ("" for null).
std::string text_trimmed_right(const char* value);
