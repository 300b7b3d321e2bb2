// Reports what the configuration tool set finds of an installation (QORV) and an application
// (QVAPP): the installed language, a few catalogue texts and the directories and marker files.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "build_id.h"
#include "language.h"
#include "msg_catalogue.h"
#include "path.h"

namespace {

// "found" or "missing" for a directory or file under a base directory, in catalogue texts.
const char* presence(const char* base, const char* sub, const char* file) {
    PATHREC* rec = path_set_dir(nullptr, base);
    bool found = rec != nullptr && (sub == nullptr || path_append_dir(rec, sub) == 0) &&
                 (file == nullptr || path_set_file(rec, file) == 0) && path_status(rec) >= 0;
    path_free(rec);
    return msg_text(found ? "QV_FOUND" : "QV_MISSING");
}

// The product and release texts of a marker file, and its release major (-1 when unreadable).
int32_t report_build(const char* label, const char* name) {
    BUILD_ID* id = build_id_read(nullptr, name);
    if (id == nullptr) {
        std::printf("  %-12s %s\n", label, msg_text("QV_MISSING"));
        return -1;
    }
    char* product = build_id_product_text(id);
    char* release = build_id_release_text(id);
    char* cycle = build_id_cycle_text(id);
    std::printf("  %-12s %s, %s, %s\n", label, product ? product : "", release ? release : "",
                cycle ? cycle : "");
    std::free(product);
    std::free(release);
    std::free(cycle);
    int32_t major = build_id_get_major(id);
    build_id_free(id);
    return major;
}

}  // namespace

int main() {
    const char* qorv = std::getenv("QORV");
    const char* qvapp = std::getenv("QVAPP");
    if (qorv == nullptr || qvapp == nullptr) {
        std::fprintf(stderr, "qvexample: set QORV (installation) and QVAPP (application)\n");
        return 2;
    }
    int32_t entries = msg_init("master");
    std::printf("%s\n\n", msg_text("QV_PRODUCT"));
    std::printf("%s: %s (%s, qvbuild.id %s)\n", msg_text("QV_INSTALLDIR"), qorv,
                presence(qorv, nullptr, nullptr), presence(qorv, nullptr, "qvbuild.id"));
    std::printf("%s: %s (%s, qvapp.id %s)\n", msg_text("QV_APPDIR"), qvapp,
                presence(qvapp, nullptr, nullptr), presence(qvapp, nullptr, "qvapp.id"));
    std::printf("%s: SHARED %s, USER %s\n", msg_text("QV_DOMAINDIRS"),
                presence(qvapp, "SHARED", nullptr), presence(qvapp, "USER", nullptr));

    std::printf("%s:\n", msg_text("QV_BUILDS"));
    int32_t installed = report_build("qvbuild.id", nullptr);
    int32_t app = report_build("qvapp.id", (std::string(qvapp) + "/qvapp.id").c_str());
    std::printf("  %s\n", msg_text(installed >= 0 && installed == app ? "QV_COMPATIBLE"
                                                                      : "QV_INCOMPATIBLE"));

    const char* language = install_language();
    std::printf("%s: %s\n", msg_text("QV_LANGUAGE"), language != nullptr ? language : "EN");
    int32_t count = 0;
    char** languages = installed_languages(&count);
    std::string list;
    for (int32_t i = 0; i < count; ++i) list += (i > 0 ? ", " : "") + std::string(languages[i]);
    std::printf("%s: %s\n", msg_text("QV_LANGUAGES"), list.empty() ? "-" : list.c_str());

    std::printf("\nCatalogue \"master\": %d entries\n", static_cast<int>(entries));
    for (const char* key : {"DE_CODEPAGES", "JA_CODEPAGES", "NO_SUCH_KEY"}) {
        std::printf("  %-14s %s\n", key, msg_text(key));
    }
    for (const char* lang : {"EN", "DE", "JA"}) {
        std::printf("  %s suits this system's code page: %s\n", lang,
                    language_codepage_ok(lang) == 0 ? "yes" : "no");
    }
    return entries < 0 ? 1 : 0;
}
