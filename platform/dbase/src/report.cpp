#include "report.h"

#include <array>
#include <cstddef>
#include <cstdio>

namespace dbase {
namespace {

// Reports are made when memory has run out too, so the list needs none: a report names at most
// a few texts, and any beyond the room are left off.
constexpr std::size_t kMaxTexts = 8;
using TextList = std::array<const char*, kMaxTexts + 1>;

TextList terminated(std::initializer_list<const char*> texts) {
    TextList list{};
    std::size_t count = 0;
    for (const char* text : texts)
        if (text != nullptr && count < kMaxTexts) list[count++] = text;
    list[count] = nullptr;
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
    TextList list = terminated(texts);
    if (context->error_hook != nullptr)
        context->error_hook(context, code, list.data());
    else
        print("Engine error", code, list.data());
    return code;
}

int report_severe(Code4* context, int code, std::initializer_list<const char*> texts) {
    context->error_code = code;
    if (context->reports_off) return code;
    TextList list = terminated(texts);
    if (context->severe_hook != nullptr)
        context->severe_hook(code, list.data());
    else
        print("Severe engine error", code, list.data());
    return code;
}

}  // namespace dbase
