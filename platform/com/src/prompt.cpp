// The questions of the prompt service: the script, the dialog provider or the safe default
// answers each, and the log records it.
#include "com/prompt.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "com/error.h"
#include "prompt_script.h"
#include "text_case.h"

namespace com::prompt {
namespace {

// Guards only the stored pointer. Calls into the provider run after the lock is dropped, so
// questions from several threads can reach it at once.
std::mutex provider_mutex;
// Takes no lock itself: callers hold provider_mutex while they use the reference.
std::shared_ptr<DialogProvider> &installed_provider() {
  static std::shared_ptr<DialogProvider> provider;
  return provider;
}

// Hands out a copy, so a provider replaced in the middle of a question lives until that question
// is answered.
std::shared_ptr<DialogProvider> provider() {
  std::lock_guard lock(provider_mutex);
  return installed_provider();
}

// Line breaks are escaped so that a question with several lines of text still makes a single log
// line.
std::string quoted(std::string_view text) {
  std::string result = "\"";
  for (char c : text) {
    if (c == '\n') result += "\\n";
    else if (c == '\r') result += "\\r";
    else if (c == '"') result += "\\\"";
    else result += c;
  }
  return result + "\"";
}

// One line per question, written at once so that the lines of several processes do not mix.
void log(const std::string &question, const std::string &answer, const std::string &source) {
  std::string line = default_source() + "[" + std::to_string(getpid()) + "]: " + question + " -> " + answer + " (" +
                     source + ")\n";
  const char *path = std::getenv("QV_PROMPT_LOG");
  // An unset or empty path, or a file that cannot be opened, sends the line to standard error.
  int fd = path != nullptr && *path != '\0' ? ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600) : -1;
  int target = fd >= 0 ? fd : STDERR_FILENO;
  [[maybe_unused]] ssize_t wrote = ::write(target, line.data(), line.size());
  if (fd >= 0) ::close(fd);
}

std::string script_source(const ScriptLine &line) { return "script line " + std::to_string(line.number); }

std::optional<int32_t> whole_number(std::string_view text) {
  int32_t number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The number must fill the text: "6" passes, while "6 ", "+6" and an empty text give nothing.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// The answers a message box of style offers, the first being its safe default.
std::vector<int32_t> offered(int32_t style) {
  // Only the low four bits choose the buttons; the other bits of style make no difference here.
  switch (style & 0xF) {
    case ok_cancel: return {cancel, ok};
    case abort_retry_ignore: return {abort, retry, ignore};
    case yes_no_cancel: return {cancel, yes, no};
    case yes_no: return {no, yes};
    case retry_cancel: return {cancel, retry};
    default: return {ok};
  }
}

// The script's answer to a question of kind, when the script is set: the line is taken whatever
// its kind; one of another kind answers nothing.
struct Scripted {
  // Stays true when the script has run out or its line was of another kind, which keeps the
  // callers from turning to the dialog provider.
  bool scripted = false;
  std::optional<ScriptLine> line;
  std::string source = "default";
};

Scripted from_script(std::string_view kind) {
  // Accepting whatever comes moves the script on by one line for each question, so a line of the
  // wrong kind is used up and not met again by the next question.
  ScriptAnswer answer = next_line([](const ScriptLine &) { return true; });
  Scripted result{answer.scripted, std::nullopt, "default"};
  if (!answer.line) {
    if (answer.scripted) result.source = "default, no script line left";
    return result;
  }
  if (answer.line->kind != kind) {
    result.source = "default, " + script_source(*answer.line) + " is a " + answer.line->kind + " line";
    return result;
  }
  // Must come before the move below, which empties the line that the source is built from.
  result.source = script_source(*answer.line);
  result.line = std::move(answer.line);
  return result;
}

// A line with nothing after its kind stands for cancelling, so a script cannot give an empty text
// as the answer.
std::optional<std::string> text_answer(const ScriptLine &line) {
  if (line.rest.empty()) return std::nullopt;
  return line.rest;
}

std::string text_shown(const std::optional<std::string> &answer) { return answer ? quoted(*answer) : "cancelled"; }

std::string fields_shown(const Fields &fields) {
  std::string text;
  for (const auto &[name, value] : fields) text += " " + name + "=" + quoted(value);
  return text;
}

FormAnswer cancel_answer(const FormQuestion &question) {
  // The fields go back as the question gave them, so a cancelled form changes no value.
  return FormAnswer{question.cancel_button.value_or(close_box), question.fields};
}

// "form <name> <button> field=value ...": nothing when the line names another form.
std::optional<FormAnswer> form_answer(const FormQuestion &question, const ScriptLine &line) {
  // Takes the line apart at single blanks: "Login 1 user=ann" gives the name, button 1 and one
  // field. A field's value therefore cannot hold a blank.
  std::string_view rest = line.rest;
  size_t blank = rest.find(' ');
  if (!same_text_1252(rest.substr(0, blank), question.name)) return std::nullopt;
  FormAnswer answer{close_box, question.fields};
  rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
  blank = rest.find(' ');
  std::optional<int32_t> button = whole_number(rest.substr(0, blank));
  // A missing or malformed button number is treated like another form's name, and the whole line
  // answers nothing.
  if (!button) return std::nullopt;
  answer.button = *button;
  while (blank != std::string_view::npos) {
    rest = rest.substr(blank + 1);
    blank = rest.find(' ');
    std::string_view field = rest.substr(0, blank);
    // The first equals sign divides, so "a=b=c" sets a to "b=c". A piece without one, such as that
    // between two blanks, is skipped.
    size_t equals = field.find('=');
    if (equals == std::string_view::npos) continue;
    std::string name(field.substr(0, equals)), value(field.substr(equals + 1));
    bool known = false;
    for (auto &[field_name, field_value] : answer.fields) {
      if (same_text_1252(field_name, name)) field_value = value, known = true;
    }
    // A name the question lacks is added as a new field; if it comes again later in the line, the
    // loop above finds it and the last value wins.
    if (!known) answer.fields.emplace_back(name, value);
  }
  return answer;
}

std::string form_shown(const FormQuestion &question) { return "form " + question.name + fields_shown(question.fields); }

std::string form_answer_shown(const FormAnswer &answer) {
  return "button " + std::to_string(answer.button) + fields_shown(answer.fields);
}

}  // namespace

int32_t msgbox(std::string_view text, int32_t style, std::string_view title) {
  std::string question = "msgbox " + quoted(text) + " style=" + std::to_string(style) + " title=" + quoted(title);
  std::vector<int32_t> answers = offered(style);
  // Stands unless a script line or a provider gives another answer, so with neither the box is
  // answered by the first button offered() lists.
  int32_t answer = answers.front();
  Scripted scripted = from_script("msgbox");
  if (scripted.line) {
    std::optional<int32_t> chosen = whole_number(scripted.line->rest);
    // A scripted number counts only if the box has that button; a provider's answer is taken
    // unchecked.
    if (chosen && std::find(answers.begin(), answers.end(), *chosen) != answers.end()) {
      answer = *chosen;
    } else {
      scripted.source = "default, " + script_source(*scripted.line) + " is no button of the box";
    }
  } else if (!scripted.scripted) {
    if (auto dialogs = provider()) answer = dialogs->msgbox(text, style, title), scripted.source = "dialog";
  }
  log(question, std::to_string(answer), scripted.source);
  return answer;
}

// Without a script line or a provider the answer is a cancel, not default_text, which is only
// passed on and logged.
std::optional<std::string> input(std::string_view prompt, std::string_view title, std::string_view default_text) {
  std::string question = "input " + quoted(prompt) + " title=" + quoted(title) + " default=" + quoted(default_text);
  std::optional<std::string> answer;
  Scripted scripted = from_script("input");
  if (scripted.line) {
    answer = text_answer(*scripted.line);
  } else if (!scripted.scripted) {
    if (auto dialogs = provider()) answer = dialogs->input(prompt, title, default_text), scripted.source = "dialog";
  }
  log(question, text_shown(answer), scripted.source);
  return answer;
}

std::optional<std::string> file(const FileQuestion &asked) {
  std::string question = std::string("file ") + (asked.save ? "save" : "open") + " title=" + quoted(asked.title) +
                         " filter=" + quoted(asked.filter) + " directory=" + quoted(asked.directory) +
                         " name=" + quoted(asked.default_name) + " extension=" + quoted(asked.default_extension) +
                         " flags=" + std::to_string(asked.flags);
  std::optional<std::string> answer;
  Scripted scripted = from_script("file");
  if (scripted.line) {
    answer = text_answer(*scripted.line);
  } else if (!scripted.scripted) {
    // An empty answer from the provider is logged as cancelled, with the dialog still named as its
    // source.
    if (auto dialogs = provider()) answer = dialogs->file(asked), scripted.source = "dialog";
  }
  log(question, text_shown(answer), scripted.source);
  return answer;
}

std::optional<int32_t> menu(const std::vector<std::string> &items) {
  std::string question = "menu";
  for (const std::string &item : items) question += " " + quoted(item);
  std::optional<int32_t> answer;
  Scripted scripted = from_script("menu");
  if (scripted.line) {
    answer = whole_number(scripted.line->rest);
    // Items count from 1: with three items, 0 and 4 both become a cancel, though the log still
    // names the script line as the source.
    if (answer && (*answer < 1 || static_cast<size_t>(*answer) > items.size())) answer.reset();
  } else if (!scripted.scripted) {
    if (auto dialogs = provider()) answer = dialogs->menu(items), scripted.source = "dialog";
  }
  log(question, answer ? std::to_string(*answer) : "cancelled", scripted.source);
  return answer;
}

FormAnswer form(const FormQuestion &question) {
  // Built first so that a line for another form, a spent script or an absent provider leaves the
  // form cancelled.
  FormAnswer answer = cancel_answer(question);
  Scripted scripted = from_script("form");
  if (scripted.line) {
    if (std::optional<FormAnswer> given = form_answer(question, *scripted.line)) {
      answer = std::move(*given);
    } else {
      scripted.source = "default, " + script_source(*scripted.line) + " answers another form";
    }
  } else if (!scripted.scripted) {
    if (auto dialogs = provider()) answer = dialogs->form(question), scripted.source = "dialog";
  }
  log(form_shown(question), form_answer_shown(answer), scripted.source);
  return answer;
}

// Asks the script alone, never the provider. The line is only looked at first: unless it is a form
// line that answers this question it stays in place for the next one, and nothing is logged.
std::optional<FormAnswer> optional_form(const FormQuestion &question) {
  std::optional<FormAnswer> answer;
  // The callback runs while next_line holds its lock, so it must not ask a question of its own.
  ScriptAnswer taken = next_line([&](const ScriptLine &line) {
    if (line.kind != "form") return false;
    answer = form_answer(question, line);
    return answer.has_value();
  });
  if (!taken.line) return std::nullopt;
  // answer is set here, because a line is taken only when the callback found a value in it.
  log(form_shown(question) + " (optional)", form_answer_shown(*answer), script_source(*taken.line));
  return answer;
}

// Passing null removes the provider, after which questions without a script get their defaults.
void set_dialog_provider(std::shared_ptr<DialogProvider> dialogs) {
  std::lock_guard lock(provider_mutex);
  installed_provider() = std::move(dialogs);
}

}  // namespace com::prompt
