// The page that asks the user for the values of template variables: one form field per
// variable, named "AOHTML_" and the variable's name, which the prompt dialog writes and reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace objects {

// Presentation kinds of a variable's prompt.
inline constexpr int32_t prompt_text_box = 0;
inline constexpr int32_t prompt_check_box = 3;

// What one field of the page shows.
struct PromptField {
  std::string name;    // the variable's name
  int32_t kind = prompt_text_box;  // 1, 2 and 4 a list, 3 a check box, any other a text box
  std::string prompt;  // the label; the name when empty
  // The list's items; of a check box the labels of its unchecked and checked states.
  std::vector<std::string> items{};
};

// "AOHTML_" and the variable's name.
std::string prompt_field_name(std::string_view variable);

// The whole page, in Windows-1252, with a <base href> of base_directory (a file URL of its
// native form; none when the path cannot be had). Every text of the fields is written as HTML
// text, so no name, prompt or item can add markup to the page.
std::string prompt_page(std::string_view base_directory, const std::vector<PromptField> &fields);

// Text and attribute values as HTML: & < > " and ' as references.
std::string html_text(std::string_view text);

}  // namespace objects
