// What the paste of a deep copy does with an error trapped while it pastes a row, by the error's
// number: the field values and tag definitions that the user may settle, the server's errors that
// end the paste with their message, and the rest.
#include "localization/localization_functions.h"
#include "writes/deep_copy.h"
#include "tables/numbered_errors.h"

namespace cdbserver {

namespace {

constexpr int32_t copy_error_text = 1006;
constexpr int32_t unknown_error_text = 1007;
constexpr int32_t element_not_found = 35601;
constexpr const char *crlf = "\r\n";

std::string DetailOf(const std::string &source) {
  const size_t separator = source.find("||");
  if (separator != std::string::npos) return source.substr(separator + 2);
  return source.empty() ? std::string() : source.substr(1);
}

}  // namespace

CopyErrorInfo ClassifyCopyError(int32_t number, const std::string &description, const std::string &source,
                                const std::string &context) {
  CopyErrorInfo info;
  info.Message =
      localization::LoadModuleString(server_module, copy_error_text, number, description, crlf, source, crlf, context);
  auto settled = [&](int32_t kind, bool show) {
    info.Action = copy_handled_by_kind;
    info.Kind = kind;
    info.ShowMessage = show;
    info.Detail = DetailOf(source);
  };
  if (number == 524 || number == 530) {
    settled(copy_kind_field_value, true);
  } else if (number == 525 || number == 531) {
    settled(copy_kind_field_value, false);
  } else if (number == 535) {
    settled(copy_kind_tag_conflict, false);
  } else if ((number >= 513 && number <= 523) || (number >= 526 && number <= 529) ||
             (number >= 532 && number <= 534)) {
    info.Action = copy_end;
    info.ShowMessage = true;
  } else if (number == element_not_found) {
    info.Action = copy_next_step;
  } else {
    info.Action = copy_end_unknown;
    info.ShowMessage = true;
    info.Message = localization::LoadModuleString(server_module, unknown_error_text, description, crlf, source);
  }
  return info;
}

}  // namespace cdbserver
