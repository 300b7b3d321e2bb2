/*
 * Turns the text of one batch line into a Line or refuses it. expand comes first and parse_line
 * judges its result, so an operator that a variable's value brought in is seen like any other.
 * parse_line tries the forms in a fixed order: remark, label, set, if, then program lines, where a
 * search is split off at its |. The helpers pass views into the caller's text, while a Line owns
 * its strings and may outlive that text. No state is kept between lines, and a refusal carries no
 * other data.
 */
#include "batch/batch_line.h"

#include <cctype>
#include <charconv>

#include "command_line.h"

namespace batch {
namespace {

// Only space and tab count, so a line has to come without its line end: a carriage return would
// stay part of the last word.
bool blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool same_word(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast matters: tolower is undefined for a negative char, which bytes above 127 can
        // be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The first word and what follows it (trimmed).
std::pair<std::string_view, std::string_view> first_word(std::string_view text) {
    size_t end = 0;
    while (end < text.size() && !blank(text[end])) ++end;
    return {text.substr(0, end), trim(text.substr(end))};
}

// Positions of the characters outside double quotes that would make cmd do more than start
// one program: & | < > ^.
std::vector<size_t> operators(std::string_view text) {
    std::vector<size_t> at;
    bool quoted = false;
    // For the text a "b&c" | d the result is just 8, the place of the |, as the & stands between
    // quotes.
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '&' || c == '|' || c == '<' || c == '>' || c == '^'))
            at.push_back(i);
    }
    return at;
}

// The words of cmd itself: a line that begins with one is no program line.
bool builtin(std::string_view word) {
    for (std::string_view name :
         {"if",    "goto", "set",   "for",    "call",     "echo",     "cd",    "chdir", "copy",   "del",    "erase",
          "start", "exit", "pushd", "popd",   "md",       "mkdir",    "rd",    "rmdir", "move",   "ren",    "rename",
          "type",  "cls",  "path",  "shift",  "setlocal", "endlocal", "pause", "rem",   "dir",    "prompt", "title",
          "color", "ver",  "vol",   "verify", "date",     "time",     "assoc", "ftype", "mklink", "break"}) {
        if (same_word(word, name)) return true;
    }
    return false;
}

Line refused() { return Line{Line::Kind::refused, {}, {}, 0, {}, {}}; }

Line program(std::string_view text) {
    text = trim(text);
    if (text.empty() || !operators(text).empty()) return refused();
    Line line;
    line.kind = Line::Kind::program;
    line.argv = qv::command::split_command_line(text);
    // Tested on the split word, so a built-in name written in quotes is refused as well.
    if (line.argv.empty() || line.argv[0].empty() || builtin(line.argv[0])) return refused();
    return line;
}

// `find "<text>" > nul:` (also ">nul:" or "> nul"), the right side of the search.
std::optional<std::string> find_form(std::string_view text) {
    auto [word, rest] = first_word(trim(text));
    if (!same_word(word, "find") || rest.empty() || rest[0] != '"') return std::nullopt;
    // The text ends at the next quote and so cannot hold one itself; an empty text between two
    // quotes is still a valid search.
    size_t close = rest.find('"', 1);
    if (close == std::string_view::npos) return std::nullopt;
    std::string found(rest.substr(1, close - 1));
    std::string_view tail = trim(rest.substr(close + 1));
    if (tail.empty() || tail[0] != '>') return std::nullopt;
    tail = trim(tail.substr(1));
    if (!same_word(tail, "nul:") && !same_word(tail, "nul")) return std::nullopt;
    return found;
}

}  // namespace

std::string expand(std::string_view line, const std::function<std::optional<std::string>(const std::string&)>& lookup) {
    std::string out;
    size_t i = 0;
    while (i < line.size()) {
        size_t close = line[i] == '%' ? line.find('%', i + 1) : std::string_view::npos;
        // With no closing %, or with two in a row, one % is copied and the scan moves on by one:
        // %%X% gives % and then the value of X.
        if (close == std::string_view::npos || close == i + 1) {
            out += line[i++];
            continue;
        }
        std::optional<std::string> value = lookup(std::string(line.substr(i + 1, close - i - 1)));
        if (value) out += *value;
        // Goes on behind the closing %, so a % inside the value is not expanded again.
        i = close + 1;
    }
    return out;
}

Line parse_line(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text[0] == '@') text = trim(text.substr(1));
    if (text.empty()) return Line{};
    auto [word, rest] = first_word(text);
    // Comes before any look at operators, so a remark may hold any characters.
    if (same_word(word, "rem")) return Line{};
    if (text[0] == ':') {
        Line line;
        line.kind = Line::Kind::label;
        line.name = trim(text.substr(1));
        return line.name.empty() || line.name.find_first_of(" \t") != std::string::npos ? refused() : line;
    }
    if (same_word(word, "set")) {
        // The first = divides, so set A=b=c gives A the value b=c.
        size_t equals = rest.find('=');
        if (equals == 0 || equals == std::string_view::npos || !operators(rest).empty()) return refused();
        Line line;
        line.kind = Line::Kind::set;
        line.name = rest.substr(0, equals);
        line.value = rest.substr(equals + 1);
        // Refuses both set A =x and set "A=x", whose names would hold a blank or a quote.
        return line.name.find_first_of(" \t\"") != std::string::npos ? refused() : line;
    }
    if (same_word(word, "if")) {
        auto [errorlevel, after] = first_word(rest);
        auto [level, after_level] = first_word(after);
        auto [go, after_goto] = first_word(after_level);
        auto [label, nothing] = first_word(after_goto);
        Line line;
        line.kind = Line::Kind::if_errorlevel;
        line.name = label;
        // The whole word must be a number that fits: 1x stops before the end of the word, and
        // 99999999999 gives a range error.
        auto [end, error] = std::from_chars(level.data(), level.data() + level.size(), line.level);
        if (!same_word(errorlevel, "errorlevel") || error != std::errc() || end != level.data() + level.size() ||
            !same_word(go, "goto") || label.empty() || !nothing.empty() || !operators(text).empty()) {
            return refused();
        }
        return line;
    }
    // The search's own > comes after its |; find_form takes nothing more behind it.
    std::vector<size_t> at = operators(text);
    // Only a | that comes before every other operator starts a search; a line such as a > b | find
    // "c" > nul: falls through to program(), which refuses it for its operators.
    if (!at.empty() && text[at[0]] == '|') {
        std::optional<std::string> search = find_form(text.substr(at[0] + 1));
        if (!search) return refused();
        Line line = program(text.substr(0, at[0]));
        if (line.kind != Line::Kind::program) return line;
        line.kind = Line::Kind::program_find;
        line.find_text = *search;
        return line;
    }
    return program(text);
}

}  // namespace batch
