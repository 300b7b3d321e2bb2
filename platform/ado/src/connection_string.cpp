// Connection-string attributes by the ODBC rules: ';' ends an attribute unless it lies inside
// a braced value, where '}}' stands for one '}'.
#include "ado/connection_string.h"

#include <strings.h>

#include <functional>
#include <optional>

namespace ado {
namespace {

struct Attribute {
    std::string_view key;       // without the blanks around it
    size_t value_begin = 0;     // offsets of the raw value (braces and blanks included)
    size_t value_end = 0;
    std::optional<std::string> value;  // the value read; none when its braces are not closed
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

bool same_key(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Reads the value that starts at pos (just after '='), leaving pos on the ';' that ends the
// attribute or at the end of the text.
std::optional<std::string> read_value(std::string_view text, size_t& pos) {
    size_t start = pos;
    while (start < text.size() && is_blank(text[start])) ++start;
    if (start < text.size() && text[start] == '{') {
        std::string value;
        size_t i = start + 1;
        for (;;) {
            if (i >= text.size()) {
                pos = text.size();
                return std::nullopt;
            }
            if (text[i] == '}') {
                if (i + 1 < text.size() && text[i + 1] == '}') {
                    value += '}';
                    i += 2;
                    continue;
                }
                break;
            }
            value += text[i++];
        }
        // Whatever follows the closing brace up to the separator is not part of the value.
        size_t end = text.find(';', i);
        pos = end == std::string_view::npos ? text.size() : end;
        return value;
    }
    size_t end = text.find(';', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string value(trim(text.substr(pos, end - pos)));
    pos = end;
    return value;
}

// Calls visit for each attribute of the text in order; an attribute without '=' has no value.
void for_each_attribute(std::string_view text, const std::function<void(const Attribute&)>& visit) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t equals = text.find('=', pos);
        size_t semicolon = text.find(';', pos);
        if (equals == std::string_view::npos || (semicolon != std::string_view::npos && semicolon < equals)) {
            if (semicolon == std::string_view::npos) return;
            pos = semicolon + 1;
            continue;
        }
        Attribute attribute;
        attribute.key = trim(text.substr(pos, equals - pos));
        attribute.value_begin = equals + 1;
        pos = equals + 1;
        attribute.value = read_value(text, pos);
        attribute.value_end = pos;
        visit(attribute);
        if (pos < text.size()) ++pos;  // the ';'
    }
}

}  // namespace

std::string DatabasePathFromConnectionString(std::string_view text) {
    std::optional<std::optional<std::string>> dbq, data_source;
    for_each_attribute(text, [&](const Attribute& attribute) {
        if (!dbq && same_key(attribute.key, "DBQ")) dbq = attribute.value;
        if (!data_source && same_key(attribute.key, "Data Source")) data_source = attribute.value;
    });
    const auto& chosen = dbq ? dbq : data_source;
    if (!chosen || !*chosen) return {};
    return **chosen;
}

std::string ConnectionStringWithoutPasswords(std::string_view text) {
    std::string out;
    size_t copied = 0;
    for_each_attribute(text, [&](const Attribute& attribute) {
        if (!same_key(attribute.key, "PWD") && !same_key(attribute.key, "Password")) return;
        out.append(text.substr(copied, attribute.value_begin - copied));
        copied = attribute.value_end;
    });
    out.append(text.substr(copied));
    return out;
}

}  // namespace ado
