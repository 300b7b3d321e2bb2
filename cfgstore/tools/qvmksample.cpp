// qvmksample <installation directory> <application directory>: gives an application without
// rows the content of the sample: its reserved tables when they are missing, its domains and
// tag types, a few tags, and rows of every configuration table. An application that has rows
// is left as it is.
#include <cstdio>
#include <filesystem>
#include <string>

#include "qvcfg.h"
#include "reserved_tables.h"
#include "sample_content.h"

namespace {

int fail(const std::string& what) {
    std::fprintf(stderr, "qvmksample: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qvmksample <installation directory> <application directory>\n");
        return 2;
    }
    // The session takes its directories as full paths.
    std::error_code ignored;
    const std::string install = std::filesystem::absolute(argv[1], ignored).string();
    const std::string app = std::filesystem::absolute(argv[2], ignored).string();
    std::string error;
    if (create_reserved_tables(install.c_str(), app.c_str(), &error) != 0) return fail(error);
    QVCFG_SESS* sess = nullptr;
    const int32_t opened = qvCfgSess_open(install.c_str(), app.c_str(), &sess);
    if (sess == nullptr) return fail("cannot open a session (" + std::to_string(opened) + ")");
    std::string which;
    int status = 0;
    if (sample_has_rows(sess, &which)) {
        std::printf("qvmksample: %s has rows already (%s); nothing was changed\n", argv[2], which.c_str());
    } else if (sample_write_domains_and_types(&error) != 0 || sample_write_tags(sess, &error) != 0 ||
               sample_write_rows(sess, &error) != 0) {
        status = fail(error);
    } else {
        std::printf("qvmksample: %s now holds the sample content\n", argv[2]);
    }
    qvCfgSess_close(&sess);
    return status;
}
