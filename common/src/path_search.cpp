// Search for a relative name along a list of directories (QVPATH by default).
#include <cstdlib>
#include <string>

#include "path.h"
#include "path_internal.h"

namespace {

constexpr size_t kMaxList = 511;

}  // namespace

extern "C" PATHREC* path_search(const char* list, const char* name) {
    if (name == nullptr) return nullptr;
    if (list == nullptr) list = std::getenv("QVPATH");
    if (list == nullptr) return nullptr;
    std::string dirs(list);
    if (dirs.size() > kMaxList) return nullptr;
    while (!dirs.empty() && dirs.back() == ' ') dirs.pop_back();
    if (dirs.empty()) return nullptr;
    PATHREC* wanted = path_parse(nullptr, name);
    PATHREC* work = path_new();
    PATHREC* found = nullptr;
    // A list that holds a comma is split at commas only, so "a,b;c" names "a" and "b;c".
    const char sep = dirs.find(',') != std::string::npos ? ',' : ';';
    size_t pos = 0;
    while (wanted != nullptr && work != nullptr && found == nullptr && pos <= dirs.size()) {
        size_t end = dirs.find(sep, pos);
        if (end == std::string::npos) end = dirs.size();
        std::string element = dirs.substr(pos, end - pos);
        pos = end + 1;
        if (path_set_dir(work, element.empty() ? "." : element.c_str()) == nullptr) continue;
        PATHREC* candidate = path_copy(work);
        if (candidate != nullptr && path_merge(candidate, wanted) != nullptr &&
            path_access(candidate) != -1) {
            found = candidate;
        } else {
            path_free(candidate);
        }
    }
    path_free(wanted);
    path_free(work);
    return found;
}
