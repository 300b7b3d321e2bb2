// Status codes of the SQL layer over dBASE tables, and its process-wide error state: the last
// code, the engine code behind a -1200, the message buffer and the category of the last text.
#pragma once

#include <cstddef>
#include <cstdint>

struct SV_CONN;

inline constexpr int32_t SQLWRN_NOTFOUND = 100;
inline constexpr int32_t SQLERR_MEMORY = -1100;
inline constexpr int32_t SQLERR_EVAL = -1101;
inline constexpr int32_t SQLERR_EXPR2BIG = -1102;
inline constexpr int32_t SQLERR_INVARGS = -1103;
inline constexpr int32_t SQLERR_ENGINE = -1200;  // the engine failed: its code and text apply
inline constexpr int32_t SQLERR_NODBOPEN = -1201;
inline constexpr int32_t SQLERR_NODBPERM = -1202;
inline constexpr int32_t SQLERR_NODBFILE = -1203;
inline constexpr int32_t SQLERR_NOIDXFILE = -1204;
inline constexpr int32_t SQLERR_NODBDIR = -1205;
inline constexpr int32_t SQLERR_DIRPERM = -1206;
inline constexpr int32_t SQLERR_TBLNOTFOUND = -1207;
inline constexpr int32_t SQLERR_TBLEXISTS = -1208;
inline constexpr int32_t SQLERR_IDXEXISTS = -1209;
inline constexpr int32_t SQLERR_IDXNOTFOUND = -1210;
inline constexpr int32_t SQLERR_WHERECOLUMN = -1215;  // a WHERE condition names no column of the table
inline constexpr int32_t SQLERR_INVDATE = -1223;
inline constexpr int32_t SQLERR_DECIMAL2BIG = -1228;
inline constexpr int32_t SQLERR_SYNTAX = -1500;
inline constexpr int32_t SQLERR_UNSUPP = -1501;

// The message buffer holds at most this many characters and its terminator.
inline constexpr size_t SV_MSG_SIZE = 288;

// Clears the last code and the message buffer, as every public catalogue operation does first.
void sv_clear_error();
// Records a failure code as the last code; answers -1 so that callers can return it.
int32_t sv_set_error(int32_t code);
// The last code (0 after success).
int32_t sv_last_error();
// The engine code kept with the last -1200.
int32_t sv_engine_error();
// The category that the last sv_error_text recorded.
int16_t sv_error_category();
// The message buffer (process-wide; never null).
const char* sv_message();

// Fills the message buffer with the text of an execution code and records its category;
// answers the buffer. A code without a text of its own leaves the buffer as it was.
const char* sv_error_text(SV_CONN* connection, int32_t code);
// Fills the message buffer with the parse text of a code, naming the word at which parsing
// stopped ("end of line" for none); a code without a parse text writes nothing.
const char* sv_parse_error_text(int32_t code, const char* word);

// The hook that is told of every failure text of a connection; it does nothing.
void sv_error_notify(int16_t state, int32_t counter, const char* user, const char* text);
