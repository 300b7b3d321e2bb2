// The record of a rename in progress: a small file in the application directory, beside the
// lock registry, that outlives the process doing the rename, so that the next session completes
// what a process that died part way began.
#pragma once

#include <string>
#include <string_view>

// How far a rename came: the rows of the referencing tables, the cross references, the object
// rows. Nothing is written before the first, so a rename that dies earlier leaves no record.
enum class TgeditPhase { update, xrefs, tags };

struct TgeditIntent {
    std::string old_name;
    std::string new_name;
    TgeditPhase phase = TgeditPhase::update;
};

// Writes the record through a temporary file and a rename; false when it cannot be written.
bool tgedit_intent_write(const char* app_dir, const TgeditIntent& intent);
// Reads the record of the application directory; false when there is none or it is not whole.
bool tgedit_intent_read(const char* app_dir, TgeditIntent& intent);
// Removes the record once the rename it describes is complete.
void tgedit_intent_remove(const char* app_dir);
// The record's path in the platform's form, for the messages; empty when it cannot be made.
std::string tgedit_intent_path(const char* app_dir);

struct QVCFG_TGSESS;
// At the opening of a session: completes the rename whose record a dead process left, inside
// the lock registry's read transaction, and says so once. While a live process writes, the
// record waits for the next opening or for the same rename asked again.
void tgedit_resume(QVCFG_TGSESS& session);
// A rename asked again that the record describes (the transaction's old tag to new_name) takes
// over where the record says it stopped.
struct QVCFG_TGEDIT;
void tgedit_take_over(QVCFG_TGEDIT* edit, const char* new_name);

// The text form: the old name, the new name and the phase, a line each.
std::string tgedit_intent_text(const TgeditIntent& intent);
// Parses the text form; false (intent unchanged) unless it is whole and its names are names.
bool tgedit_intent_parse(std::string_view text, TgeditIntent& intent);
