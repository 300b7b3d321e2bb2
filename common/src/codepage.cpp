// The code page the programs run for, from QVCODEPAGE, and the double-byte mode it selects.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "language.h"

namespace {

// Set only after a successful codepage_init, so a failed one is tried again, while later calls
// keep the first double-byte mode.
bool g_determined = false;
bool g_double_byte = false;
int32_t g_codepage = 0;
char g_font[32] = "Helv";

void set_font_for(int32_t cp) { std::strcpy(g_font, cp == 932 ? "MINCHO" : "Helv"); }

}  // namespace

extern "C" int32_t codepage_get(int32_t* codepage) {
    const char* value = std::getenv("QVCODEPAGE");
    if (value == nullptr || value[0] == '\0') return -1;
    char* end = nullptr;
    errno = 0;
    long cp = std::strtol(value, &end, 10);
    // The whole value must be a number: "932x" stops at the x and is refused. errno is cleared
    // beforehand because strtol sets it only on overflow.
    if (errno != 0 || *end != '\0' || cp < INT32_MIN || cp > INT32_MAX) return -1;
    g_codepage = static_cast<int32_t>(cp);
    if (codepage != nullptr) *codepage = g_codepage;
    return 0;
}

extern "C" int32_t codepage_init(void) {
    if (g_determined) return 0;
    int32_t cp = 0;
    if (codepage_get(&cp) != 0) return -1;
    set_font_for(cp);
    // These are the Windows double-byte code pages for Japanese, Simplified Chinese, Korean and
    // Traditional Chinese.
    g_double_byte = cp == 932 || cp == 936 || cp == 949 || cp == 950;
    g_determined = true;
    return 0;
}

extern "C" int32_t codepage_set_font(void) {
    int32_t cp = 0;
    if (codepage_get(&cp) != 0) return -1;
    // Refreshes the font alone; the double-byte mode stays as codepage_init left it.
    set_font_for(cp);
    return 0;
}

extern "C" const char* codepage_font(void) { return g_font; }

extern "C" int32_t codepage_double_byte(void) { return g_double_byte ? 1 : 0; }
