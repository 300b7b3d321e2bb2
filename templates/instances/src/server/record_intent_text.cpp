// The text form of a record intent: a line a value, each "<key>\t<value>", the values with
// backslash, tab and line ends escaped, closed by "end"; a field line is "field\t<name>\t<value>".
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "server/record_intents.h"

namespace templatelib {
namespace {

// Writes a record intent as text that can be judged on reading even when its writing was cut
// short. Values are escaped before the lines are put together, so a raw tab or line feed is a
// separator; ParseRecordIntent relies on that, cutting at separators first and unescaping each
// word afterwards. The row line is built apart, to follow "end", and parsing accepts a text with
// or without it.
std::string escaped(std::string_view value) {
  std::string text;
  for (const char c : value) {
    switch (c) {
      case '\\':
        text += "\\\\";
        break;
      case '\t':
        text += "\\t";
        break;
      case '\n':
        text += "\\n";
        break;
      case '\r':
        text += "\\r";
        break;
      default:
        text += c;
    }
  }
  return text;
}

std::optional<std::string> unescaped(std::string_view text) {
  std::string value;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      value += text[i];
      continue;
    }
    // Steps onto the letter after the backslash, so that the pair is used up together: the stored
    // characters a\\n give a, one backslash and a plain n, not a line feed. A text that ends in a
    // lone backslash is refused.
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\':
        value += '\\';
        break;
      case 't':
        value += '\t';
        break;
      case 'n':
        value += '\n';
        break;
      case 'r':
        value += '\r';
        break;
      default:
        return std::nullopt;
    }
  }
  return value;
}

// The tab-separated words of a line, unescaped; none when one is not well formed.
std::optional<std::vector<std::string>> words_of(std::string_view line) {
  std::vector<std::string> words;
  for (;;) {
    const size_t tab = line.find('\t');
    // Without a tab, substr takes the rest of the line. An empty line yields one empty word, so
    // the parser can call front() on a result.
    const std::optional<std::string> word = unescaped(line.substr(0, tab));
    if (!word) return std::nullopt;
    words.push_back(*word);
    if (tab == std::string_view::npos) return words;
    line.remove_prefix(tab + 1);
  }
}

// The key goes out unescaped, so it must hold no tab, backslash or line end.
std::string intent_line(std::string_view key, std::string_view value) {
  return std::string(key) + "\t" + escaped(value) + "\n";
}

}  // namespace

std::string RecordIntentText(const RecordIntent &intent) {
  std::string text = intent_line("instance", intent.instance_id) +
                     intent_line("number", std::to_string(intent.number)) + intent_line("name", intent.name) +
                     intent_line("qorv", intent.qorv) + intent_line("path", intent.path);
  for (const auto &[name, value] : intent.fields) text += "field\t" + escaped(name) + "\t" + escaped(value) + "\n";
  return text + "end\n";
}

std::string RecordIntentRowLine(const std::string &row_id) { return intent_line("row", row_id); }

std::optional<RecordIntent> ParseRecordIntent(std::string_view text) {
  RecordIntent intent;
  // numbered is kept apart because 0 is both a valid number and the member's default.
  bool ended = false, numbered = false;
  // A line without its line end is a write the process did not finish: only the row line can
  // be one, since the rest is written at once.
  while (!text.empty()) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) break;
    const std::optional<std::vector<std::string>> words = words_of(text.substr(0, end));
    text.remove_prefix(end + 1);
    if (!words) return std::nullopt;
    const std::string &key = words->front();
    if (ended) {
      if (key != "row" || words->size() != 2 || !intent.row_id.empty()) return std::nullopt;
      intent.row_id = (*words)[1];
      continue;
    }
    // The word count is part of the match: "field" with one value falls through to the key lookup
    // below and is refused there.
    if (key == "end" && words->size() == 1) {
      ended = true;
    } else if (key == "field" && words->size() == 3) {
      intent.fields.emplace_back((*words)[1], (*words)[2]);
    } else if (words->size() != 2) {
      return std::nullopt;
    } else if (key == "number") {
      const std::string &digits = (*words)[1];
      const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), intent.number);
      // The digits must be used up: "12x" stops at x and is refused, as are an empty value and one
      // outside int32_t.
      if (read.ec != std::errc() || read.ptr != digits.data() + digits.size()) return std::nullopt;
      numbered = true;
    } else {
      std::string *field = key == "instance" ? &intent.instance_id
                           : key == "name"   ? &intent.name
                           : key == "qorv"   ? &intent.qorv
                           : key == "path"   ? &intent.path
                                             : nullptr;
      if (!field) return std::nullopt;
      *field = (*words)[1];
    }
  }
  // name and qorv may be empty, and so may row_id, which stays empty when no whole row line was
  // read.
  if (!ended || !numbered || intent.instance_id.empty() || intent.path.empty() || intent.fields.empty()) {
    return std::nullopt;
  }
  return intent;
}

}  // namespace templatelib
