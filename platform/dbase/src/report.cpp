#include "report.h"

#include <cstdio>
#include <vector>

namespace dbase {
namespace {

std::vector<const char*> terminated(std::initializer_list<const char*> texts) {
    std::vector<const char*> list;
    for (const char* text : texts)
        if (text != nullptr) list.push_back(text);
    list.push_back(nullptr);
    return list;
}

void print(const char* heading, int code, const char* const* texts) {
    std::fprintf(stderr, "%s %d:", heading, code);
    for (; *texts != nullptr; ++texts) std::fprintf(stderr, " %s", *texts);
    std::fputc('\n', stderr);
}

}  // namespace

int report(Code4* context, int code, std::initializer_list<const char*> texts) {
    context->error_code = code;
    if (context->reports_off) return code;
    std::vector<const char*> list = terminated(texts);
    if (context->error_hook != nullptr)
        context->error_hook(context, code, list.data());
    else
        print("Engine error", code, list.data());
    return code;
}

int report_severe(Code4* context, int code, std::initializer_list<const char*> texts) {
    context->error_code = code;
    if (context->reports_off) return code;
    std::vector<const char*> list = terminated(texts);
    if (context->severe_hook != nullptr)
        context->severe_hook(code, list.data());
    else
        print("Severe engine error", code, list.data());
    return code;
}

}  // namespace dbase
