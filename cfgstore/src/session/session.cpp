// Opening and closing the session of the process.
#include "session/session.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/acmap.h"
#include "build_id.h"
#include "msg_catalogue.h"
#include "model/qv6_compat.h"
#include "qvcfg.h"
#include "model/reserved.h"
#include "session/reserved_bind.h"
#include "tags/tgedit_intent.h"
#include "tags/tgedit_record.h"
#include "session/session_dirs.h"
#include "table/table_layer.h"

namespace {

int32_t session_count = 0;
bool catalogue_loaded = false;
RememberedDir remembered_install{};
RememberedDir remembered_app{};
// Handed to the environment, which keeps pointing at it: QORV stays valid after the session.
char qorv_entry[sizeof "QORV=" + SESSION_DIR_SIZE];

// Reads the release major of the marker file name in directory; false when the file cannot be
// read. Any major is a release (a file may name a negative one), so none stands for failure.
// The name is joined with '/' for every directory: these are native paths, where '\' would be
// part of a file name.
bool read_release_major(const char* directory, const char* name, int32_t* major) {
    char path[SESSION_DIR_SIZE + sizeof "/qvbuild.id"];
    const int written = std::snprintf(path, sizeof path, "%s/%s", directory, name);
    if (written < 0 || static_cast<size_t>(written) >= sizeof path) return false;
    BUILD_ID* id = build_id_read(nullptr, path);
    if (id == nullptr) return false;
    *major = build_id_get_major(id);
    build_id_free(id);
    return true;
}

// Tables can be open in ACs that qvCfgAC_close_cdbs refuses: ACs never handed out, whose
// tables were found by name through the map. Every table still open is closed here, its
// selection ended first, so that no engine handle outlives the session.
void close_open_tables(QVCFG_ACMAP* map) {
    for (QVCFG_AC* ac = map->first; ac != nullptr; ac = ac->next) {
        if (ac->definition == nullptr) continue;
        for (QVCFG_CDB* cdb = ac->definition->first_cdb; cdb != nullptr; cdb = cdb->next) {
            if (cdb->dbfile == nullptr) continue;
            qvCfgCDB_select_end(cdb);
            cdb_close_fully(cdb);
        }
    }
}

// Closes what an opening or a session holds (steps of closing); the record itself is freed.
void close_session(QVCFG_SESS* sess) {
    if (sess->ac_map != nullptr) reserved_unlink(sess->ac_map);
    reserved_unbind();
    reserved_free();
    if (QVCFG_ACMAP* map = sess->ac_map) {
        for (QVCFG_AC* ac = map->first; ac != nullptr; ac = ac->next) qvCfgAC_close_cdbs(ac);
        close_open_tables(map);
        acmap_free(map);
    }
    std::free(sess->install_dir);
    std::free(sess->app_dir);
    std::free(sess);
    session_count = 0;
}

// Steps 11 to 17 of an opening, once the session is counted: 0 or the failure code, after
// which nothing of the session remains.
int32_t build_session(const char* install_dir, const char* app_dir, QVCFG_SESS** out) {
    auto* sess = static_cast<QVCFG_SESS*>(std::calloc(1, sizeof(QVCFG_SESS)));
    if (sess == nullptr) {
        session_count = 0;
        return QVCFG_E_MEMORY;
    }
    int32_t result = QVCFG_E_GOOD;
    sess->install_dir = strdup(install_dir);
    sess->app_dir = strdup(app_dir);
    // The steps build lists and texts; memory that runs out fails the opening like any step,
    // so the session is closed again and a later opening is not refused as a second one.
    try {
        if (sess->install_dir == nullptr || sess->app_dir == nullptr) {
            result = QVCFG_E_MEMORY;
        } else if ((sess->ac_map = acmap_new(install_dir)) == nullptr) {
            result = QVCFG_E_MEMORY;
        } else if (reserved_load(install_dir) != 0) {
            result = QVCFG_E_ACLOAD;
        } else if (acmap_read(sess->ac_map) != 0) {
            result = QVCFG_E_ACMAP;
        } else if (reserved_link(sess->ac_map) != 0) {
            result = QVCFG_E_ACLOAD;
        } else if (int32_t bind = reserved_bind(app_dir); bind != 0) {
            result = bind == -1 ? QVCFG_E_APPOPEN : QVCFG_E_CDBOPEN;
        }
    } catch (...) {
        result = QVCFG_E_MEMORY;
    }
    if (result != QVCFG_E_GOOD) {
        close_session(sess);
        return result;
    }
    *out = sess;
    return QVCFG_E_GOOD;
}

}  // namespace

extern "C" {

QVCFG_API int32_t qvCfgSess_open(const char* install_dir, const char* app_dir,
                                 QVCFG_SESS** sess) {
    if (install_dir == nullptr || app_dir == nullptr || sess == nullptr) return QVCFG_E_INVARG;
    if (!catalogue_loaded) catalogue_loaded = msg_load_domain("qvcmlib") >= 0;
    // Both texts are checked before either is remembered, so a refused opening changes nothing.
    char install_normalised[SESSION_DIR_SIZE];
    char app_normalised[SESSION_DIR_SIZE];
    if (!session_dir_normalise(install_dir, install_normalised) ||
        !session_dir_normalise(app_dir, app_normalised)) {
        return QVCFG_E_INVARG;
    }
    // While a session is open, a second opening still reads the build files of the directories
    // it is given before it is refused; it works on copies of the remembered directories, so it
    // neither replaces them nor moves the open session's catalogue to another installation.
    const bool refused = session_count != 0;
    RememberedDir install_copy = remembered_install;
    RememberedDir app_copy = remembered_app;
    bool converted = false;
    const char* install_local = session_dir_local(refused ? install_copy : remembered_install,
                                                  install_dir, install_normalised, &converted);
    if (install_local == nullptr) return QVCFG_E_INVARG;
    if (converted && !refused) msg_set_base_dir(install_local);
    const char* app_local = session_dir_local(refused ? app_copy : remembered_app, app_dir,
                                              app_normalised, &converted);
    if (app_local == nullptr) return QVCFG_E_INVARG;

    int32_t install_major = 0;
    int32_t app_major = 0;
    if (!read_release_major(install_local, "qvbuild.id", &install_major) ||
        !read_release_major(app_local, "qvapp.id", &app_major)) {
        return QVCFG_E_ACLOAD;
    }
    if (refused) return QVCFG_E_MULTSESS;

    session_count = 1;
    std::snprintf(qorv_entry, sizeof qorv_entry, "QORV=%s", install_local);
    putenv(qorv_entry);
    *sess = nullptr;
    int32_t result = build_session(install_local, app_local, sess);
    if (result != QVCFG_E_GOOD) return result;
    if (install_major != app_major) return QVCFG_E_NOTCOMP;
    QVCFG_TGSESS tag_edits{(*sess)->install_dir, (*sess)->app_dir, (*sess)->ac_map};
    tgedit_resume(tag_edits);
    return QVCFG_E_GOOD;
}

QVCFG_API int32_t qvCfgSess_close(QVCFG_SESS** sess) {
    if (sess == nullptr || *sess == nullptr) return QVCFG_E_INVARG;
    close_session(*sess);
    *sess = nullptr;
    return QVCFG_E_GOOD;
}

QVCFG_API int32_t qvCfgSess_num_ac(QVCFG_SESS* sess) {
    if (sess == nullptr) return QVCFG_E_INVARG;
    int32_t count = 0;
    for (QVCFG_AC* ac = sess->ac_map->first; ac != nullptr; ac = ac->next) ++count;
    return count;
}

QVCFG_API int32_t qvCfgSess_nth_ac(QVCFG_SESS* sess, int32_t index, QVCFG_AC** ac) {
    if (sess == nullptr || ac == nullptr) return QVCFG_E_INVARG;
    *ac = nullptr;
    if (index < 0) return QVCFG_E_NOTFOUND;
    QVCFG_AC* entry = sess->ac_map->first;
    for (int32_t i = 0; entry != nullptr && i < index; ++i) entry = entry->next;
    if (entry == nullptr) return QVCFG_E_NOTFOUND;
    entry->session = sess;
    *ac = entry;
    return QVCFG_E_GOOD;
}

QVCFG_API int32_t qvCfgSess_set_qv6_compat(int32_t on) {
    return static_cast<int32_t>(qv6_compat_set(on));
}

}  // extern "C"
