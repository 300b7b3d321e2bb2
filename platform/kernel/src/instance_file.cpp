// Instance files are lines of "<keyword> <values>"; the texts of a task are separated by tabs,
// which no stored text holds. The file ends with "end", so a file cut short is never taken
// for a whole one.
#include "instance_file.h"

#include <charconv>
#include <utility>

namespace kernel::detail {
namespace {

// The whole first line must equal this; a header that differs by one character makes the file
// parse to nothing.
constexpr std::string_view kMagic = "QVKERNEL 1";

// Takes the whole text or fails. from_chars stops at the first character it cannot use, so "12x"
// leaves end short of the text and is refused, as are a leading blank or plus sign. A value
// outside the range of T is an error too: 40000 is no int16_t.
template <class T>
bool number(std::string_view text, T& value) {
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Splits at the separator; the last piece takes the rest.
std::vector<std::string_view> split(std::string_view text, char separator, size_t pieces) {
    std::vector<std::string_view> out;
    // Makes at most pieces - 1 cuts: "a b c" in 2 pieces gives "a" and "b c". Fewer separators
    // give fewer pieces, which callers notice by the size.
    while (out.size() + 1 < pieces) {
        size_t at = text.find(separator);
        if (at == std::string_view::npos) break;
        out.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    out.push_back(text);
    return out;
}

// Five numbers and then the texts, cut at blanks: id, process id, start time, stop, signals. The
// sixth piece keeps its blanks, so a name such as "My task" stays whole; only tabs divide the
// texts. On false the task may be half filled, and the caller drops it.
bool parse_task(std::string_view values, Task& task) {
    std::vector<std::string_view> fields = split(values, ' ', 6);
    if (fields.size() != 6) return false;
    int32_t stop = 0;
    if (!number(fields[0], task.id) || task.id < 1 || !number(fields[1], task.process.pid) ||
        !number(fields[2], task.process.start) || !number(fields[3], stop) || stop < 0 || stop > 1 ||
        !number(fields[4], task.signals)) {
        return false;
    }
    task.stop = stop == 1;
    std::vector<std::string_view> texts = split(fields[5], '\t', 4);
    if (texts.size() != 4) return false;
    task.name = texts[0];
    task.descr = texts[1];
    task.domain = texts[2];
    task.user = texts[3];
    // An extra tab ends up in the user, which takes the rest, and is refused here as a control
    // character.
    for (const std::string* text : {&task.name, &task.descr, &task.domain, &task.user}) {
        if (!storable(*text, 255)) return false;
    }
    return true;
}

}  // namespace

bool storable(std::string_view text, size_t max) {
    if (text.size() > max) return false;
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative; without the cast they would count
        // as control characters and accented Windows-1252 letters would be refused.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return true;
}

std::optional<InstanceState> parse_instance(std::string_view text) {
    InstanceState state;
    bool seen_number = false, seen_owner = false, seen_refuse = false, seen_dir = false, seen_name = false,
         seen_user = false, ended = false;
    size_t line_number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        // Each line needs its line feed, the last one included, and nothing may follow "end", not
        // even a blank line.
        if (end == std::string_view::npos || ended) return std::nullopt;
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (line_number++ == 0) {
            if (line != kMagic) return std::nullopt;
            continue;
        }
        if (line == "end") {
            ended = true;
            continue;
        }
        // The first blank ends the keyword, so values may hold blanks. An empty text still needs
        // its blank: "user " is an empty user, "user" alone fails.
        size_t blank = line.find(' ');
        if (blank == std::string_view::npos) return std::nullopt;
        std::string_view keyword = line.substr(0, blank), values = line.substr(blank + 1);
        // True the first time and false from then on, as exchange returns the old flag; a repeated
        // keyword thus refuses the file instead of replacing the earlier value.
        auto once = [](bool& seen) { return !std::exchange(seen, true); };
        if (keyword == "instance") {
            if (!once(seen_number) || !number(values, state.number) || state.number == 0) return std::nullopt;
        } else if (keyword == "owner") {
            std::vector<std::string_view> fields = split(values, ' ', 2);
            if (!once(seen_owner) || fields.size() != 2 || !number(fields[0], state.owner.pid) ||
                state.owner.pid <= 0 || !number(fields[1], state.owner.start)) {
                return std::nullopt;
            }
        } else if (keyword == "refuse") {
            if (!once(seen_refuse) || !number(values, state.refusal)) return std::nullopt;
        } else if (keyword == "dir" || keyword == "name" || keyword == "user") {
            bool& seen = keyword == "dir" ? seen_dir : keyword == "name" ? seen_name : seen_user;
            std::string& field = keyword == "dir" ? state.dir : keyword == "name" ? state.name : state.user;
            if (!once(seen) || !storable(values, 4096)) return std::nullopt;
            field = values;
        } else if (keyword == "task") {
            Task task;
            if (!parse_task(values, task)) return std::nullopt;
            // Tasks are looked up and removed by id alone, so two with one id would be
            // indistinguishable.
            for (const Task& other : state.tasks) {
                if (other.id == task.id) return std::nullopt;
            }
            state.tasks.push_back(std::move(task));
        } else {
            return std::nullopt;
        }
    }
    // Between the first line and "end" the keywords may come in any order, but these six must all
    // be there. Having no task is fine.
    if (!ended || !seen_number || !seen_owner || !seen_refuse || !seen_dir || !seen_name || !seen_user) {
        return std::nullopt;
    }
    return state;
}

// Writes the keywords in one fixed order and the tasks in theirs, so a parsed state prints the
// same each time. Texts go out unchecked: a line feed or tab in one would make the file
// unreadable, so they must pass storable before they enter the state.
std::string print_instance(const InstanceState& state) {
    std::string out = std::string(kMagic) + "\n";
    out += "instance " + std::to_string(state.number) + "\n";
    out += "owner " + std::to_string(state.owner.pid) + " " + std::to_string(state.owner.start) + "\n";
    out += "refuse " + std::to_string(state.refusal) + "\n";
    out += "dir " + state.dir + "\nname " + state.name + "\nuser " + state.user + "\n";
    for (const Task& task : state.tasks) {
        out += "task " + std::to_string(task.id) + " " + std::to_string(task.process.pid) + " " +
               std::to_string(task.process.start) + " " + (task.stop ? "1" : "0") + " " + std::to_string(task.signals) +
               " " + task.name + "\t" + task.descr + "\t" + task.domain + "\t" + task.user + "\n";
    }
    return out + "end\n";
}

}  // namespace kernel::detail
