// Errors that the table engine reports: printed on the standard error stream through the two
// hooks that replace the engine's own printing, and the last code kept for the library.
#pragma once

#include <cstdint>
#include <type_traits>

#include "dbase/dbase.h"

// The engine's error hook: prints "<CB4_DBERR text with the code and its text> <texts...>" and
// keeps the code as the last engine error; answers the code.
int cfg_engine_error_hook(dbase::Code4* context, int code, const char* const* texts);
// The engine's severe-error hook: the same message after the text of "CB4_SEVERR".
int cfg_engine_severe_hook(int code, const char* const* texts);

static_assert(std::is_same_v<decltype(&cfg_engine_error_hook), dbase::ErrorHook>);
static_assert(std::is_same_v<decltype(&cfg_engine_severe_hook), dbase::SevereHook>);

// The last engine error code that a hook received; 0 when cleared. The lock registry and the
// SQL catalogue read it to tell a damaged file and clear it after use.
int32_t cfg_engine_last_error();
void cfg_engine_clear_error();
// The message that the hooks built for the last error (process-wide; never null).
const char* cfg_engine_error_text();
