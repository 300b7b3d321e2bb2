// The prompt service: the modal questions of servers and libraries. Who answers, in this order:
// the script that QV_PROMPT_SCRIPT names, when the variable is set; else the dialog provider that
// the forms layer installs where there is a display; else the safe default: Cancel where it is
// offered, No for Yes/No, Abort for Abort/Retry/Ignore, OK alone, nothing (cancelled) for the
// other questions, and a form's cancel answer.
//
// A script holds one answer a line, taken in order by every process that inherits the variable
// (the position is kept in the file <script>.pos beside it, under a lock):
//   msgbox 2            input Name           input            (cancels)
//   file /tmp/x.mdb     menu 3               form frmFieldError 1 txtFValue=ABC
// A line of another kind than the question, a msgbox answer the box does not offer, or no line
// left gives the default. Each question, its answer and who answered go to the file QV_PROMPT_LOG
// names, else to standard error.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "com/module.h"

namespace com::prompt {

// Message-box styles, to be added: buttons, then an icon, a default button and the modes.
inline constexpr int32_t ok_only = 0;
inline constexpr int32_t ok_cancel = 1;
inline constexpr int32_t abort_retry_ignore = 2;
inline constexpr int32_t yes_no_cancel = 3;
inline constexpr int32_t yes_no = 4;
inline constexpr int32_t retry_cancel = 5;
inline constexpr int32_t icon_critical = 16;
inline constexpr int32_t icon_question = 32;
inline constexpr int32_t icon_exclamation = 48;
inline constexpr int32_t icon_information = 64;
inline constexpr int32_t default_button2 = 256;
inline constexpr int32_t default_button3 = 512;
inline constexpr int32_t system_modal = 4096;
inline constexpr int32_t foreground = 65536;

// Message-box answers.
inline constexpr int32_t ok = 1;
inline constexpr int32_t cancel = 2;
inline constexpr int32_t abort = 3;
inline constexpr int32_t retry = 4;
inline constexpr int32_t ignore = 5;
inline constexpr int32_t yes = 6;
inline constexpr int32_t no = 7;

// A form's answer when it is closed by its close box.
inline constexpr int32_t close_box = 0;

struct FileQuestion {
  bool save = false;  // a save dialog, else an open one
  std::string title{};
  std::string filter{};  // "Databases (*.mdb)|*.mdb|All files (*.*)|*.*"
  std::string directory{};
  std::string default_name{};
  std::string default_extension{};
  int32_t flags = 0;
  intptr_t owner = 0;
};

using Fields = std::vector<std::pair<std::string, std::string>>;

struct FormQuestion {
  std::string name;                     // "frmFieldError"
  Fields fields{};                      // the fields as the form shows them
  std::optional<int32_t> cancel_button{};  // the button that cancels the form, else its close box
};

struct FormAnswer {
  int32_t button = close_box;
  Fields fields{};
};

// The answer (ok to no) of a message box; the title defaults to the asking program's or
// library's name.
int32_t msgbox(std::string_view text, int32_t style = ok_only, std::string_view title = module_name());
// The text typed, or nothing when cancelled.
std::optional<std::string> input(std::string_view prompt, std::string_view title = module_name(),
                                 std::string_view default_text = {});
// The path chosen, or nothing when cancelled.
std::optional<std::string> file(const FileQuestion &question);
// The item chosen (from 1), or nothing when cancelled.
std::optional<int32_t> menu(const std::vector<std::string> &items);
// The button the form was closed with and its fields.
FormAnswer form(const FormQuestion &question);
// A form asked as optional, as a modeless form polled in a wait loop is: answered only by a
// script whose next line is a form line naming it (then taken); anything else leaves the script
// as it was and answers nothing.
std::optional<FormAnswer> optional_form(const FormQuestion &question);

// The dialogs of a display, installed by the forms layer.
class DialogProvider {
 public:
  virtual ~DialogProvider() = default;
  virtual int32_t msgbox(std::string_view text, int32_t style, std::string_view title) = 0;
  virtual std::optional<std::string> input(std::string_view prompt, std::string_view title,
                                           std::string_view default_text) = 0;
  virtual std::optional<std::string> file(const FileQuestion &question) = 0;
  virtual std::optional<int32_t> menu(const std::vector<std::string> &items) = 0;
  virtual FormAnswer form(const FormQuestion &question) = 0;
};

void set_dialog_provider(std::shared_ptr<DialogProvider> provider);

}  // namespace com::prompt
