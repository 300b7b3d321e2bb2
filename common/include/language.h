/* The installed language, the code page the programs run for (QVCODEPAGE) and double-byte
 * text in the system's ANSI code page. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Installed language ---- */

/* The installed language: the first two characters of the first line of
 * <QVPATH or QORV>/install/qvlang.lst, in a static text of the library. Null when neither
 * variable is set or the file cannot be opened; an empty file keeps the earlier answer.
 * Callers use "EN" for null. */
const char* install_language(void);
/* Writes the first two characters of language, upper-cased and without a line end, as the
 * whole file (nothing for null); the bytes written, or -1 when it cannot be written. */
int32_t install_language_set(const char* language);
/* The language subdirectories of <QVPATH or QORV>/DLL (names not beginning with a dot, first
 * two characters upper-cased), ended by a null entry; *count gets their number. The list is
 * the library's and lives until the next call; null when there is none. */
char** installed_languages(int32_t* count);
/* Frees a null-ended list of heap strings and the list itself; null is ignored. */
void string_list_free(char** list);
/* 0 when the language is English or the system's ANSI code page occurs in the catalogue text
 * of <language>_CODEPAGES; else 1. */
int32_t language_codepage_ok(const char* language);

/* ---- Code page ---- */

/* *codepage = QVCODEPAGE as a decimal number; 0, or -1 when it is unset or not a number. */
int32_t codepage_get(int32_t* codepage);
/* Once per process: fixes double-byte mode (932, 936, 949, 950) and the font name from
 * QVCODEPAGE; 0 when done now or earlier, -1 when the variable is unset (tried again later). */
int32_t codepage_init(void);
/* Reads QVCODEPAGE again and sets only the font name; 0 or -1. */
int32_t codepage_set_font(void);
/* The font name for the code page: "Helv", or "MINCHO" for 932. The library's text. */
const char* codepage_font(void);
/* 1 when double-byte mode is on, else 0. */
int32_t codepage_double_byte(void);

/* ---- Double-byte text (lead bytes of the ANSI code page: 932, 936, 949, 950) ---- */

/* 1 when the byte is a lead byte of a double-byte character, else 0. */
int32_t dbcs_is_lead(const char* byte);
/* 2 when the character begins with a lead byte (and has its second byte), else 1. */
int32_t dbcs_char_len(const char* character);
/* The start of the character before pos; start when pos is at or before start. */
const char* dbcs_prev_char(const char* start, const char* pos);
/* The byte length of the character before pos (0 at the start). */
int32_t dbcs_prev_len(const char* start, const char* pos);
/* Upper-cases text in place (ASCII letters); in double-byte mode each double-byte character
 * is left as it is. Returns text. */
char* str_upper_dbcs(char* text);
/* The same for lower case. */
char* str_lower_dbcs(char* text);

#ifdef __cplusplus
}
#endif
