// The base string library over the resource tables that the resource stores read.
#include "resources/plrbase.h"

#include <cstdio>

#include "com/code_page.h"
#include "qvfs/user_locale.h"
#include "resource_table.h"

namespace plrbase {
namespace {

// 0: the thread never set its language.
thread_local int32_t t_language = 0;

// Built on the first call, which C++ makes safe between threads, and then shared by them all;
// ResourceTables does its own locking.
resources::ResourceTables &tables() {
  static resources::ResourceTables shared;
  return shared;
}

// The low ten bits hold the primary language and the rest the region, so 0xC07 (Austria) & 0x3FF
// is 0x07 and gives kGerman.
int32_t language_of_locale(int32_t locale) {
  switch (locale & 0x3FF) {
    case 0x07:
      return kGerman;
    case 0x0C:
      return kFrench;
    default:
      return kEnglish;
  }
}

bool english(int32_t language) { return (language & 0x3FF) == 0x09; }

// Upper case without a prefix, as the table file names need it: 0x407 gives "407".
std::string hex(int32_t language) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(language));
  return text;
}

}  // namespace

// Texts from the file replace those already held under the same id; a failed read changes nothing.
bool OwnStrings::load(const std::string &native_path) {
  std::optional<std::map<int32_t, std::string>> read = resources::read_table_file(native_path);
  if (!read) return false;
  for (auto &[id, text] : *read) texts_[id] = std::move(text);
  return true;
}

std::optional<std::string> OwnStrings::text(int32_t id) const {
  auto found = texts_.find(id);
  if (found == texts_.end()) return std::nullopt;
  return found->second;
}

// The derived language is not stored, so a thread that never set one follows later changes of the
// locale.
int32_t thread_language() { return t_language != 0 ? t_language : language_of_locale(qvfs::user_locale_id()); }

}  // namespace plrbase

void QVSetThreadLocaleFromQVBase() { plrbase::t_language = plrbase::language_of_locale(qvfs::user_locale_id()); }

// For module "Foo" and language 0x407 the order is "Foo.407", "Foo", then own. Clearing the text
// first means a failed lookup leaves no earlier result behind.
bool CStrEx::QVResGetString(int32_t, const char *module, int32_t id, int32_t language, const plrbase::OwnStrings *own) {
  text_.clear();
  const int32_t wanted = language != 0 ? language : plrbase::thread_language();
  std::optional<std::string> found;
  if (module != nullptr && *module != '\0') {
    if (!plrbase::english(wanted)) found = plrbase::tables().text(std::string(module) + "." + plrbase::hex(wanted), id);
    if (!found) found = plrbase::tables().text(module, id);
  }
  if (!found && own != nullptr) found = own->text(id);
  if (!found) return false;
  text_ = std::move(*found);
  return true;
}

bool CStrEx::QVResGetModuleString(int32_t flags, const char *module, int32_t id, int32_t language,
                                  const plrbase::OwnStrings *own) {
  return QVResGetString(flags, module, id, language, own);
}

std::u16string CStrEx::wide() const {
  std::u16string out;
  // The cast to unsigned char keeps bytes from 0x80 up from turning negative where char is signed.
  for (char c : text_) out += static_cast<char16_t>(com::unicode_of_1252(static_cast<unsigned char>(c)));
  return out;
}
