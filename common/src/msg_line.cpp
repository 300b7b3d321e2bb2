// The line grammar of catalogue files: KEY, spaces or bars, then a plain or quoted text.
#include <cstring>

#include "msg_internal.h"

namespace {

char escaped(char c) {
    switch (c) {
        case '\\': return '\\';
        case 'a': return '\a';
        case 'b': return '\b';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        default: return 0;
    }
}

// Replaces escapes in place, left to right; a backslash before another character stays.
void unescape(char* text) {
    char* out = text;
    for (char* in = text; *in != '\0'; ++in) {
        char e = in[0] == '\\' ? escaped(in[1]) : 0;
        if (e != 0) {
            *out++ = e;
            ++in;
        } else {
            *out++ = *in;
        }
    }
    *out = '\0';
}

void trim_spaces(char* text) {
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
}

}  // namespace

int32_t msg_parse_line(char* line, char** key, char** text) {
    // Only a mark in the very first column makes a comment: an indented "#" begins a key.
    if (line[0] == '*' || line[0] == '#') return 0;
    char* p = line;
    while (*p == ' ') ++p;
    if (*p == '\0') return 0;
    *key = p;
    while (*p != '\0' && *p != ' ' && *p != '|') ++p;
    if (*p == '\0') return 0;
    *p++ = '\0';
    while (*p == ' ' || *p == '|') ++p;
    if (*p == '\0') return 0;
    bool trim = true;
    if (*p == '"') {
        ++p;
        char* close = std::strchr(p, '"');
        if (close != nullptr) {
            *close = '\0';
            trim = false;  // a closed quote keeps its trailing spaces
        }
    }
    if (trim) trim_spaces(p);
    unescape(p);
    *text = p;
    return 1;
}
