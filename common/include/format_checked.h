/* Formatting with texts that come from outside the program (catalogue texts used as formats).
 * The caller states the kinds of the arguments it passes; a text whose conversions ask for
 * other kinds, or for more arguments than were given, is never formatted with them. */
#pragma once

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when every argument that format's conversions take (including '*' widths and
 * precisions) matches kinds in order: 'd' int32_t, 's' text, 'f' double; else 0. Fewer
 * conversions than kinds match. */
int32_t format_matches(const char* format, const char* kinds);

/* format_snprintf of format with the arguments described by kinds when they match; otherwise
 * the format text as it stands followed by each argument in its plain form after a blank.
 * Answers as format_snprintf: the length, or -1 and an empty buffer when it does not fit. */
int32_t format_checked(char* buffer, size_t size, const char* format, const char* kinds, ...);
/* format_checked with an argument list. */
int32_t format_vchecked(char* buffer, size_t size, const char* format, const char* kinds,
                        va_list args);

#ifdef __cplusplus
}
#endif
