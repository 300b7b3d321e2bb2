// The fixed words of the logic language: reserved words, operators, comment symbols, the
// statement terminator and the scope words, in the one table whose ranges the language data
// hands out.
#pragma once

#include <array>
#include <string_view>

namespace exprit {

inline constexpr size_t kLanguageTableSize = 158;
inline constexpr size_t kReservedWordsBegin = 0, kReservedWordsEnd = 126;
inline constexpr size_t kOperatorsBegin = 126, kOperatorsEnd = 151;
inline constexpr size_t kCommentSymbolsBegin = 151, kCommentSymbolsEnd = 153;
inline constexpr size_t kTerminatorEntry = 153;
inline constexpr size_t kBeginScopeBegin = 154, kBeginScopeEnd = 156;
inline constexpr size_t kEndScopeBegin = 156, kEndScopeEnd = 158;

extern const std::array<std::string_view, kLanguageTableSize> kLanguageTable;

}  // namespace exprit
