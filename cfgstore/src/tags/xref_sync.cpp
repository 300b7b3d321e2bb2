// Keeping the cross references of a configuration row in step with its tag columns while the
// row API inserts, rewrites and deletes rows.
#include "tags/xref_sync.h"

#include <string>
#include <utility>
#include <vector>

#include "dbase/dbase.h"
#include "format_checked.h"
#include "model/model.h"
#include "model/model_text.h"
#include "model/model_values.h"
#include "msg_catalogue.h"
#include "table/msgbox.h"
#include "table/table_errors.h"
#include "table/table_layer.h"
#include "tag_reference.h"
#include "tags/tagdb.h"
#include "tags/tagdb_internal.h"

namespace {

constexpr size_t kDomainMax = 16;

// Columns that always hold a tag reference, and those that hold one only when their value can
// start a tag name (a number or a key text otherwise).
bool tag_column(const QVCFG_FLD* fld, const std::string& value) {
    switch (fld->type) {
    case ct_tag:
    case ct_rtag:
    case ct_dtag:
    case ct_ptag: return true;
    case ct_tagnum:
    case ct_tagchar:
    case ct_tagkey: return value_kind(value.c_str()) == 1;
    default: return false;
    }
}

// The domain of the row's cross references: the table's domain field, else the root domain.
std::string row_domain(const QVCFG_CDB* table) {
    if (table->domain_field != nullptr && table->domain_field->value != nullptr &&
        table->domain_field->value[0] != '\0')
        return text_trimmed_right(table->domain_field->value).substr(0, kDomainMax);
    char root[kDomainMax + 1] = "";
    if (domain_root(root, sizeof root) != 0) root[0] = '\0';
    return root;
}

void show_missing(const std::string& value, const std::string& table_name) {
    char text[512];
    if (format_checked(text, sizeof text, "%s - TAGNAME=%s, CTNAME=%s", "sss", msg_text("nofindtag"),
                       value.c_str(), table_name.c_str()) < 0)
        std::snprintf(text, sizeof text, "%s", msg_text("nofindtag"));
    cfg_msg_error(text);
}

}  // namespace

int32_t xref_sync_row(QVCFG_CDB* table, int32_t add, const char* recno) {
    QVCFG_CDB* xref = tagdb::bound().xref;
    if (table == nullptr || xref == nullptr) return -1;
    const std::string table_name = cdb_xref_name(table);
    const std::string task = table->acdef != nullptr ? acdef_xref_task(table->acdef) : "";
    const QVCFG_SELFLD* first = table->first_select;
    const std::string select = first != nullptr && first->saved_value != nullptr ? text_trimmed_right(first->saved_value) : "";
    std::string domain;
    bool domain_settled = false;
    std::vector<std::pair<std::string, const char*>> added;
    for (const QVCFG_FLD* fld = table->first_field; fld != nullptr; fld = fld->next) {
        const std::string value = text_trimmed_right(fld->value);
        if (value.empty() || !tag_column(fld, value)) continue;
        if (!domain_settled) {
            domain = row_domain(table);
            domain_settled = true;
        }
        if (add) {
            const char* number = recno != nullptr ? recno : "";
            if (xref_add(xref, value.c_str(), fld->name, table_name.c_str(), select.c_str(), number,
                         "", task.c_str(), domain.c_str()) != 0) {
                cdb_report_error(xref);
                // The row's references come all or none, so that a caller that gives the row
                // up leaves no reference to it behind.
                for (const auto& [made, column] : added)
                    xref_remove(xref, made.c_str(), column, table_name.c_str(), select.c_str(),
                                number, "", domain.c_str());
                return -1;
            }
            added.emplace_back(value, fld->name);
            continue;
        }
        dbase::Data4* data = tagdb::data_of(table);
        const std::string current = data != nullptr ? std::to_string(dbase::d4recno(data)) : "";
        if (xref_remove(xref, value.c_str(), fld->name, table_name.c_str(), select.c_str(),
                        current.c_str(), "", domain.c_str()) != 0)
            show_missing(value, table_name);
    }
    return 0;
}
