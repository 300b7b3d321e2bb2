// Reporting an engine error: the code becomes the context's last error and goes to its hook.
#pragma once

#include <initializer_list>

#include "dbase/dbase.h"

namespace dbase {

// Records `code` and hands it with `texts` to the error hook (or prints it). Answers `code`,
// whatever the hook answers, so that a failure is never turned into a success.
int report(Code4* context, int code, std::initializer_list<const char*> texts = {});
// The same for errors that show the engine's own state is damaged (the severe hook).
int report_severe(Code4* context, int code, std::initializer_list<const char*> texts = {});

}  // namespace dbase
