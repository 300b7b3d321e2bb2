/* The library's own printf-style formatter.
 *
 * Conversions: d i u o x X c s f e E g G, flags - + 0, width and precision as digits or *,
 * and an optional l (integers are 32 bits either way: pass int32_t). Real numbers use the
 * library's own digit generation: three-digit exponents (1.500000e+000), "+INF", "-INF" and
 * "NaN". Any other conversion character is written as it stands and takes no argument.
 * Nothing is written past the buffer of the bounded forms; every caller inside the project
 * uses them. */
#ifndef QV_COMMON_FORMAT_H
#define QV_COMMON_FORMAT_H

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bounded formatting. */

/* Formats into buffer (size bytes with the terminator) and terminates it; answers the number
 * of characters written without the terminator, or -1 with an empty buffer when the result
 * does not fit (it is never cut), when buffer or format is null, or when size is 0. */
int32_t format_snprintf(char *buffer, size_t size, const char *format, ...);
/* format_snprintf with an argument list. */
int32_t format_vsnprintf(char *buffer, size_t size, const char *format, va_list args);

/* Unbounded formatting, for callers that can prove the room for the whole result. */

/* Formats into buffer and terminates it; answers the number of characters written without the
 * terminator (-1 for a null buffer or format). */
int32_t format_sprintf(char *buffer, const char *format, ...);
/* format_sprintf with an argument list. */
int32_t format_vsprintf(char *buffer, const char *format, va_list args);

#ifdef __cplusplus
}
#endif

#endif
