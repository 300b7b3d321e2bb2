// Reading #define files: "#define NAME VALUE" lines, with "#include" of further files taken
// relative to the including file.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "acfile/define_table.h"
#include "table/msgbox.h"
#include "path.h"

namespace {

constexpr int kLineSize = 1023;     // 1022 characters and the terminator
constexpr int kPathSize = 256;      // an included path of at most 255 characters
constexpr size_t kMaxIncludeDepth = 16;

// The words of a line: runs of the characters 33 to 127; every other byte separates them.
std::vector<std::string> words_of(const char* line) {
    std::vector<std::string> words;
    std::string word;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(line);; ++p) {
        if (*p >= 33 && *p <= 127) {
            word += static_cast<char>(*p);
            continue;
        }
        if (!word.empty()) words.push_back(word);
        word.clear();
        if (!*p) return words;
    }
}

void report(const char* key, const char* kinds, const char* text) {
    cfg_msg_format("DEFPARSER", CFG_STYLE_ERROR, key, kinds, text);
}

class DefineReader {
public:
    int32_t read(const std::string& path) {
        PATHREC* rec = path_parse(nullptr, path.c_str());
        // The chain compares paths in one written form, however the file was named.
        char key[kPathSize] = "";
        if (rec) path_to_string(rec, key, sizeof key);
        // A file already on the include chain, or a chain too deep, would recurse forever.
        bool on_chain = false;
        for (const std::string& p : chain_) on_chain = on_chain || p == key;
        FILE* file = rec && !on_chain && chain_.size() < kMaxIncludeDepth
                         ? path_fopen(rec, "r")
                         : nullptr;
        path_free(rec);
        if (!file) {
            report("opendeffile", "s", path.c_str());
            return 1;
        }
        chain_.push_back(key);
        char line[kLineSize];
        for (int32_t number = 1; std::fgets(line, sizeof line, file); ++number)
            read_line(path, line, number);
        chain_.pop_back();
        std::fclose(file);
        return 0;
    }

private:
    void read_line(const std::string& path, const char* line, int32_t number) {
        if (std::strncmp(line, "#include", 8) == 0) {
            const std::vector<std::string> words = words_of(line + 8);
            if (!words.empty() && words[0].size() > 2) include(path, words[0]);
        } else if (std::strncmp(line, "#define", 7) == 0) {
            const std::vector<std::string> words = words_of(line + 7);
            if (words.empty()) {
                cfg_msg_format("DEFPARSER", CFG_STYLE_ERROR, "invdefline", "d", number);
            } else if (words.size() >= 2) {
                define(words[0], words[1]);
            }
        }
    }

    // The name without its quotes or angle brackets, in the directory of the including file.
    void include(const std::string& path, const std::string& quoted) {
        const std::string name = quoted.substr(1, quoted.size() - 2);
        char included[kPathSize];
        PATHREC* rec = path_parse(nullptr, path.c_str());
        const bool built = rec && path_set_file(rec, name.c_str()) == 0 &&
                           path_to_string(rec, included, sizeof included) != nullptr;
        path_free(rec);
        if (!built) {
            report("opendeffile", "s", name.c_str());
            return;
        }
        read(included);
    }

    static void define(const std::string& name, const std::string& value_text) {
        int32_t value = 0;
        if (define_value_of_text(value_text.c_str(), &value) != 0) {
            report("evalerror", "s", value_text.c_str());
            return;
        }
        if (define_insert(name.c_str(), value) == 1) report("duplicatedef", "s", name.c_str());
    }

    std::vector<std::string> chain_;
};

}  // namespace

int32_t define_file_read(const char* path) {
    if (!path) return 1;
    try {
        return DefineReader().read(path);
    } catch (const std::bad_alloc&) {
        cfg_msg_fatal_nomem("define");
        return 1;
    }
}
