// The table layer's error codes. Each table keeps the code of its last operation; the code's
// name is its key in the "qvcmlib" catalogue.
#pragma once

#include <cstdint>

struct QVCFG_CDB;

inline constexpr int32_t ECM_EDXENT = -3;
inline constexpr int32_t ECM_LOCKED = -2;
inline constexpr int32_t ECM_ERROR = -1;
inline constexpr int32_t ECM_TOF = 1;
inline constexpr int32_t ECM_RAFTER = 2;
inline constexpr int32_t ECM_EOF = 3;
inline constexpr int32_t ECM_NOIDX = 10;
inline constexpr int32_t ECM_NOMEM = 11;
inline constexpr int32_t ECM_CREDB = 12;
inline constexpr int32_t ECM_CRENDX = 13;
inline constexpr int32_t ECM_CLOSDB = 14;
inline constexpr int32_t ECM_READF = 15;
inline constexpr int32_t ECM_READR = 16;
inline constexpr int32_t ECM_INVREC = 17;
inline constexpr int32_t ECM_NOTFND = 18;
inline constexpr int32_t ECM_INVSEQ = 19;
inline constexpr int32_t ECM_INVFLD = 20;
inline constexpr int32_t ECM_DELETE = 21;
inline constexpr int32_t ECM_OPNDB = 23;
inline constexpr int32_t ECM_OPNNDX = 24;
inline constexpr int32_t ECM_SELNDX = 25;
// Not a failure: the row just read is marked deleted.
inline constexpr int32_t ECM_ROWDELETED = 26;

// The catalogue key of a code ("Error" for codes without a name of their own).
const char* ecm_key(int32_t code);
// The catalogue text of the table's last code.
const char* cdb_error_text(const QVCFG_CDB* table);
// Shows "<error text> - <table name>" under the caption of "dberr" through the message handler.
void cdb_report_error(const QVCFG_CDB* table);
