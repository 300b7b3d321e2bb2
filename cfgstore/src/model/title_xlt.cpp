// The title translation files: per installed language, pairs of a key (an AC's raw title, or
// OLD_TITLE / OLD_GTITLE for an AC without a translation domain) and its translated text, in
// map order.
#include "model/title_xlt.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "language.h"
#include "model/acmap.h"
#include "model/model_text.h"
#include "model/model.h"
#include "msg_catalogue.h"
#include "path.h"
#include "qvfs/fs.h"
#include "str_helpers.h"
#include "table/msgbox.h"

namespace {

constexpr int32_t kXltPathSize = 512;
constexpr const char* kOldTitle = "OLD_TITLE";
constexpr const char* kOldGtitle = "OLD_GTITLE";

// Position carries meaning in pairs: they follow the titles of the map's ACs one by one, so
// inserting or dropping one shifts the match of those after it.
struct XltLanguage {
    std::string code;
    std::string path;  // Windows form
    std::vector<std::pair<std::string, std::string>> pairs;
};

std::vector<XltLanguage> g_languages;
bool g_initialised = false;

void report(const std::string& message) {
    cfg_msgbox(message.c_str(), msg_text("acm_etitle"), CFG_STYLE_ERROR);
}

std::string with_path(const char* key, const std::string& path) {
    return std::string(msg_text(key)) + " - '" + path + "'";
}

// Builds the path of ac2ctmap.act in msg below install_dir; a non-empty code adds a directory of
// that name. The first step that fails skips the rest, but the path record is freed either way,
// and out changes only on success.
bool language_path(const char* install_dir, const std::string& code, std::string& out) {
    PATHREC* path = path_set_dir(nullptr, install_dir);
    char text[kXltPathSize];
    bool made = path != nullptr && path_append_dir(path, "msg") == 0 &&
                (code.empty() || path_append_dir(path, code.c_str()) == 0) &&
                path_set_file(path, "ac2ctmap.act") == 0 &&
                path_to_string(path, text, sizeof text) != nullptr;
    path_free(path);
    if (made) out = text;
    return made;
}

// The raw titles of an AC, as the translation files list them.
const char* raw_title(const QVCFG_AC* ac) {
    // The AC's own title goes before its definition's.
    if (ac->raw_title) return ac->raw_title;
    return ac->definition ? ac->definition->raw_title : nullptr;
}
const char* raw_gtitle(const QVCFG_AC* ac) {
    if (ac->raw_gtitle) return ac->raw_gtitle;
    return ac->definition ? ac->definition->raw_gtitle : nullptr;
}

// The keys that an AC takes, one per title it has: a missing title takes no pair, since a
// line without text is never read back.
std::vector<std::pair<const char*, const char*>> titles_of(const QVCFG_AC* ac) {
    // Gives zero, one or two entries, raw_title before raw_gtitle. add_pairs writes in this order
    // and extend and in_sync count by it, so a change here would misalign existing files. The
    // pointers still belong to the AC or its definition.
    std::vector<std::pair<const char*, const char*>> titles;
    if (const char* title = raw_title(ac); title && *title) titles.emplace_back(title, kOldTitle);
    if (const char* gtitle = raw_gtitle(ac); gtitle && *gtitle)
        titles.emplace_back(gtitle, kOldGtitle);
    return titles;
}

bool read_pairs(XltLanguage& language) {
    std::string native;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(
        qvfs::to_native(language.path, native) ? std::fopen(native.c_str(), "rb") : nullptr,
        std::fclose);
    std::FILE* file = opened.get();
    if (!file) {
        report(with_path("acm_noxlt", language.path));
        return false;
    }
    // Cleared only once the file is open, so a failed open keeps the pairs already held.
    language.pairs.clear();
    char line[1024];
    bool ended = true;
    while (qvfs::read_line(file, line, sizeof line, &ended)) {
        const std::string text = line;
        // The rest of a line too long for the buffer is no new pair.
        while (!ended && qvfs::read_line(file, line, sizeof line, &ended)) {
        }
        const size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos || std::string("*#;").find(text[start]) != std::string::npos)
            continue;
        const size_t key_end = text.find_first_of(" \t", start);
        if (key_end == std::string::npos) continue;
        const size_t text_start = text.find_first_not_of(" \t", key_end);
        if (text_start == std::string::npos) continue;
        // The key ends at the first blank or tab, and the text keeps its inner blanks: "OLD_TITLE
        // Main menu" gives "OLD_TITLE" and "Main menu".
        language.pairs.emplace_back(text.substr(start, key_end - start), text.substr(text_start));
    }
    return true;
}

bool load_domain(const char* domain, const std::string& language, MSG_TREE** tree) {
    *tree = msg_tree_load_lang(nullptr, domain, language.c_str());
    if (*tree) return true;
    report(std::string(msg_text("acm_noxlates")) + " - " + domain);
    return false;
}

// Pairs for one AC that the file does not cover yet.
bool add_pairs(XltLanguage& language, const QVCFG_AC* ac) {
    const char* domain = ac->definition->xlates;
    MSG_TREE* tree = nullptr;
    // Without a domain, tree stays null and the pairs below take the OLD_ keys with the raw title
    // as their text.
    if (domain && *domain && !load_domain(domain, language.code, &tree)) return false;
    for (const auto& [raw, old_key] : titles_of(ac)) {
        if (tree) language.pairs.emplace_back(raw, msg_tree_text(tree, raw));
        else language.pairs.emplace_back(old_key, raw);
    }
    msg_tree_free(tree);
    return true;
}

// Walks the map and uses up pairs by count, not by key. With ACs of 2, 1 and 2 titles and 4 pairs,
// the first two ACs use 3; the third would need 5, so the list is cut to 3 and its two pairs are
// made anew.
bool extend(XltLanguage& language, const QVCFG_ACMAP* map) {
    size_t next = 0;
    bool adding = false;
    for (const QVCFG_AC* ac = map->first; ac; ac = ac->next) {
        if (!adding) {
            const size_t titles = titles_of(ac).size();
            if (next + titles <= language.pairs.size()) {
                next += titles;
                continue;
            }
            // The pairs of an AC that the file covers only in part are made again whole.
            language.pairs.resize(next);
            adding = true;
        }
        if (ac->definition && !add_pairs(language, ac)) return false;
        next = language.pairs.size();
    }
    // Pairs left over here mean that the list holds more titles than the map; after any adding,
    // next equals the size.
    if (next < language.pairs.size()) {
        report(msg_text("acm_xltsync"));
        return false;
    }
    return true;
}

// Compares only the keys and the number of pairs. A key fits when it is the raw title in any
// letter case or exactly the old key; the texts are not looked at.
bool in_sync(const XltLanguage& language, const QVCFG_ACMAP* map) {
    size_t next = 0;
    for (const QVCFG_AC* ac = map->first; ac; ac = ac->next) {
        for (const auto& [raw, old_key] : titles_of(ac)) {
            if (next == language.pairs.size()) return false;
            const std::string& key = language.pairs[next++].first;
            if (!text_equal_nocase(key.c_str(), raw) && key != old_key) return false;
        }
    }
    return next == language.pairs.size();
}

}  // namespace

void acmap_report_nomem() { report(msg_text("nomem")); }

int32_t xlt_init(const char* install_dir) {
    return acmap_guarded([&]() -> int32_t {
        // Later calls do nothing until xlt_free, even with another install_dir.
        if (g_initialised) return 0;
        std::vector<std::string> codes;
        int32_t count = 0;
        if (char** installed = installed_languages(&count)) {
            for (int32_t i = 0; i < count && installed[i]; ++i) codes.emplace_back(installed[i]);
        }
        if (codes.empty()) {
            report(msg_text("acm_noinstlang"));
            const char* installed = install_language();
            // EN stands in when no install language is known either, so the list has at least one
            // language.
            codes.emplace_back(installed ? installed : "EN");
        }
        std::vector<XltLanguage> languages;
        for (const std::string& code : codes) {
            XltLanguage language;
            language.code = code;
            if (!language_path(install_dir, code, language.path)) return -1;
            languages.push_back(std::move(language));
        }
        // The new list goes in only when each path was made, so a failed call leaves the shared
        // state untouched and can be repeated.
        g_languages = std::move(languages);
        g_initialised = true;
        return 0;
    });
}

int32_t xlt_read(const QVCFG_ACMAP* map) {
    return acmap_guarded([&]() -> int32_t {
        int32_t result = 0;
        std::vector<const XltLanguage*> read;
        for (XltLanguage& language : g_languages) {
            // One unreadable file does not stop the others from being read, but the result is -1
            // all the same.
            if (read_pairs(language)) read.push_back(&language);
            else result = -1;
        }
        // A file that could not be read has been reported; only the files read are checked.
        for (const XltLanguage* language : read) {
            if (!in_sync(*language, map)) {
                report(msg_text("acm_xltsync"));
                return -1;
            }
        }
        return result;
    });
}

int32_t xlt_extend(const QVCFG_ACMAP* map) {
    return acmap_guarded([&]() -> int32_t {
        for (XltLanguage& language : g_languages)
            if (!extend(language, map)) return -1;
        return 0;
    });
}

int32_t xlt_write() {
    return acmap_guarded([&]() -> int32_t {
        for (const XltLanguage& language : g_languages) {
            std::string contents;
            for (const auto& [key, text] : language.pairs) {
                // "%-16s %s": the key left-aligned in 16 characters, a blank, the text.
                std::string head = key;
                // OLD_TITLE has 9 characters and gets 7 blanks plus the separator, so its text
                // starts at offset 17. A key longer than 16 is not cut. read_pairs skips the whole
                // run of blanks between key and text.
                if (head.size() < 16) head.resize(16, ' ');
                contents += head + " " + text + "\r\n";
            }
            std::string native;
            // The whole content is built before the file is replaced. A failure ends the loop, and
            // files written for earlier languages stay.
            if (!qvfs::to_native(language.path, native) || !qvfs::replace_file(native, contents)) {
                report(with_path("acm_xltfail", language.path));
                return -1;
            }
        }
        return 0;
    });
}

// Resetting the flag lets xlt_init build the list again.
void xlt_free() {
    g_languages.clear();
    g_initialised = false;
}
