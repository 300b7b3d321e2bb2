// Reports what the configuration tool set finds of an installation (QORV) and an application
// (QVAPP): the installed language, a few catalogue texts and the directories and marker files;
// then it opens a session on the two and lists the application's tasks, each with its tables
// and their row counts, and its tags.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "build_id.h"
#include "language.h"
#include "msg_catalogue.h"
#include "path.h"
#include "qvcfg.h"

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

// The number of cross references of exactly that name.
int32_t references_of(QVCFG_CDB* xref, QVCFG_XREF* record, const char* name) {
    int32_t count = 0;
    char found[33];
    for (int32_t rc = qvCfgXREF_select_name(xref, name, record); rc == QVCFG_E_GOOD;
         rc = qvCfgXREF_select_next(xref, record)) {
        qvCfgXREF_get_attrval(record, QVCFGXREF_ATTR_NAME, found, sizeof found);
        if (std::strcmp(found, name) != 0) break;
        ++count;
    }
    return count;
}

// Lists every tag with its type, domain, flags and number of references.
void list_tags(QVCFG_SESS* sess) {
    QVCFG_CDB* object = nullptr;
    QVCFG_CDB* xref = nullptr;
    QVCFG_TAG* tag = nullptr;
    QVCFG_XREF* record = nullptr;
    if (qvCfgObj_get_cdb(sess, &object) != QVCFG_E_GOOD || qvCfgXREF_get_cdb(sess, &xref) != QVCFG_E_GOOD ||
        qvCfgTag_create(&tag) != QVCFG_E_GOOD || qvCfgXREF_create(&record) != QVCFG_E_GOOD ||
        qvCfgObj_select_begin(object) != QVCFG_E_GOOD) {
        qvCfgTag_destroy(&tag);
        qvCfgXREF_destroy(&record);
        return;
    }
    qvCfgXREF_select_begin(xref);
    std::printf("\n%s:\n", msg_text("QV_TAGS"));
    for (int32_t rc = qvCfgObj_select_first(object, tag); rc == QVCFG_E_GOOD; rc = qvCfgObj_select_next(object, tag)) {
        const char* name = nullptr;
        const char* type = nullptr;
        const char* domain = nullptr;
        const char* flags = nullptr;
        qvCfgTag_get_attrvalp(tag, QVCFGTAG_ATTR_NAME, &name);
        qvCfgTag_get_attrvalp(tag, QVCFGTAG_ATTR_TYPE, &type);
        qvCfgTag_get_attrvalp(tag, QVCFGTAG_ATTR_DOMAIN, &domain);
        qvCfgTag_get_attrvalp(tag, QVCFGTAG_ATTR_FLAGS, &flags);
        std::printf("  %-12s %-8s %-8s %-4s %d\n", name, type, domain, flags[0] != '\0' ? flags : "-",
                    static_cast<int>(references_of(xref, record, name)));
    }
    qvCfgXREF_select_end(xref);
    qvCfgObj_select_end(object);
    qvCfgTag_destroy(&tag);
    qvCfgXREF_destroy(&record);
}

// The number of rows of the whole table: a selection truncated at its first key field; -1 when
// the table cannot be walked.
int32_t row_count(QVCFG_CDB* cdb) {
    QVCFG_DOMFLD* domain = nullptr;
    QVCFG_SELFLD* first = nullptr;
    const char* whole = nullptr;
    if (qvCfgCDB_get_domfld(cdb, &domain) == QVCFG_E_GOOD) whole = qvCfgDom_get_name(domain);
    else if (qvCfgCDB_nth_selfld(cdb, 0, &first) == QVCFG_E_GOOD) whole = qvCfgSel_get_name(first);
    int32_t count = -1;
    if (qvCfgCDB_select_truncate(cdb, whole) != QVCFG_E_GOOD || qvCfgCDB_select_begin(cdb) != QVCFG_E_GOOD)
        return -1;
    if (qvCfgCDB_count(cdb, &count) != QVCFG_E_GOOD) count = -1;
    qvCfgCDB_select_end(cdb);
    qvCfgCDB_select_truncate(cdb, nullptr);
    return count;
}

// Lists a table with its row count, then its child tables below it.
void list_table(QVCFG_CDB* cdb, int depth) {
    const int32_t count = row_count(cdb);
    std::printf("    %*s%-10s %6d  %s\n", 2 * depth, "", qvCfgCDB_get_name(cdb), static_cast<int>(count),
                qvCfgCDB_get_title(cdb));
    for (int32_t i = 0; i < qvCfgCDB_num_relatecdb(cdb); ++i) {
        QVCFG_CDB* child = nullptr;
        if (qvCfgCDB_nth_relatecdb(cdb, i, &child) == QVCFG_E_GOOD) list_table(child, depth + 1);
    }
}

// Lists the tables of an AC with their row counts. The tables of the reserved ACs are open with
// the session already; those of the others are opened for the listing and closed again.
void list_tables(QVCFG_AC* ac) {
    const int32_t opened = qvCfgAC_open_cdbs(ac, 0);
    if (opened != QVCFG_E_GOOD && opened != QVCFG_E_ISOPEN) {
        std::printf("    %s %d\n", msg_text("QV_NOTABLES"), static_cast<int>(opened));
        return;
    }
    for (int32_t i = 0; i < qvCfgAC_num_hdrcdb(ac); ++i) {
        QVCFG_CDB* cdb = nullptr;
        if (qvCfgAC_nth_hdrcdb(ac, i, &cdb) == QVCFG_E_GOOD) list_table(cdb, 0);
    }
    if (opened == QVCFG_E_GOOD) qvCfgAC_close_cdbs(ac);
}

// Opens the session and lists each task (AC) with its .ac file and title, and its tables with
// their row counts; the opening's status.
int32_t list_tasks(const char* qorv, const char* qvapp) {
    QVCFG_SESS* sess = nullptr;
    int32_t status = qvCfgSess_open(qorv, qvapp, &sess);
    if (sess == nullptr) {
        std::printf("\n%s %d\n", msg_text("QV_NOSESSION"), static_cast<int>(status));
        return status;
    }
    int32_t count = qvCfgSess_num_ac(sess);
    std::printf("\n%s: %d%s%s\n", msg_text("QV_TASKS"), static_cast<int>(count),
                status == QVCFG_E_NOTCOMP ? " " : "",
                status == QVCFG_E_NOTCOMP ? msg_text("QV_NOTCOMP") : "");
    for (int32_t i = 0; i < count; ++i) {
        QVCFG_AC* ac = nullptr;
        if (qvCfgSess_nth_ac(sess, i, &ac) != QVCFG_E_GOOD) break;
        std::printf("  %-10s %-12s %s\n", qvCfgAC_get_task(ac), qvCfgAC_get_filename(ac),
                    qvCfgAC_get_title(ac));
        list_tables(ac);
    }
    list_tags(sess);
    qvCfgSess_close(&sess);
    return status == QVCFG_E_NOTCOMP ? QVCFG_E_GOOD : status;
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
    int32_t status = list_tasks(qorv, qvapp);
    return entries < 0 || status != QVCFG_E_GOOD ? 1 : 0;
}
