// The type table (tag types by name) and the domain table (domains and their parent chain).
#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dbase/dbase.h"
#include "model/model.h"
#include "tags/tagdb.h"
#include "tags/tagdb_internal.h"

using namespace tagdb;

namespace {

// Moves to the first live row from the current one on; false at the end.
bool live_row(dbase::Data4* data) {
    while (!dbase::d4eof(data) && dbase::d4deleted(data))
        if (dbase::d4skip(data, 1) != 0 && !dbase::d4eof(data)) return false;
    return !dbase::d4eof(data);
}

// Calls visit on each live row of the domain table in row order until it answers true; false
// when the table cannot be read.
template <typename Visit>
bool each_domain(Visit visit) {
    QVCFG_CDB* table = bound().domain;
    Access access(table);
    if (!access.ok()) return false;
    dbase::Data4* data = data_of(table);
    if (dbase::d4top(data) < 0) return false;
    for (; live_row(data); dbase::d4skip(data, 1))
        if (visit()) break;
    return true;
}

// The parent of a domain; false when no row names it.
bool parent_of(const std::string& domain, std::string& parent) {
    bool found = false;
    each_domain([&] {
        if (!same_text(text(dmn(DMNNAME)), domain)) return false;
        parent = text(dmn(DMNPARENT));
        found = true;
        return true;
    });
    return found;
}

int32_t type_at(QVCFG_CDB* table, char* buffer) {
    dbase::Data4* data = data_of(table);
    if (!live_row(data)) return TAGDB_END;
    copy_field(buffer, 9, text(typ(SEGTYPE)));
    return 0;
}

}  // namespace

int32_t type_exists(QVCFG_CDB* table, const char* type) {
    Access access(table);
    if (!access.ok() || type == nullptr) return 0;
    const int rc = dbase::d4seek(data_of(table), type);
    table->engine_error = rc;
    return rc == 0 ? 1 : 0;
}

int32_t type_first(QVCFG_CDB* table, char* buffer) {
    Access access(table);
    if (!access.ok() || buffer == nullptr || dbase::d4top(data_of(table)) < 0) return -1;
    return type_at(table, buffer);
}

int32_t type_next(QVCFG_CDB* table, char* buffer) {
    Access access(table);
    if (!access.ok() || buffer == nullptr) return -1;
    dbase::Data4* data = data_of(table);
    if (dbase::d4eof(data)) return TAGDB_END;
    if (dbase::d4skip(data, 1) < 0) return -1;
    return type_at(table, buffer);
}

int32_t domain_reaches(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return -1;
    if (same_text(a, b)) return 0;
    // A parent chain that comes back to a domain it passed never reaches b.
    std::set<std::string> visited;
    std::string current = a;
    for (;;) {
        std::string upper = current;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!visited.insert(upper).second) return -1;
        std::string parent;
        if (!parent_of(current, parent) || parent.empty()) return -1;
        if (same_text(parent, b)) return 0;
        current = parent;
    }
}

int32_t domain_root(char* buffer, int32_t length) {
    if (buffer == nullptr || length <= 0) return -1;
    std::string root;
    bool found = false;
    if (!each_domain([&] {
            if (!text(dmn(DMNPARENT)).empty()) return false;
            root = text(dmn(DMNNAME));
            found = true;
            return true;
        }))
        return -1;
    if (!found) return TAGDB_END;
    copy_field(buffer, static_cast<size_t>(length), root);
    return 0;
}

int32_t domain_exists(const char* name) {
    if (name == nullptr) return 0;
    bool found = false;
    each_domain([&] { return found = same_text(text(dmn(DMNNAME)), name); });
    return found ? 1 : 0;
}

int32_t domain_list(std::vector<std::pair<std::string, std::string>>& domains) {
    domains.clear();
    if (each_domain([&] {
            domains.emplace_back(text(dmn(DMNNAME)), text(dmn(DMNPARENT)));
            return false;
        }))
        return 0;
    domains.clear();
    return -1;
}
