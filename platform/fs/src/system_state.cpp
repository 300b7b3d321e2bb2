// Stand-ins for the console code pages, the ANSI code page and the loaded-module test.
// There is no Windows console here: the values are kept in the process, and tests set them to
// reach the code paths a refused code-page change or another ANSI code page takes.
#include "qvfs/fs.h"

namespace qvfs {
namespace {

struct Console {
    int32_t input_cp = 437;
    int32_t output_cp = 437;
    bool accepts_changes = true;
};

Console& console() {
    static Console c;
    return c;
}

int32_t g_ansi_cp = 1252;
bool g_kernel_loaded = false;

}  // namespace

int32_t console_input_cp() { return console().input_cp; }
int32_t console_output_cp() { return console().output_cp; }

bool console_set_input_cp(int32_t cp) {
    if (!console().accepts_changes) return false;
    console().input_cp = cp;
    return true;
}

bool console_set_output_cp(int32_t cp) {
    if (!console().accepts_changes) return false;
    console().output_cp = cp;
    return true;
}

void console_set_state(int32_t input_cp, int32_t output_cp, bool accepts_changes) {
    console() = Console{input_cp, output_cp, accepts_changes};
}

int32_t ansi_codepage() { return g_ansi_cp; }
void set_ansi_codepage(int32_t cp) { g_ansi_cp = cp; }

bool kernel_loaded() { return g_kernel_loaded; }
void set_kernel_loaded(bool loaded) { g_kernel_loaded = loaded; }

}  // namespace qvfs
