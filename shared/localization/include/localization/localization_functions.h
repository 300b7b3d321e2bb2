// The localization functions of the component deliverables: a user-visible text is named by a
// module and an identifier, taken from the resource store, else from the deliverable's own string
// table, and filled with arguments. Each deliverable links its own copy of this library (its
// symbols stay hidden in the deliverable) and defines OwnString, its string table.
//
// State is kept per thread: the store object of the thread, made on its first text request;
// a thread whose store cannot be made uses its own table from then on and never tries again.
// Nothing here raises an error.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "com/variant.h"

namespace localization {

// The deliverable's own string table: the text of id, or "" when it has none. Defined by each
// deliverable that links this library.
std::string OwnString(int32_t id);

// The text of id in module (from the store; else the own table by id alone, whatever module);
// a text blank after trimming becomes "<id> Not Found". With arguments it is filled by
// FormatResString; without, it is returned as it is.
std::string LoadModuleStringWith(std::string_view module, int32_t id, std::span<const com::Variant> args);
template <class... A>
std::string LoadModuleString(std::string_view module, int32_t id, A &&...args) {
  std::array<com::Variant, sizeof...(A)> list{com::Variant(std::forward<A>(args))...};
  return LoadModuleStringWith(module, id, list);
}

// The same for the store's global table; a text found nowhere stays empty.
std::string LoadGlobalStringWith(int32_t id, std::span<const com::Variant> args);
template <class... A>
std::string LoadGlobalString(int32_t id, A &&...args) {
  std::array<com::Variant, sizeof...(A)> list{com::Variant(std::forward<A>(args))...};
  return LoadGlobalStringWith(id, list);
}

// Makes the calling thread's store once.
void InitResourceStore();

// Fills args (argument 1 first) into text: "%s" and a digit n takes argument n (its first
// occurrence only); "\n" and "\t" become CR LF and a tab; each remaining "%s", from the start,
// takes the next argument, or "" once they are used up.
std::string FormatResString(std::string_view text, std::span<const std::string> args);
std::string SubstituteNumberedArgs(std::string_view text, std::span<const std::string> args);
// Replaces the first occurrence of find, again from the start, until there is none; callers
// never pass an empty find or a replacement that holds it.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);

// The user's locale identifier (qvfs::user_locale_id) in upper-case hex without leading zeros
// ("409").
std::string UserLocaleHex();

}  // namespace localization
