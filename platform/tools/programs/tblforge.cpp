// tblforge [-d<description>] -a<app>|-A<app> [-o] [-v]: the run-time table generator as far as
// the compiled logic needs it. It writes <app>/ct/domain.ct from the application's domain table
// (one table, no header, 44-byte records holding the domain name), and with -drxi.ctg the logic
// run-time table <app>/<domain>/ct/rxi.ct of every domain: a type-2 table with one 26-byte row
// per procedure <app>/<domain>/rxl/*.prg in name order, 1 at offset 6 and the lower-cased base
// name at 8. Exit 1 when the domain table cannot be read or a table cannot be written.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ctbytes/ct_bytes.h"
#include "dbase/dbase.h"
#include "qvfs/fs.h"
#include "standin/standin.h"

namespace {

constexpr uint32_t kDomainWidth = 44, kLogicWidth = 26, kLogicNameAt = 8, kLogicNameMax = 17;
constexpr uint16_t kLogicType = 2;

std::string lower(std::string text) {
    for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return text;
}

bool read_domains(const std::string& app, std::vector<std::string>& domains) {
    dbase::Code4 context;
    dbase::code4init(&context);
    context.report_open = false;
    dbase::Data4* data = dbase::d4open(&context, qvfs::resolve_case(app + "/domain.cdb").c_str());
    dbase::Field4* name = data != nullptr ? dbase::d4field(data, "DMNNAME") : nullptr;
    bool ok = name != nullptr;
    for (int rc = ok ? dbase::d4top(data) : 1; rc == 0; rc = dbase::d4skip(data, 1)) {
        if (dbase::d4deleted(data)) continue;
        std::string text = dbase::f4str(name);
        text.erase(text.find_last_not_of(' ') + 1);
        if (!text.empty()) domains.push_back(text);
    }
    if (data != nullptr) dbase::d4close(data);
    dbase::code4init_undo(&context);
    return ok;
}

bool write_table(const std::string& dir, const CtTable& table) {
    ::mkdir(dir.c_str(), 0755);
    return qvfs::replace_file(dir + "/" + lower(table.name) + ".ct", ct_bytes(CT_VERSION_CURRENT, {table}));
}

CtTable logic_table(const std::string& domain_dir) {
    CtTable table;
    table.type = kLogicType;
    table.name = "RXI";
    table.record_length = kLogicWidth;
    std::vector<qvfs::DirEntry> entries;
    qvfs::list_directory(qvfs::resolve_case(domain_dir + "/rxl"), "*.prg", entries);
    std::vector<std::string> names;
    for (const qvfs::DirEntry& entry : entries) {
        std::string name = lower(entry.name);
        if (entry.is_dir || name.size() <= 4 || name.compare(name.size() - 4, 4, ".prg") != 0) continue;
        names.push_back(name.substr(0, name.size() - 4));
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string row(kLogicWidth, '\0');
        row[6] = 1;
        row.replace(kLogicNameAt, std::min<size_t>(name.size(), kLogicNameMax), name.substr(0, kLogicNameMax));
        table.records.push_back(row);
    }
    return table;
}

int forge(const std::map<char, std::string>& options) {
    auto app_option = options.find('a');
    if (app_option == options.end() || app_option->second.empty()) {
        std::fprintf(stderr, "usage: tblforge [-d<description>] -a<application> [-o] [-v]\n");
        return 1;
    }
    const std::string app = standin::native(app_option->second);
    std::vector<std::string> domains;
    if (!read_domains(app, domains)) {
        std::fprintf(stderr, "tblforge: the domain table of %s cannot be read\n", app.c_str());
        return 1;
    }
    CtTable domain_table;
    domain_table.name = "DOMAIN";
    domain_table.record_length = kDomainWidth;
    for (const std::string& domain : domains) domain_table.records.push_back(domain.substr(0, kDomainWidth - 1));
    if (!write_table(qvfs::resolve_case(app + "/ct"), domain_table)) return 1;
    auto description = options.find('d');
    if (description == options.end() || lower(description->second) != "rxi.ctg") return 0;
    for (const std::string& domain : domains) {
        std::string domain_dir = qvfs::resolve_case(app + "/" + domain);
        if (qvfs::file_info(domain_dir).kind != qvfs::Kind::directory) continue;
        if (!write_table(qvfs::resolve_case(domain_dir + "/ct"), logic_table(domain_dir))) return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    standin::record_call(argc, argv);
    std::map<char, std::string> options;
    if (!standin::parse_options(argc, argv, "adov", options)) {
        std::fprintf(stderr, "usage: tblforge [-d<description>] -a<application> [-o] [-v]\n");
        return standin::finish(1);
    }
    return standin::finish(forge(options));
}
