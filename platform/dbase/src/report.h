// Reporting an engine error: the code becomes the context's last error and goes to its hook.
#pragma once

#include <initializer_list>
#include <new>

#include "dbase/dbase.h"

namespace dbase {

// Records `code` and hands it with `texts` to the error hook (or prints it). Answers `code`,
// whatever the hook answers, so that a failure is never turned into a success.
int report(Code4* context, int code, std::initializer_list<const char*> texts = {});
// The same for errors that show the engine's own state is damaged (the severe hook).
int report_severe(Code4* context, int code, std::initializer_list<const char*> texts = {});

// Runs `work`, which answers a handle; memory that runs out answers null with e4memory
// reported through the severe hook, so that no exception leaves the engine.
template <typename Work>
auto null_when_out_of_memory(Code4* context, Work work) -> decltype(work()) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        report_severe(context, e4memory);
        return nullptr;
    }
}

}  // namespace dbase
