// The installed language (install/qvlang.lst), the installed languages (DLL/<lang>) and the
// test whether a language suits the system's ANSI code page.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "language.h"
#include "msg_catalogue.h"
#include "path.h"
#include "path_internal.h"
#include "qvfs/fs.h"

namespace {

char g_language[3] = "";
// The list last handed out, owned by this file and freed by the next call of installed_languages.
char** g_installed = nullptr;

// The directory the language files hang under: QVPATH, else QORV.
const char* language_root() {
    const char* dir = std::getenv("QVPATH");
    return dir != nullptr ? dir : std::getenv("QORV");
}

// <root>/<sub>/<file>, or null when no root is set or the path does not fit.
qvpath::Rec under_root(const char* sub, const char* file) {
    const char* root = language_root();
    if (root == nullptr) return nullptr;
    qvpath::Rec rec(path_set_dir(nullptr, root));
    if (!rec || path_append_dir(rec.get(), sub) != 0) return nullptr;
    if (file != nullptr && path_set_file(rec.get(), file) != 0) return nullptr;
    return rec;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// Answers a static buffer that the next call may overwrite. Null means the file could not be
// located or opened; an empty first line leaves the previously read language in place.
extern "C" const char* install_language(void) {
    qvpath::Rec rec = under_root("install", "qvlang.lst");
    if (!rec) return nullptr;
    FILE* f = qvpath::fopen_file(rec.get(), "r");
    if (f == nullptr) return nullptr;
    char line[512];
    if (qvfs::read_line(f, line, sizeof line) && line[0] != '\0') {
        g_language[0] = line[0];
        g_language[1] = line[1];
        g_language[2] = '\0';
    }
    std::fclose(f);
    return g_language;
}

// Stores at most two letters, in upper case, and answers how many: "en-GB" writes "EN" and gives
// 2. A null or empty language writes an empty file and gives 0. g_language keeps its value until
// install_language reads the file again.
extern "C" int32_t install_language_set(const char* language) {
    qvpath::Rec rec = under_root("install", "qvlang.lst");
    std::string native;
    if (!rec || !qvpath::native_of(rec.get(), native)) return -1;
    std::string text;
    for (size_t i = 0; language != nullptr && i < 2 && language[i] != '\0'; ++i) {
        text += upper(language[i]);
    }
    return qvfs::replace_file(native, text) ? static_cast<int32_t>(text.size()) : -1;
}

extern "C" void string_list_free(char** list) {
    if (list == nullptr) return;
    for (char** p = list; *p != nullptr; ++p) std::free(*p);
    std::free(list);
}

// The list stays owned here, so a caller must neither free it nor use it after the next call. No
// names, or any failure, gives null and a count of 0.
extern "C" char** installed_languages(int32_t* count) {
    string_list_free(g_installed);
    g_installed = nullptr;
    if (count != nullptr) *count = 0;
    qvpath::Rec dll = under_root("DLL", nullptr);
    if (!dll || path_set_pattern(dll.get(), "*.*") != 0) return nullptr;
    std::vector<std::string> names;
    for (int32_t rc = path_find_first(dll.get()); rc == 0; rc = path_find_next(dll.get())) {
        if (dll->status != 1 || dll->file[0] == '.') continue;
        std::string name = dll->file;
        // Only the first two letters are raised: "deu" becomes "DEu".
        for (size_t i = 0; i < 2 && i < name.size(); ++i) name[i] = upper(name[i]);
        names.push_back(name);
    }
    path_find_close(dll.get());
    if (names.empty()) return nullptr;
    // The extra zeroed slot ends the list. Zeroed slots also let string_list_free stop at the
    // first unfilled one when an allocation below fails.
    auto** list = static_cast<char**>(std::calloc(names.size() + 1, sizeof(char*)));
    if (list == nullptr) return nullptr;
    for (size_t i = 0; i < names.size(); ++i) {
        list[i] = static_cast<char*>(std::malloc(names[i].size() + 1));
        if (list[i] == nullptr) {
            string_list_free(list);
            return nullptr;
        }
        std::memcpy(list[i], names[i].c_str(), names[i].size() + 1);
    }
    g_installed = list;
    if (count != nullptr) *count = static_cast<int32_t>(names.size());
    return list;
}

// Answers 0 when the language suits and 1 when it does not, or is null. Anything beginning with EN
// suits every code page. Otherwise the decimal code page is looked up in a message: for "DE" on
// 1252, "1252" is searched in the text of DE_CODEPAGES.
extern "C" int32_t language_codepage_ok(const char* language) {
    if (language == nullptr) return 1;
    if (upper(language[0]) == 'E' && upper(language[1]) == 'N') return 0;
    std::string key = std::string(language) + "_CODEPAGES";
    const std::string digits = std::to_string(qvfs::ansi_codepage());
    // A match anywhere counts, also inside a longer number, as the stored lists expect.
    return std::strstr(msg_text(key.c_str()), digits.c_str()) != nullptr ? 0 : 1;
}
