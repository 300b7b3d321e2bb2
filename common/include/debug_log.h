/* The debug log: one file per user, in a directory of the user's own. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Appends one formatted text (the library's formatter) to idebug.out in $XDG_RUNTIME_DIR, or
 * else in the mode-0700 directory /tmp/qv-<uid>, and flushes it. The file is created empty
 * (mode 0600) at the first call of the process and stays open. Answers the length written,
 * 0 when the file cannot be made or the text does not fit the 4096-byte line. */
int32_t debug_log(const char* format, ...);

#ifdef __cplusplus
}
#endif
