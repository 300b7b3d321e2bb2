/* Process, temporary-file and system helpers. */
#ifndef QV_COMMON_SYS_HELPERS_H
#define QV_COMMON_SYS_HELPERS_H

#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Processes. */

/* Runs a command line and waits for it: the line is split into arguments by the Windows
 * command-line rules and the program started without a shell; a program given with a
 * directory (Windows or native form, names matched without regard to letter case, a ".exe"
 * suffix naming the bare program) is taken from there, a bare name is searched on PATH. Answers the program's exit code, or -1 when it
 * cannot be started or its exit code cannot be read (it ended by a signal). */
int32_t run_command(const char *command_line);
/* Runs the program argv[0] with the null-terminated argument vector argv, without a shell,
 * in directory (null: the caller's current directory), and waits for it; the program is found
 * as run_command finds it. Answers as run_command. */
int32_t run_argv(const char *const *argv, const char *directory);
/* Suspends the calling thread for milliseconds (nothing for 0 or less). */
void sleep_ms(int32_t milliseconds);

/* Temporary files. */

/* A new, empty file of a unique name in the temporary directory ($TMPDIR, else /tmp), open
 * for reading and writing in binary; created race-free and already unlinked, so that it goes
 * away when closed, however that happens. Null when it cannot be created. */
FILE *temp_file_open(void);
/* Closes a stream of temp_file_open (or any other stream); the result of the close, -1 for
 * null. */
int32_t temp_file_close(FILE *stream);

/* System. */

/* The current drive as a number from 0 (A): always 2, the only drive (C) there is. */
int32_t current_drive(void);
/* Always -1. */
int32_t sys_unsupported(void);
/* A constant notice text of the library (static storage, not to be freed). */
const char *library_notice(void);

#ifdef __cplusplus
}
#endif

#endif
