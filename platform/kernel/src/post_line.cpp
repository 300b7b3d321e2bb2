/*
 * Turns a post into one line of text and back. The printer escapes only the value, so the first
 * three tabs are the field borders; the parser cuts there and then undoes the escapes. The task
 * name is written raw and must hold no tab or line break, which registration ensures. Both
 * directions share one table of tag words.
 */
#include "post_line.h"

#include <charconv>

namespace kernel::detail {
namespace {

// Indexed by the TagKind value, so the order must follow that enum.
constexpr std::string_view kTags[] = {"first", "status", "message"};

}  // namespace

std::string post_line(const Post& post) {
    std::string line =
        std::to_string(post.task_id) + "\t" + post.task + "\t" + std::string(kTags[static_cast<int>(post.tag)]) + "\t";
    for (char c : post.value) {
        switch (c) {
            case '\\':
                line += "\\\\";
                break;
            case '\t':
                line += "\\t";
                break;
            case '\r':
                line += "\\r";
                break;
            case '\n':
                line += "\\n";
                break;
            default:
                line += c;
        }
    }
    return line;
}

std::optional<Post> parse_post(std::string_view line) {
    Post post;
    size_t first = line.find('\t');
    size_t second = first == std::string_view::npos ? first : line.find('\t', first + 1);
    size_t third = second == std::string_view::npos ? second : line.find('\t', second + 1);
    if (third == std::string_view::npos) return std::nullopt;
    auto [end, error] = std::from_chars(line.data(), line.data() + first, post.task_id);
    if (error != std::errc() || end != line.data() + first) return std::nullopt;
    post.task = line.substr(first + 1, second - first - 1);
    std::string_view tag = line.substr(second + 1, third - second - 1);
    bool known = false;
    for (int kind = 0; kind < 3; ++kind) {
        if (tag == kTags[kind]) {
            post.tag = static_cast<TagKind>(kind);
            known = true;
        }
    }
    if (!known) return std::nullopt;
    std::string_view value = line.substr(third + 1);
    for (size_t i = 0; i < value.size(); ++i) {
        // A single backslash at the very end has nothing to escape and is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            post.value += value[i];
            continue;
        }
        char next = value[++i];
        // Any other escaped character stands for itself, which is also how a doubled backslash
        // becomes one.
        post.value += next == 't' ? '\t' : next == 'r' ? '\r' : next == 'n' ? '\n' : next;
    }
    return post;
}

}  // namespace kernel::detail
