// Finding and loading catalogue files into trees.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "language.h"
#include "msg_catalogue.h"
#include "msg_internal.h"
#include "path.h"
#include "path_internal.h"
#include "qvfs/fs.h"

namespace {

char g_base_dir[512] = "";

constexpr size_t kRelativeNameSize = 128;
constexpr size_t kLinePiece = 512;  // longer lines are read as several lines

const char* search_list() {
    if (g_base_dir[0] != '\0') return g_base_dir;
    if (const char* p = std::getenv("QVPATH")) return p;
    if (const char* q = std::getenv("QORV")) return q;
    return "..";
}

// msg/<lang>/<name>[.txt], lower-cased; false when it does not fit.
bool relative_name(const char* name, const char* lang, std::string& rel) {
    if (lang == nullptr) {
        lang = install_language();
        if (lang == nullptr || lang[0] == '\0') lang = "EN";
    }
    rel = std::string("msg/") + lang + "/" + name;
    // A dot anywhere in the name counts as an extension: with language EN, "master" becomes
    // msg/en/master.txt and "a.dat" becomes msg/en/a.dat.
    if (std::strchr(name, '.') == nullptr) rel += ".txt";
    for (char& c : rel) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return rel.size() < kRelativeNameSize;
}

qvpath::Rec find_file(const char* name, const char* lang) {
    std::string rel;
    if (!relative_name(name, lang, rel)) return nullptr;
    qvpath::Rec found(path_search(search_list(), rel.c_str()));
    if (found) return found;
    qvpath::Rec local(path_parse(nullptr, name));
    // Unlike the search above, this replaces an extension: "a.dat" is tried as "a.txt". Whether
    // the file exists shows only when msg_load_file opens it.
    if (!local || path_set_ext(local.get(), "txt") != 0) return nullptr;
    return local;
}

void apply_oem_map(char* text) {
    const int32_t* map = msg_oem_map();
    if (map == nullptr) return;
    for (char* p = text; *p != '\0'; ++p) {
        char c = static_cast<char>(map[static_cast<unsigned char>(*p)] & 0xFF);
        // A zero low byte means no replacement; storing it would end the text early.
        if (c != '\0') *p = c;
    }
}

}  // namespace

// Returns the number of new keys; a replaced text adds 0. After a failed insert the entries
// already read stay in the tree.
extern "C" int32_t msg_load_file(MSG_TREE** root, const char* name, const char* lang) {
    if (root == nullptr || name == nullptr) return -1;
    qvpath::Rec file;
    try {
        file = find_file(name, lang);
    } catch (const std::bad_alloc&) {
        return -1;  // the names of the search could not be built: no catalogue is found
    }
    char form[kRelativeNameSize];
    if (!file || path_to_string(file.get(), form, sizeof form) == nullptr) return -1;
    FILE* f = qvpath::fopen_file(file.get(), "r");
    if (f == nullptr) return -1;
    int32_t added = 0;
    char line[kLinePiece];
    while (qvfs::read_line(f, line, sizeof line)) {
        for (char* p = line; *p != '\0'; ++p) {
            // The line parser knows only spaces and bars as separators. A written \t escape is
            // still two characters here, so its tab survives.
            if (*p == '\t') *p = ' ';
        }
        char* key = nullptr;
        char* text = nullptr;
        if (msg_parse_line(line, &key, &text) == 0) continue;
        apply_oem_map(text);
        int32_t rc = msg_tree_insert(root, key, text);
        if (rc < 0) {
            std::fclose(f);
            return -1;
        }
        added += rc;
    }
    std::fclose(f);
    return added;
}

extern "C" int32_t msg_load_domain(const char* domain) {
    return msg_load_file(msg_root_slot(), domain, nullptr);
}

// The load result is dropped, so a missing file returns root unchanged. The caller must keep the
// returned pointer, because the first insert into an empty tree creates the root.
extern "C" MSG_TREE* msg_tree_load_lang(MSG_TREE* root, const char* name, const char* lang) {
    msg_load_file(&root, name, lang);
    return root;
}

extern "C" MSG_TREE* msg_tree_load(MSG_TREE* root, const char* name) {
    return msg_tree_load_lang(root, name, nullptr);
}

extern "C" int32_t msg_set_base_dir(const char* directory) {
    if (directory == nullptr) directory = "";
    // The terminator needs a byte, so 511 characters is the longest directory; a refusal keeps the
    // former one.
    if (std::strlen(directory) >= sizeof g_base_dir) return -1;
    std::strcpy(g_base_dir, directory);
    return 0;
}
