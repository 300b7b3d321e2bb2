// Finding the tables of the tag database through a session, as the object and cross-reference
// families hand them out.
#pragma once

#include <cstdint>

struct QVCFG_CDB;
struct QVCFG_SESS;

// Walks the session's ACs for the one of that .ac file name, then its tables for the one of
// that name (both without regard to case), into *table (null first); 0, -9 when either is
// missing, -2 for null arguments. Every AC looked at is bound to the session.
int32_t session_find_table(QVCFG_SESS* session, const char* ac_file, const char* name, QVCFG_CDB** table);
