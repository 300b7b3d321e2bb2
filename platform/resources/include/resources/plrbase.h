// The base string library: texts of a program's string table by module and identifier, in the
// calling thread's language, from the resource tables of the installation and then from the
// program's own table. Callable from any thread. Texts are Windows-1252 bytes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace plrbase {

// The language identifiers that a thread can take.
inline constexpr int32_t kEnglish = 0x409, kGerman = 0x407, kFrench = 0x40C;

// A program's own string table, which stands for its resource handle: id -> text, filled by
// its code or from a file in the resource tables' format ("<id><TAB><text>" lines).
class OwnStrings {
 public:
  OwnStrings() = default;
  OwnStrings(std::initializer_list<std::pair<const int32_t, std::string>> texts) : texts_(texts) {}
  void set(int32_t id, std::string text) { texts_[id] = std::move(text); }
  // Adds the texts of the file; false when it cannot be read.
  bool load(const std::string &native_path);
  std::optional<std::string> text(int32_t id) const;

 private:
  std::map<int32_t, std::string> texts_;
};

// The calling thread's language: what QVSetThreadLocaleFromQVBase last set on it, else what it
// would set now.
int32_t thread_language();

}  // namespace plrbase

// Sets the calling thread's language from the user's locale: German kGerman, French kFrench,
// every other kEnglish.
void QVSetThreadLocaleFromQVBase();

// A text of a string table. Both lookups look in language L (the argument, or the thread's for
// 0): first the table of the module for L when L is not English (tables/<module>.<L in hex>.txt),
// then the module's table, then own (which may be null). Flags are accepted and mean nothing.
// True when the text was found; otherwise the text is empty. A module that is not a plain name
// has no table.
class CStrEx {
 public:
  CStrEx() = default;
  bool QVResGetString(int32_t flags, const char *module, int32_t id, int32_t language, const plrbase::OwnStrings *own);
  bool QVResGetModuleString(int32_t flags, const char *module, int32_t id, int32_t language,
                            const plrbase::OwnStrings *own);

  const std::string &text() const { return text_; }
  operator const std::string &() const { return text_; }
  // The text in UTF-16, as the program's wide strings take it.
  std::u16string wide() const;

 private:
  std::string text_;
};
