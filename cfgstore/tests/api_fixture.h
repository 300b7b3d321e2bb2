// A session on a copy of the samples with ACs of a test's own added to the installation, and
// the handles that the API tests look at.
#pragma once

#include <initializer_list>
#include <string>

#include "model/acdef.h"
#include "model/acmap.h"
#include "session/session.h"
#include "session_fixture.h"

class ApiTest : public SessionTest {
protected:
    // Adds an AC file of that name and text, whose tables are those named, to the installation
    // and to its table map; call it before open().
    void add_ac(const std::string& file, const std::string& text,
                std::initializer_list<const char*> tables) {
        dir_.write("install/ac/" + file, text);
        add_map_entry(file, tables);
    }
    // Adds an AC to the table map alone.
    void add_map_entry(const std::string& file, std::initializer_list<const char*> tables) {
        std::string block = "\nAC \"" + file + "\"\nBEGIN\n\tTASK \"T\"\n\tTITLE \"Test\"\n";
        for (const char* name : tables) block += std::string("\tCT \"") + name + "\"\n";
        dir_.write("install/ac/ac2ct.map", dir_.read("install/ac/ac2ct.map") + block + "END\n");
    }

    // The AC of that .ac file, handed out (and so bound) by the session; null when none.
    QVCFG_AC* ac(const std::string& file) {
        for (int32_t i = 0; i < qvCfgSess_num_ac(sess_); ++i) {
            QVCFG_AC* found = nullptr;
            if (qvCfgSess_nth_ac(sess_, i, &found) == QVCFG_E_GOOD &&
                file == qvCfgAC_get_filename(found))
                return found;
        }
        return nullptr;
    }

    // A table or entry of a bound AC by name, and a column of it.
    QVCFG_CDB* table(QVCFG_AC* owner, const char* name) {
        if (owner == nullptr || cfg_ac_ensure_loaded(owner) != 0) return nullptr;
        for (QVCFG_CDB* cdb = owner->definition->first_cdb; cdb != nullptr; cdb = cdb->next)
            if (std::string(cdb->name) == name) return cdb;
        return nullptr;
    }
    static QVCFG_FLD* column(QVCFG_CDB* cdb, const char* name) { return cdb_find_field(cdb, name); }
};
