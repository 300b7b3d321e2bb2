/*
 * Fills message texts by rewriting a copy step by step: numbered arguments, then line breaks and
 * tabs, then the plain "%s" left over. The numbered ones must go first, since the plain pass would
 * take the "%s" out of "%s1".
 */
#include "localization/localization_functions.h"

namespace localization {

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
  std::string result(text);
  if (find.empty()) return result;
  for (size_t at = result.find(find); at != std::string::npos; at = result.find(find)) {
    result.replace(at, find.size(), replacement);
  }
  return result;
}

std::string SubstituteNumberedArgs(std::string_view text, std::span<const std::string> args) {
  std::string result(text);
  for (size_t n = 1; n <= args.size(); ++n) {
    size_t at = result.find("%s" + std::to_string(n));
    // Only "%s" and one digit is a numbered placeholder: the replacement covers three characters.
    if (at != std::string::npos) result.replace(at, 3, args[n - 1]);
  }
  return result;
}

std::string FormatResString(std::string_view text, std::span<const std::string> args) {
  std::string result = SubstituteNumberedArgs(text, args);
  result = ReplaceAll(result, "\\n", "\r\n");
  result = ReplaceAll(result, "\\t", "\t");
  // Counts from the first argument even if a number already used it: "%s1 %s" with A and B gives
  // "A A".
  size_t next = 0;
  for (size_t at = result.find("%s"); at != std::string::npos; at = result.find("%s")) {
    result.replace(at, 2, next < args.size() ? args[next] : std::string());
    ++next;
  }
  return result;
}

}  // namespace localization
