/* Build-identification records and the marker files qvbuild.id (installation) and qvapp.id
 * (application) that hold them: seven "Key: value" lines naming the product, the operating
 * system, the release stage, the release, the build cycle, the years text and the build type.
 * Display texts come from the catalogue domain "build_id". */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define BUILD_ID_MAGIC 1863

/* Status of the last operation (build_id_status). */
#define BID_S_GOOD 0
#define BID_S_NOMEMORY 1
#define BID_S_NOFILE 2
#define BID_S_READERR 3
#define BID_S_PARSE 4
#define BID_S_WRITE 5
#define BID_S_CREATE 6

typedef struct BUILD_ID {
    int16_t magic;         /* BUILD_ID_MAGIC while the record is valid */
    int16_t build_type;    /* index into the build-type keys (BID_UNKNOWN ... BID_QVAPP) */
    int16_t stage;         /* index into the stage keys (BID_UNKREL ... BID_PRODUCTION) */
    int16_t release_major;
    int16_t release_minor;
    int16_t release_patch;
    int16_t cycle_major;
    int16_t cycle_minor;
    char os[21];           /* at most 20 characters */
    char years[12];        /* at most 11 characters */
    char product[21];      /* product key, at most 20 characters */
} BUILD_ID;

/* ---- Records and files ---- */

/* A cleared record with its magic set (the caller frees it), or null (status 1). */
BUILD_ID* build_id_new(void);
/* Clears the magic and frees the record; null is ignored. */
void build_id_free(BUILD_ID* id);
/* Reads the file into id (null: into a new record the caller frees); the record, or null on
 * failure with the status set (a record made here is then freed). An invalid id gives null
 * at once without touching any file. */
BUILD_ID* build_id_read(BUILD_ID* id, const char* name);
/* Writes the file through a temporary file renamed over the old one; 0 or the status (1, 5,
 * 6); -1 when the record is not valid. */
int32_t build_id_write(const BUILD_ID* id, const char* name);
/* The full path of a build-identification file name (null or empty: the installation's
 * qvbuild.id) in Windows form in out (size bytes); out, or null when it cannot be made or
 * does not fit. */
char* build_id_path(char* out, const char* name, int32_t size);
/* Loads the catalogue domain "build_id" when the installed language changed since the last
 * load; 0 when the texts are current, -1 when loading failed (tried again next time). */
int32_t build_id_load_texts(void);

/* ---- Status and error texts ---- */

/* The status of the last operation (BID_S_*). */
int32_t build_id_status(void);
/* Sets the buffer (size bytes; null for none) that failing reads and writes fill with the
 * catalogue text of their status. The caller keeps it alive while it is set. */
void build_id_set_error_buffer(char* buffer, int32_t size);

/* ---- Fields (every accessor checks the magic: numbers give 0, texts null, setters
 * do nothing on an invalid record) ---- */

int16_t build_id_get_type(const BUILD_ID* id);
void build_id_set_type(BUILD_ID* id, int16_t type);
/* Copies the build-type key into buffer (at most length characters, no terminator when the
 * key fills it); buffer, or null. */
char* build_id_type_key(const BUILD_ID* id, char* buffer, int32_t length);
/* The catalogue text of the build-type key of index (index 0 outside the table); the
 * catalogue's text. */
const char* build_id_type_name(int16_t index);
/* Sets the build type to the index of the key that equals text exactly, else 0. */
void build_id_parse_type(BUILD_ID* id, const char* text);

int16_t build_id_get_stage(const BUILD_ID* id);
void build_id_set_stage(BUILD_ID* id, int16_t stage);
char* build_id_stage_key(const BUILD_ID* id, char* buffer, int32_t length);
const char* build_id_stage_name(int16_t index);
void build_id_parse_stage(BUILD_ID* id, const char* text);

int16_t build_id_get_major(const BUILD_ID* id);
int16_t build_id_get_minor(const BUILD_ID* id);
int16_t build_id_get_patch(const BUILD_ID* id);
void build_id_set_major(BUILD_ID* id, int16_t value);
void build_id_set_minor(BUILD_ID* id, int16_t value);
void build_id_set_patch(BUILD_ID* id, int16_t value);
/* "major.minor.patch" into buffer of length bytes; buffer, or null when invalid or too
 * small (the buffer is then empty). */
char* build_id_release_string(const BUILD_ID* id, char* buffer, int32_t length);
/* Scans "major.minor.patch"; numbers missing at the end leave their fields unchanged. */
void build_id_parse_release(BUILD_ID* id, const char* text);

int16_t build_id_get_cycle_major(const BUILD_ID* id);
int16_t build_id_get_cycle_minor(const BUILD_ID* id);
void build_id_set_cycle_major(BUILD_ID* id, int16_t value);
void build_id_set_cycle_minor(BUILD_ID* id, int16_t value);
/* "MM.mm", two digits each at least, into buffer; buffer, or null. */
char* build_id_cycle_string(const BUILD_ID* id, char* buffer, int32_t length);
void build_id_parse_cycle(BUILD_ID* id, const char* text);

/* Text fields: getters copy at most length characters (no terminator when the text fills
 * the buffer) and answer buffer or null; setters keep at most 20, 11 and 20 characters. */
char* build_id_get_os(const BUILD_ID* id, char* buffer, int32_t length);
void build_id_set_os(BUILD_ID* id, const char* text);
char* build_id_get_years(const BUILD_ID* id, char* buffer, int32_t length);
void build_id_set_years(BUILD_ID* id, const char* text);
char* build_id_get_product(const BUILD_ID* id, char* buffer, int32_t length);
void build_id_set_product(BUILD_ID* id, const char* text);

/* ---- Display texts: new heap strings the caller frees (null without memory); a null or
 * invalid record shows the defaults ---- */

/* The catalogue text of the product key ("BID_QORVSYS" by default). */
char* build_id_product_text(const BUILD_ID* id);
/* "BID_RELEASE" filled with the stage text, the release string and the OS text. */
char* build_id_release_text(const BUILD_ID* id);
/* "BID_CS" filled with the cycle string. */
char* build_id_cycle_text(const BUILD_ID* id);
/* "BID_COPYRIGHT" filled with the years text. */
char* build_id_years_text(const BUILD_ID* id);
/* The catalogue text of "BID_ARR". */
char* build_id_rights_text(void);

#ifdef __cplusplus
}
#endif
