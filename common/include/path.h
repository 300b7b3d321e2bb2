/* Path records: parsed paths with host, device, directory, file, pattern and version kept
 * apart, the directory scan, file status and the search along a directory list.
 * A text that does not fit its field is refused (-1 or null) and leaves the record as it was. */
#pragma once

#include <stdint.h>
#include <stdio.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PATH_MAGIC 0x4E50

typedef struct PATHREC {
    char host[64];            /* host or node name; empty when none */
    char device[64];          /* drive letter or device name, without its colon */
    char directory[256];      /* "/" separators; absolute when it begins with "/" */
    char file[128];           /* file name; during a scan, the current match */
    char pattern[128];        /* wildcard pattern for scans */
    char version[16];         /* version text */
    char version_pattern[16]; /* version text holding * or ? */
    uint32_t time;            /* packed last-write time; 0 when unknown */
    uint32_t size;            /* file size (low 32 bits); 0 when unknown */
    int32_t status;           /* -1 unknown or missing, 0 a file, 1 a directory */
    uint32_t magic;           /* PATH_MAGIC while the record is valid */
    void* scan;               /* the open directory scan, owned by the record; or null */
} PATHREC;

/* ---- Records ---- */

/* A new cleared record (status -1); the caller frees it with path_free. Null without memory. */
PATHREC* path_new(void);
/* A new record with the parts, time, size and status of rec and no scan; null on failure. */
PATHREC* path_copy(const PATHREC* rec);
/* Closes the record's scan, clears its magic and frees it; null is ignored. */
void path_free(PATHREC* rec);
/* Parses a full path into rec (cleared first) or, for null, into a new record.
 * Null when rec lacks the magic or a part does not fit (rec then unchanged). */
PATHREC* path_parse(PATHREC* rec, const char* text);
/* Sets host, device and directory from a directory text ("." / ".." / "[]" / "[-]" allowed);
 * file cleared, pattern kept. Returns rec (a new record for null), or null when refused. */
PATHREC* path_set_dir(PATHREC* rec, const char* text);
/* Sets rec (a new record for null) to the current directory; null when refused. */
PATHREC* path_cwd(PATHREC* rec);
/* Appends one directory level, or goes up one for ".." / "[-]"; 0, or -1 when refused. */
int32_t path_append_dir(PATHREC* rec, const char* name);
/* Merges src into dest (host, device, directory, file, pattern, versions); returns dest,
 * or null when the merged directory does not fit (dest unchanged). */
PATHREC* path_merge(PATHREC* dest, const PATHREC* src);
/* Setters of one part, {NAME} references expanded; each answers 0 or -1 and sets status -1. */
int32_t path_set_file(PATHREC* rec, const char* name);
int32_t path_set_pattern(PATHREC* rec, const char* text);
int32_t path_set_host(PATHREC* rec, const char* text);
int32_t path_set_device(PATHREC* rec, const char* text);
/* Stores the text as version, or as version pattern when it holds * or ?; 0 or -1. */
int32_t path_set_version(PATHREC* rec, const char* text);
/* Replaces the extension of file (and of a non-empty pattern); a leading dot is skipped. */
int32_t path_set_ext(PATHREC* rec, const char* ext);
/* Replaces the text from the last dot of name (a buffer of size bytes) by "." and ext;
 * an empty ext removes the old one. 0, or -1 when the result does not fit. */
int32_t name_set_ext(char* name, int32_t size, const char* ext);

/* ---- Text and environment ---- */

/* Windows form of rec (host or drive, directory, file) in buf of size bytes; buf, or null
 * when it does not fit. A null buf gives a new heap text that the caller frees. */
char* path_to_string(const PATHREC* rec, char* buf, int32_t size);
/* path made absolute against base (or the current directory) in Windows form, in out of
 * 128 bytes; out, or null when it does not fit. */
char* path_stowmap(char* out, const char* base, const char* path);
/* The same with an output of any size. */
char* path_stowmap_n(char* out, int32_t size, const char* base, const char* path);
/* The current directory in Windows form in out of 128 bytes; out, or null. */
char* path_cwd_string(const char* ignored, char* out);
/* The file name of the parsed path split at its last dot into name and ext (each at least
 * 128 bytes); both empty when the text cannot be parsed. */
void path_split_name(const char* path, char* name, char* ext);
/* Copies text to out (size bytes) with each {NAME} replaced by that variable's value;
 * the length written, or -1 when the result does not fit (out then empty). */
int32_t env_expand(const char* text, char* out, int32_t size);
/* buf filled with the variable's value; null when unset, unusable or too long for buf. */
char* env_get(const char* name, char* buf, int32_t size);

/* ---- File system ---- */

/* The packed form of a time: bits 0-5 second, 6-11 minute, 12-16 hour, 17-21 day,
 * 22-25 month, 26-31 year less 1980 (UTC). */
uint32_t path_pack_time(time_t t);
/* -1 missing, 0 file, 1 directory; also sets status, time and size of rec. */
int32_t path_status(PATHREC* rec);
/* -1 missing, 0 a directory, 1 a read-only file, 3 any other file. */
int32_t path_access(PATHREC* rec);
/* Starts a scan of the record's directory for its pattern ("*.*" when empty); the match goes
 * to file, status, time and size. 0, or -1 when nothing matches. */
int32_t path_find_first(PATHREC* rec);
/* The next match; 0, or -1 at the end or without a scan. */
int32_t path_find_next(PATHREC* rec);
/* Ends the scan and frees its state. */
void path_find_close(PATHREC* rec);
/* Creates the directory of rec with every missing level; 0 when it exists at the end. */
int32_t path_mkdir(PATHREC* rec);
/* Removes the directory that the whole record names; 0 or -1. */
int32_t path_rmdir(PATHREC* rec);
/* Creates the file empty (replacing one) and closes it; 0 or -1. */
int32_t path_create_file(PATHREC* rec);
/* Deletes the file; 0 or -1. */
int32_t path_delete(PATHREC* rec);
/* The first directory of list (or of QVPATH for null; "," or else ";" separated) that holds
 * name, as a new record the caller frees; null when none does. */
PATHREC* path_search(const char* list, const char* name);
/* "hh:mm:ss" of the record's time at positions 0, 3, 6 (2 and 5 kept), terminator at 8;
 * the packed time, or -1 when len is under 9. */
int64_t path_time_string(const PATHREC* rec, char* buf, int32_t len);
/* "mm/dd/yy" of the record's time in the same layout; the packed time, or -1. */
int64_t path_date_string(const PATHREC* rec, char* buf, int32_t len);
/* Opens the file of rec with the stdio mode; the stream (the caller closes it) or null. */
FILE* path_fopen(const PATHREC* rec, const char* mode);

#ifdef __cplusplus
}
#endif
