// Start-up of the console programs: console code pages, the OEM map and a fresh catalogue.
#include "language.h"
#include "msg_catalogue.h"
#include "msg_internal.h"
#include "qvfs/fs.h"

namespace {

int32_t g_kernel_absent = -1;

}  // namespace

void msg_oem_setup() {
    if (g_kernel_absent == -1) g_kernel_absent = qvfs::kernel_loaded() ? 0 : 1;
    if (g_kernel_absent != 1) return;
    // Read after the attempt to switch to 1252: only a console that refused matters here.
    const int32_t cp = qvfs::console_input_cp();
    if (cp != 0 && cp != 1252) msg_oem_select(cp);
}

extern "C" int32_t msg_set_kernel_absent(int32_t absent) {
    g_kernel_absent = absent;
    return g_kernel_absent;
}

extern "C" int32_t msg_init(const char* domain) {
    codepage_init();
    if (codepage_double_byte() == 0) {
        qvfs::console_set_output_cp(1252);
        qvfs::console_set_input_cp(1252);
        msg_oem_setup();
    }
    msg_root_reset();  // a fresh catalogue for the program
    int32_t master = msg_load_domain("master");
    int32_t named = msg_load_domain(domain);
    if (named < 0) return -1;
    return (master < 0 ? 0 : master) + named;
}

extern "C" int32_t msg_term(void) { return 0; }
