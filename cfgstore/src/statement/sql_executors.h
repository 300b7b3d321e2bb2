// The executors of the statement kinds; each answers 0, or -1 with the code set.
#pragma once

#include <cstdint>

struct SqlRun;

// UPDATE, DELETE and kind 272 (mark rows deleted, then close the table).
int32_t sql_exec_change(SqlRun& run);
// INSERT and kind 269: one row, appended or, in a full ring table, written over the next.
int32_t sql_exec_insert(SqlRun& run);
int32_t sql_exec_create_table(SqlRun& run);
int32_t sql_exec_create_index(SqlRun& run);
int32_t sql_exec_drop_index(SqlRun& run);
int32_t sql_exec_drop_table(SqlRun& run);
// Kind 271: packs the table and keeps its ring position on the rows that remain.
int32_t sql_exec_compact(SqlRun& run);
