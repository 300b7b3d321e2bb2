// An installation whose text files were written with CR LF line ends (as Windows tools write
// them) reads into the same definitions as one written with LF.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "model/acmap.h"
#include "model/keyfile.h"
#include "model/model.h"
#include "session_fixture.h"

namespace {

const char* text(const char* s) { return s != nullptr ? s : "-"; }

void describe_keys(std::ostream& out, const QVCFG_KEY* key) {
    for (; key != nullptr; key = key->next) out << " [" << key->label << ' ' << key->id << ' ' << key->token << ']';
}

// Everything the session's definitions hold that a line end could spoil, as one text.
std::string describe(QVCFG_SESS* sess) {
    std::ostringstream out;
    for (int32_t i = 0; i < qvCfgSess_num_ac(sess); ++i) {
        QVCFG_AC* ac = nullptr;
        if (qvCfgSess_nth_ac(sess, i, &ac) != QVCFG_E_GOOD) return "no AC " + std::to_string(i);
        out << ac->file_name << '|' << text(ac->task) << '|' << text(ac->title) << '\n';
        if (cfg_ac_ensure_loaded(ac) != 0) return std::string("unreadable ") + ac->file_name;
        for (const QVCFG_CDB* cdb = ac->definition->first_cdb; cdb != nullptr; cdb = cdb->next) {
            out << ' ' << cdb->name << '|' << text(cdb->file_spec) << '|' << text(cdb->title) << '\n';
            for (const QVCFG_FLD* fld = cdb->first_field; fld != nullptr; fld = fld->next) {
                out << "  " << text(fld->name) << '|' << fld->type << '|' << fld->width << '|'
                    << fld->precision << '|' << text(fld->low) << '|' << text(fld->high) << '|'
                    << text(fld->default_text) << '|' << text(fld->title) << '|' << fld->flags << '|'
                    << text(fld->key_file);
                describe_keys(out, fld->key_list);
                describe_keys(out, fld->value_key_list);
                out << '\n';
            }
        }
    }
    return out.str();
}

// Rewrites every LF of the installation's text files as CR LF.
void write_with_crlf(const std::string& install) {
    const std::set<std::string> text_kinds = {".ac", ".key", ".map", ".h", ".txt", ".act", ".lst"};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(install)) {
        if (!entry.is_regular_file() || text_kinds.count(entry.path().extension().string()) == 0)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string lf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string crlf;
        for (char c : lf) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << crlf;
    }
}

}  // namespace

using CrlfInstallTest = SessionTest;

TEST_F(CrlfInstallTest, ReadsLikeTheSameInstallationWithLfLineEnds) {
    // Key lists and title translations stay loaded for the process, so the LF reading is made
    // in a child process of its own.
    const std::string lf_file = dir_ / "lf.txt";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QVCFG_SESS* sess = nullptr;
        const int32_t rc = qvCfgSess_open(install().c_str(), app().c_str(), &sess);
        std::ofstream(lf_file, std::ios::binary) << (rc == QVCFG_E_GOOD ? describe(sess) : "no session")
                                                 << (shown().empty() ? "" : "messages shown");
        if (sess != nullptr) qvCfgSess_close(&sess);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const std::string lf = dir_.read("lf.txt");
    ASSERT_NE(lf.find("[ON 1 "), std::string::npos) << lf;  // the key files were read too

    write_with_crlf(install());
    ASSERT_EQ(open(), QVCFG_E_GOOD);
    EXPECT_EQ(describe(sess_), lf);
    EXPECT_TRUE(shown().empty()) << texts().front();
}
