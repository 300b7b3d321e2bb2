// Environment references written as a name in braces, and variable lookup into a buffer.
#include <cstdlib>
#include <cstring>
#include <string>

#include "path.h"
#include "path_internal.h"

namespace {

// Names longer than this were cut by the original; here they are refused instead, because a
// cut name would silently name another variable.
constexpr size_t kMaxName = 128;

}  // namespace

namespace qvpath {

bool expand(std::string_view text, std::string& out, size_t max) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '{') {
            out += text[i++];
        } else {
            size_t close = text.find('}', i + 1);
            size_t end = close == std::string_view::npos ? text.size() : close;
            std::string name(text.substr(i + 1, end - i - 1));
            if (name.size() > kMaxName) return false;
            if (!name.empty()) {
                if (const char* value = std::getenv(name.c_str())) out += value;
            }
            i = close == std::string_view::npos ? text.size() : close + 1;
        }
        if (out.size() > max) return false;
    }
    return true;
}

}  // namespace qvpath

extern "C" int32_t env_expand(const char* text, char* out, int32_t size) {
    if (out == nullptr || size <= 0) return -1;
    out[0] = '\0';
    if (text == nullptr) return -1;
    std::string result;
    if (!qvpath::expand(text, result, static_cast<size_t>(size) - 1)) return -1;
    std::memcpy(out, result.c_str(), result.size() + 1);
    return static_cast<int32_t>(result.size());
}

extern "C" char* env_get(const char* name, char* buf, int32_t size) {
    if (name == nullptr || buf == nullptr || size <= 0 || name[0] == '\0') return nullptr;
    const char* value = std::getenv(name);
    if (value == nullptr) return nullptr;
    size_t len = std::strlen(value);
    if (len >= static_cast<size_t>(size)) return nullptr;
    std::memcpy(buf, value, len + 1);
    return buf;
}
