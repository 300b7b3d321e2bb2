// The editor's own texts, by identifier, from its string table (module "Exprit") in the
// thread's language.
#pragma once

#include <cstdint>
#include <string>

namespace exprit {

// Empty when the table has no such text.
std::string ExpritString(int32_t id);

// A command's text is "prompt\ntool tip": the prompt the status bar shows while the command is
// under the pointer, and the tool tip of its button (empty when the text has no line feed).
std::string CommandPrompt(int32_t command);
std::string CommandToolTip(int32_t command);

// The caret's place as the status bar shows it, from a line and column counted from 0.
std::string CaretPositionText(int32_t line, int32_t column);

namespace strings {
inline constexpr int32_t ole_init_failed = 100, document_template = 128, qorv_label = 1021, exprit_caption = 57344,
                         idle_message = 57345, indicator_caps = 59137, indicator_num = 59138, indicator_scroll = 59139,
                         file_filter = 61450, validation_data_failed = 61451, shared_domain_caption = 61452,
                         user_domain_caption = 61453, procedure_header = 61459, procedure_body = 61460,
                         about_title = 62062, about_version = 62063, ok = 62065, qvapp_label = 62066,
                         not_a_prg_file = 62072, caret_position = 62075;
}  // namespace strings

}  // namespace exprit
