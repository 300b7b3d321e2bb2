// The steps of a tag edit transaction that its sources share.
#pragma once

#include <cstdint>
#include <string>

struct QVCFG_CDB;
struct QVCFG_TGEDIT;
struct TgeditTable;
struct TgeditTask;

// Appends one message of the library to the message file, which is opened at the first message
// and stays open until tgedit_close_messages. When the file cannot be opened or written, its
// Error box is shown and the message goes to an Error box instead.
void tgedit_message(QVCFG_TGEDIT* edit, const char* origin, const std::string& text);
// A table message: the table's engine error text, " -- " and the table's name.
void tgedit_table_message(QVCFG_TGEDIT* edit, const QVCFG_CDB* table);
// Closes the message file if the library opened it.
void tgedit_close_messages(QVCFG_TGEDIT* edit);

// The library's own edit of a referencing table in a phase; 0, or -1 when an item failed.
int32_t tgedit_edit_table(QVCFG_TGEDIT* edit, TgeditTable& table, bool update);
// The run of a task's tag-edit program in a phase (its input file written in the check
// phase); 0, or -1 when it failed.
int32_t tgedit_program_step(QVCFG_TGEDIT* edit, TgeditTask& task, bool update);
// Renames the cross references of the old tag to the new name; 0 or -1.
int32_t tgedit_rename_xrefs(QVCFG_TGEDIT* edit);
