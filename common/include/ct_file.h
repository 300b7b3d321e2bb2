/* Run-time table files (.ct): open, select a table, read its header and records, find a tag's
 * object record; create an empty file or update one, written back in the current layout on close. */
#ifndef QV_CT_FILE_H
#define QV_CT_FILE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CT_MAGIC 0x5443u /* the bytes 'C', 'T' */
#define CT_VERSION_SHORT 0x200u /* 6-byte header, 22-byte entries */
#define CT_VERSION_CURRENT 0x300u /* 8-byte header, 28-byte entries; written by the library */
#define CT_OBJECT_RECORD_LENGTH 170

/* Byte positions inside an object record. */
#define CT_OBJECT_DIMS_AT 140
#define CT_OBJECT_ADDRESS_AT 166
#define CT_OBJECT_KEY_LENGTH 32

/* Result codes (0 is success). */
#define CT_E_OPEN 1       /* file not opened, work file not created, no memory for the open state */
#define CT_E_CLOSE 2      /* closing the stream of a read-mode handle failed */
#define CT_E_NOT_OPEN 3   /* the handle is not open */
#define CT_E_SEEK 4       /* positioning in a file failed */
#define CT_E_READ 5       /* a read failed or came short */
#define CT_E_WRITE 6      /* a write failed */
#define CT_E_MAGIC 7      /* the file does not begin with CT_MAGIC */
#define CT_E_NULL 9       /* a null handle or name */
#define CT_E_NO_TABLE 10  /* no such table, none selected, or it has no data */
#define CT_E_RECORDS 11   /* records outside the table; an object table of another record length */
#define CT_E_VERSION 12   /* a layout version that is not supported (for update: not 0x300) */

#define CT_MODE_READ 1
#define CT_MODE_CREATE 2
#define CT_MODE_UPDATE 3

/* A table's directory entry, always in its widened (0x300) form. */
typedef struct CT_ENTRY {
  uint16_t type;
  char name[10]; /* compared on 10 characters, not necessarily terminated */
  uint32_t data_offset; /* from the start of the file; 0 = no data */
  uint32_t header_length; /* bytes at the data offset before the first record */
  uint32_t record_length;
  uint32_t record_count;
} CT_ENTRY;

struct CT_OPEN_STATE;

/* The caller owns the handle and starts it zeroed (CT_FILE ct = {0}); the routines fill it. */
typedef struct CT_FILE {
  uint16_t magic;
  uint16_t version;
  uint32_t table_count;
  CT_ENTRY table; /* the selected table */
  struct CT_OPEN_STATE* open; /* null while the handle is closed */
} CT_FILE;

/* Called by ct_open with the full path of each file before it is opened. */
typedef void (*CT_OPEN_HOOK)(const char* full_path);

struct PATHREC;

/* ---- Opening and closing ---- */
/* Opens directory/name (the current directory for a null directory) for reading; code. */
int32_t ct_open(CT_FILE* ct, const char* directory, const char* name);
/* Opens an existing version 0x300 file for update; it is written back on ct_close; code. */
int32_t ct_open_update(CT_FILE* ct, const char* directory, const char* name);
/* Prepares a new empty file, written on ct_close; nothing touches the path before; code. */
int32_t ct_create(CT_FILE* ct, const char* directory, const char* name);
/* Closes; create and update mode write the file (the old one stays intact on failure); code. */
int32_t ct_close(CT_FILE* ct);
/* The same three opens on "<name>.ct" in the directory of a path record. */
int32_t ct_open_at(struct PATHREC* path, CT_FILE* ct, const char* name);
int32_t ct_open_update_at(struct PATHREC* path, CT_FILE* ct, const char* name);
int32_t ct_create_at(struct PATHREC* path, CT_FILE* ct, const char* name);
/* Sets the process-wide open hook (null for none); answers the previous one. */
CT_OPEN_HOOK ct_set_open_hook(CT_OPEN_HOOK hook);

/* ---- Layout ---- */
/* Header length of the handle's layout: 6 or 8; 0 for null. */
int32_t ct_header_size(const CT_FILE* ct);
/* Directory entry length of the handle's layout: 22 or 28; 0 for null. */
int32_t ct_entry_size(const CT_FILE* ct);

/* ---- Selecting a table ---- */
/* Selects the index-th table (from 0); code. */
int32_t ct_select_table(CT_FILE* ct, int32_t index);
/* Selects the first table named name (10 characters); code. */
int32_t ct_select_name(CT_FILE* ct, const char* name);
/* Selects the occurrence-th (1 for 0) table matching name and/or type, as given; code. */
int32_t ct_select_match(CT_FILE* ct, const char* name, const uint16_t* type, int32_t occurrence);

/* ---- Reading the selected table ---- */
/* Reads count records from record first on into buffer (count x record length bytes); code. */
int32_t ct_read_records(CT_FILE* ct, void* buffer, int32_t first, int32_t count);
/* Reads one record; code. */
int32_t ct_read_record(CT_FILE* ct, void* buffer, int32_t index);
/* Reads the table's header bytes (nothing when there are none); code. */
int32_t ct_read_table_header(CT_FILE* ct, void* buffer);

/* ---- Object tables (170-byte tag records) ---- */
/* Finds the record whose reference text equals key on 32 characters into a 170-byte buffer;
 * 0 found, -1 not found, failure, or a table of another record length (buffer untouched). */
int32_t ct_find_name(CT_FILE* ct, const char* key, void* record);
/* Sum of the record counts of all tables into total; 0, or -1 for a table that cannot be
 * selected, has no records, or a sum past 32 bits. */
int32_t ct_total_records(CT_FILE* ct, int32_t* total);
/* Reads count object records from record first on across the tables, 170 bytes apart;
 * 0 when all were read, -1 otherwise (also for a table of another record length). */
int32_t ct_read_object_span(CT_FILE* ct, void* buffer, int32_t first, int32_t count);
/* Opens <directory>/ct/object.ct and selects its first table; 11 for another record length. */
int32_t ct_open_object(CT_FILE* ct, const char* directory);
/* The same with ct/object.<extension> ("ct" for null). */
int32_t ct_open_object_ext(CT_FILE* ct, const char* directory, const char* extension);
/* ct_open_object answered as 0 or -1. */
int32_t ct_try_open_object(CT_FILE* ct, const char* directory);

#ifdef __cplusplus
}
#endif

#endif
