// The process-wide context: its start count and the data files it closes at the end.
#include <new>

#include "engine.h"
#include "report.h"

namespace dbase {

int code4init(Code4* context) {
    if (context->files == nullptr) {
        context->files = new (std::nothrow) ContextFiles;
        if (context->files == nullptr) return report_severe(context, e4memory);
    }
    ++context->init_count;
    return 0;
}

int code4init_undo(Code4* context) {
    if (context->init_count <= 0) return 0;
    // After two calls of code4init the first undo takes the count from 2 to 1 and leaves the files
    // open.
    if (--context->init_count > 0) return 0;
    int result = 0;
    // Each d4close takes its file out of this list, which is what ends the loop. A failed close
    // does not stop the others, and the first error is the one returned.
    while (context->files != nullptr && !context->files->open.empty()) {
        int rc = d4close(context->files->open.back());
        if (rc < 0 && result == 0) result = rc;
    }
    delete context->files;
    context->files = nullptr;
    return result;
}

int error4code(const Code4* context) { return context->error_code; }

int error4set(Code4* context, int code) {
    int previous = context->error_code;
    context->error_code = code;
    return previous;
}

}  // namespace dbase
