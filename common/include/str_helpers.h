/* String helpers shared by the library and the console programs. Texts are bytes; letter case
 * changes touch only the ASCII letters, whatever the process locale. */
#ifndef QV_COMMON_STR_HELPERS_H
#define QV_COMMON_STR_HELPERS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Appending and copying. */

/* Appends source to the text in destination, a buffer of size bytes: copies at most size less
 * the text's length characters and terminates the result only when it is shorter than size (a
 * full buffer is left unterminated, as callers expect); answers destination. The text's length
 * is counted within size only; a null source appends nothing. */
char *str_append(char *destination, const char *source, size_t size);
/* A heap copy of text (the caller frees it with free()), or null for null or out of memory. */
char *str_dup(const char *text);
/* A pointer to the terminator of text. */
char *str_end(const char *text);

/* Letter case and white space, in place. */

/* Lower-cases text; answers text. */
char *str_lower(char *text);
/* Lower-cases text; answers a pointer to its terminator. */
char *str_lower_in_place(char *text);
/* Upper-cases text; answers text. */
char *str_upper(char *text);
/* Removes trailing white space; answers text (null for null). */
char *str_trim_right(char *text);

/* Path texts. */

/* Upper-cases text and turns every '/' into '\'; answers text (null for null). */
char *path_text_upper(char *text);
/* 1 when text begins with '\' or '/', else 0 (also for null). */
int32_t is_separator(const char *text);

#ifdef __cplusplus
}
#endif

#endif
