// rxlscan and rxlbuild -A<app> -n<domain> [-v<n>] [-c]: the logic parser and the compiler
// driver, one program that does what it is called. rxlscan needs the domain's logic run-time
// table <app>/<domain>/ct/rxi.ct and writes <app>/<domain>/rxl/c<domain>.scan with the names of
// its procedures; rxlbuild needs that file and installs the compiled logic program (rxlprog,
// beside this program) as <app>/<domain>/rxl/c<domain>, through a temporary file and a rename,
// so that a copy of the program that runs keeps running. Each exits 1 without its input.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "ct_file.h"
#include "qvfs/fs.h"
#include "standin/standin.h"

namespace {

int fail(const char* what, const std::string& path) {
    std::fprintf(stderr, "%s: %s\n", what, path.c_str());
    return 1;
}

int scan(const std::string& domain_dir, const std::string& domain) {
    const std::string table_dir = qvfs::resolve_case(domain_dir + "/ct");
    CT_FILE ct = {};
    if (ct_open(&ct, table_dir.c_str(), "rxi.ct") != 0) return fail("rxlscan: no logic run-time table in", table_dir);
    std::string out = "scan " + domain + "\n";
    const uint16_t type = 2;
    if (ct_select_match(&ct, nullptr, &type, 1) == 0 && ct.table.record_length == 26) {
        char row[26];
        for (uint32_t i = 0; i < ct.table.record_count; ++i) {
            if (ct_read_record(&ct, row, static_cast<int32_t>(i)) != 0) break;
            out += "procedure " + std::string(row + 8, strnlen(row + 8, 18)) + "\n";
        }
    }
    ct_close(&ct);
    const std::string rxl = qvfs::resolve_case(domain_dir + "/rxl");
    ::mkdir(rxl.c_str(), 0755);
    return qvfs::replace_file(rxl + "/c" + domain + ".scan", out) ? 0 : fail("rxlscan: cannot write in", rxl);
}

// Copies the program beside its final name with its mode and renames it over the old one: a
// running program keeps its own file, which the rename only unlinks.
int build(const std::string& domain_dir, const std::string& domain) {
    const std::string rxl = qvfs::resolve_case(domain_dir + "/rxl");
    if (qvfs::file_info(qvfs::resolve_case(rxl + "/c" + domain + ".scan")).kind != qvfs::Kind::file) {
        return fail("rxlbuild: no scan file in", rxl);
    }
    const std::string source = standin::own_directory() + "/rxlprog";
    std::ifstream in(source, std::ios::binary);
    struct stat info {};
    if (!in || ::stat(source.c_str(), &info) != 0) return fail("rxlbuild: no compiled logic program", source);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string target = rxl + "/c" + domain;
    std::string temporary = target + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return fail("rxlbuild: cannot write in", rxl);
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
              ::fchmod(fd, info.st_mode & 07777) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return fail("rxlbuild: cannot install", target);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    standin::record_call(argc, argv);
    const std::string self = standin::own_path();
    const bool scanner = self.size() >= 7 && self.compare(self.size() - 7, 7, "rxlscan") == 0;
    std::map<char, std::string> options;
    if (!standin::parse_options(argc, argv, "anvc", options) || options['a'].empty() || options['n'].empty()) {
        std::fprintf(stderr, "usage: %s -A<application> -n<domain> [-v<level>] [-c]\n",
                     scanner ? "rxlscan" : "rxlbuild");
        return standin::finish(1);
    }
    const std::string domain = options['n'];
    const std::string domain_dir = qvfs::resolve_case(standin::native(options['a']) + "/" + domain);
    return standin::finish(scanner ? scan(domain_dir, domain) : build(domain_dir, domain));
}
