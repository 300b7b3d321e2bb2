// The user's locale as the system reads it: from LC_ALL, else LANG.
#include <cstdlib>
#include <string_view>

#include "qvfs/user_locale.h"

namespace qvfs {
namespace {

// One row of the table: a language and territory as they are spelled in the environment, compared
// with exact case, and the Windows locale identifier they stand for.
struct Locale {
    const char* language;
    const char* territory;
    int32_t id;
};

// The first entry of a language is its main territory, which a language alone maps to.
constexpr Locale locales[] = {
    {"en", "US", 0x0409}, {"en", "GB", 0x0809}, {"en", "AU", 0x0C09}, {"en", "CA", 0x1009}, {"de", "DE", 0x0407},
    {"de", "CH", 0x0807}, {"de", "AT", 0x0C07}, {"fr", "FR", 0x040C}, {"fr", "BE", 0x080C}, {"fr", "CA", 0x0C0C},
    {"fr", "CH", 0x100C}, {"es", "ES", 0x0C0A}, {"es", "MX", 0x080A}, {"it", "IT", 0x0410}, {"it", "CH", 0x0810},
    {"nl", "NL", 0x0413}, {"nl", "BE", 0x0813}, {"pt", "BR", 0x0416}, {"pt", "PT", 0x0816}, {"sv", "SE", 0x041D},
    {"da", "DK", 0x0406}, {"nb", "NO", 0x0414}, {"fi", "FI", 0x040B}, {"pl", "PL", 0x0415}, {"cs", "CZ", 0x0405},
    {"hu", "HU", 0x040E}, {"ru", "RU", 0x0419}, {"tr", "TR", 0x041F}, {"el", "GR", 0x0408}, {"ja", "JP", 0x0411},
    {"ko", "KR", 0x0412}, {"zh", "CN", 0x0804}, {"zh", "TW", 0x0404},
};

constexpr int32_t default_locale = 0x0409;

}  // namespace

int32_t user_locale_id() {
    const char* setting = std::getenv("LC_ALL");
    // An empty LC_ALL counts as unset. An empty LANG needs no such test, as an empty language
    // matches no row and gives the default.
    if (setting == nullptr || *setting == '\0') setting = std::getenv("LANG");
    if (setting == nullptr) return default_locale;
    // language[_territory][.codeset][@modifier]
    std::string_view name(setting);
    // "de_AT.UTF-8@euro" is cut to "de_AT"; with neither mark present, find_first_of gives npos
    // and the whole name stays.
    name = name.substr(0, name.find_first_of(".@"));
    size_t underscore = name.find('_');
    std::string_view language = name.substr(0, underscore);
    std::string_view territory =
        underscore == std::string_view::npos ? std::string_view{} : name.substr(underscore + 1);
    const Locale* main = nullptr;
    for (const Locale& locale : locales) {
        if (language != locale.language) continue;
        if (territory == locale.territory) return locale.id;
        // Remembers the language's first row in case no territory matches: "de_LU" has no row of
        // its own and gives 0x0407 from de_DE, as "de" alone does. "C" and "POSIX" match no
        // language, so main stays null.
        if (main == nullptr) main = &locale;
    }
    return main != nullptr ? main->id : default_locale;
}

}  // namespace qvfs
