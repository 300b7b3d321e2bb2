// A session on a copy of the sample with one more AC, POINTS: points of a domain, grouped and
// named, in a table that fill() gives 10,000 rows of the group "G".
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_files.h"
#include "qvcfg.h"

constexpr int kPointRows = 10000;

// Owns the copied files, the session and the error object. The table and field pointers come out
// of the open session and are for use before close(). A benchmark calls fill() once for the rows,
// then begin() before it walks points(). A failed step that is checked aborts the process.
class PointsSession {
public:
    PointsSession() : dir_(bench_fresh_dir()) {
        namespace fs = std::filesystem;
        fs::copy(QV_SAMPLES_DIR "/install", install(), fs::copy_options::recursive);
        fs::copy(QV_SAMPLES_DIR "/app", app(), fs::copy_options::recursive);
        // Both definition files are written before the session opens, and each stream is a
        // temporary that closes at the end of its statement, so the text is on file by then.
        std::ofstream(install() + "/ac/points.ac") << R"(task "POINTS", "Points"
ct "POINTS", "points", "Points"
	edit default
	domain "DOMAIN", 8
	select "GROUP", 8
	field "GROUP", "CHARACTER", 8, , , , , , "u"
	field "NAME", "CHARACTER", 12, , , , , , "u"
	field "DESCR", "CHARACTER", 30, , , , , , "b"
	index "MAIN", "DOMAIN+GROUP+NAME", 0
end
)";
        // Appending keeps the sample's own entries in the map.
        std::ofstream(install() + "/ac/ac2ct.map", std::ios::app)
            << "\nAC \"points.ac\"\nBEGIN\n\tTASK \"POINTS\"\n\tTITLE \"Points\"\n\tCT \"POINTS\"\nEND\n";
        if (qvCfgSess_open(install().c_str(), app().c_str(), &sess_) != QVCFG_E_GOOD) std::abort();
        for (int32_t i = 0; i < qvCfgSess_num_ac(sess_); ++i) {
            QVCFG_AC* ac = nullptr;
            qvCfgSess_nth_ac(sess_, i, &ac);
            // Finds the added AC by its file name. If none matches, points_ stays null and the
            // check after the loop aborts.
            if (std::string(qvCfgAC_get_filename(ac)) != "points.ac") continue;
            if (qvCfgAC_open_cdbs(ac, 1) != QVCFG_E_GOOD || qvCfgAC_nth_hdrcdb(ac, 0, &points_) != QVCFG_E_GOOD)
                std::abort();
        }
        if (points_ == nullptr || qvCfgValErr_create(&err_) != QVCFG_E_GOOD) std::abort();
        qvCfgCDB_get_domfld(points_, &domain_);
        qvCfgCDB_find_selfld(points_, "GROUP", &group_);
        qvCfgCDB_find_selfld(points_, "NAME", &name_);
    }
    ~PointsSession() {
        // The session ends before its files are removed.
        close();
        std::filesystem::remove_all(dir_);
    }

    std::string install() const { return dir_ + "/install"; }
    std::string app() const { return dir_ + "/app"; }
    // Ends the session; the files stay until the object goes.
    void close() {
        // Lets the destructor call this again after an explicit close().
        if (sess_ == nullptr) return;
        qvCfgValErr_destroy(&err_);
        qvCfgSess_close(&sess_);
        points_ = nullptr;
    }

    // Sets a field of the current row by name; the row is stored when fill() calls
    // qvCfgCDB_row_insert.
    void set(const char* name, const char* value) {
        QVCFG_FLD* fld = nullptr;
        if (qvCfgCDB_find_fld(points_, name, &fld) != QVCFG_E_GOOD || qvCfgFld_set_value(fld, value) != QVCFG_E_GOOD)
            std::abort();
    }
    void fill() {
        char name[16];
        char group[] = "G";
        for (int i = 0; i < kPointRows; ++i) {
            // Zero padding makes text order match number order, from N000000 to N009999, within
            // the field's 12 characters.
            std::snprintf(name, sizeof name, "N%06d", i);
            qvCfgDom_set_value(domain_, "SHARED");
            qvCfgSel_set_value(group_, group);
            qvCfgSel_set_value(name_, name);
            set("GROUP", "G");
            set("NAME", name);
            set("DESCR", "a point of the bench");
            if (qvCfgCDB_row_insert(points_, err_) != QVCFG_E_GOOD) std::abort();
        }
    }
    // Begins the selection of the group from its first row on.
    void begin() {
        char group[] = "G";
        char none[] = "";
        qvCfgDom_set_value(domain_, "SHARED");
        qvCfgSel_set_value(group_, group);
        // fill() leaves the name selection at N009999, so it has to be set anew here.
        qvCfgSel_set_value(name_, none);
        if (qvCfgCDB_select_begin(points_) != QVCFG_E_GOOD) std::abort();
    }
    // Still owned by the session; null after close().
    QVCFG_CDB* points() const { return points_; }

private:
    std::string dir_;
    QVCFG_SESS* sess_ = nullptr;
    QVCFG_CDB* points_ = nullptr;
    QVCFG_VALERR* err_ = nullptr;
    QVCFG_DOMFLD* domain_ = nullptr;
    QVCFG_SELFLD* group_ = nullptr;
    QVCFG_SELFLD* name_ = nullptr;
};
