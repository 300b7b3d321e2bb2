// The lines between ct and end, but field lines.
#include <string>

#include "acfile/ac_lines.h"
#include "acfile/ac_reader.h"

namespace {

bool dialog_syntax(const QVCFG_CDB* cdb) { return (cdb->flags & CDB_DIALOG_SYNTAX) != 0; }

// An id of the #define names, with the id as written; reports key when it is unreadable.
int32_t id_item(int32_t* id, std::string& id_text, const char* unreadable_key) {
    if (acr_expect_id(id) != 0) {
        acr_error_key(unreadable_key);
        return -1;
    }
    // acr_expect_id reads a single token and nothing beyond it, so the token text is still the id
    // as written. It is copied now because the next read overwrites it.
    id_text = acr_token();
    return 0;
}

int32_t edit_line(QVCFG_CDB* cdb) {
    ModelFault fault;
    // Texts that the chosen rule does not take stay null and reach cdb_set_edit that way.
    AcText program = ac_text(), options = ac_text(), file = ac_text();
    EditRule rule;
    switch (acr_next()) {
        case KW_DEFAULT: rule = EditRule::default_rule; break;
        case KW_READONLY: rule = EditRule::readonly; break;
        case KW_NOEDIT: rule = EditRule::noedit; break;
        case KW_TEXT: rule = EditRule::text; break;
        case KW_EXTERNAL:
            rule = EditRule::external;
            if (ac_string(program) != 0) return -1;
            break;
        // Execute takes three texts: program, options and file, with commas between them.
        case KW_EXECUTE:
            rule = EditRule::execute;
            if (ac_string_comma(program) != 0 || ac_string_comma(options) != 0 ||
                ac_string(file) != 0)
                return -1;
            break;
        case KW_LIST:
            rule = EditRule::list;
            // Unlike external, list has a comma between the keyword and its program.
            if (acr_expect_comma() != 0 || ac_string(program) != 0) return -1;
            break;
        default: acr_expected("EDIT"); return -1;
    }
    return ac_made(cdb_set_edit(cdb, rule, program.get(), options.get(), file.get(), &fault), fault);
}

int32_t id_line(QVCFG_CDB* cdb) {
    int32_t id = 0, flags = 0;
    if (acr_expect_id(&id) != 0) {
        acr_error_key("invfldid");
        return -1;
    }
    // The flags are optional. Without a comma the token already belongs to the next line and is
    // given back, and flags stays 0.
    const int32_t token = acr_next();
    if (token == ACT_COMMA) {
        if (acr_expect_id(&flags) != 0) {
            acr_error_key("invfldid");
            return -1;
        }
    } else {
        acr_push_back(token);
    }
    cdb_set_id(cdb, id, static_cast<uint32_t>(flags));
    return 0;
}

// rowid, seq and domain: <name>, <width>.
int32_t name_width(AcText& name, int32_t* width) {
    return ac_string_comma(name) == 0 && acr_expect_number(width) == 0 ? 0 : -1;
}

int32_t tag_info_line(QVCFG_CDB* cdb, uint32_t kind) {
    ModelFault fault;
    AcText column = ac_text(), title = ac_text();
    int32_t width = 0;
    if (ac_string(column) != 0) return -1;
    // The column is added to the table before the heading is read, since the heading is set on the
    // record that this call answers.
    QVCFG_FLD* fld = cdb_add_tag_info(cdb, kind, column.get(), &fault);
    if (!fld) return ac_report_fault(fault);
    if (ac_optional_heading(title, &width) != 0) return -1;
    // The title, not the width, tells whether there was a heading clause; without one the line is
    // complete as it stands.
    return title ? ac_made(fld_set_heading(fld, title.get(), width, &fault), fault) : 0;
}

int32_t select_line(QVCFG_CDB* cdb) {
    ModelFault fault;
    int32_t id = 0, width = 0, title_width = 0;
    std::string id_text;
    AcText name = ac_text(), title = ac_text();
    // Tables with the dialog syntax write an id and a comma before the name. In the others the
    // line starts with the name, and the model gets id 0 and a null id text.
    if (dialog_syntax(cdb) &&
        (id_item(&id, id_text, "unknownsel") != 0 || acr_expect_comma() != 0))
        return -1;
    if (name_width(name, &width) != 0) return -1;
    QVCFG_SELFLD* sel = cdb_add_select(cdb, name.get(), width, id,
                                       dialog_syntax(cdb) ? id_text.c_str() : nullptr, &fault);
    if (!sel) return ac_report_fault(fault);
    if (ac_optional_heading(title, &title_width) != 0) return -1;
    return title ? ac_made(sel_set_heading(sel, title.get(), title_width, &fault), fault) : 0;
}

int32_t index_line(QVCFG_CDB* cdb) {
    ModelFault fault;
    AcText name = ac_text(), expression = ac_text();
    int32_t length = 0;
    // The items are read in the order in which they are written; || stops at the first bad one,
    // which has already been reported.
    if (ac_string_comma(name) != 0 || ac_string_comma(expression) != 0 ||
        acr_expect_number(&length) != 0)
        return -1;
    return ac_made(cdb_add_index(cdb, name.get(), expression.get(), length, &fault), fault);
}

int32_t panel_line(QVCFG_CDB* cdb) {
    ModelFault fault;
    AcText name = ac_text();
    int32_t numbers[4] = {};
    if (ac_string_comma(name) != 0) return -1;
    // The first three numbers are each followed by a comma, the fourth is not, so a line reads:
    // panel "name", 1, 2, 3, 4.
    for (int i = 0; i < 4; ++i)
        if ((i < 3 ? ac_number_comma(&numbers[i]) : acr_expect_number(&numbers[i])) != 0)
            return -1;
    return ac_made(cdb_set_panel(cdb, name.get(), numbers, &fault), fault);
}

// validate ... and delete ...: default, noedit (validate also readonly), [external] <module>.
int32_t rule_line(QVCFG_CDB* cdb, bool validate) {
    ModelFault fault;
    AcText module = ac_text();
    int32_t rule;
    const int32_t token = acr_next();
    if (token == KW_DEFAULT) {
        rule = RULE_DEFAULT;
    } else if (token == KW_NOEDIT || (validate && token == KW_READONLY)) {
        rule = RULE_NONE;
    } else {
        // The word external may be left out. The token read is then the module text itself, and it
        // is given back so that ac_string can read it; its text is still in the token buffer.
        if (token != KW_EXTERNAL) acr_push_back(token);
        if (ac_string(module) != 0) return -1;
        rule = RULE_EXTERNAL;
    }
    const int rc = validate ? cdb_set_validate(cdb, rule, module.get(), &fault)
                            : cdb_set_delete(cdb, rule, module.get(), &fault);
    return ac_made(rc, fault);
}

int32_t dialog_line(QVCFG_CDB* cdb) {
    ModelFault fault;
    int32_t id = 0;
    std::string id_text;
    AcText name = ac_text();
    // The conditions run from left to right, so id and id_text are filled before cdb_add_dialog
    // takes them.
    if (id_item(&id, id_text, "unknowndlg") != 0 || acr_expect_comma() != 0 ||
        ac_string(name) != 0 ||
        ac_made(cdb_add_dialog(cdb, id, id_text.c_str(), name.get(), &fault), fault) != 0) {
        // Comes on top of the report of the step that failed, so a bad dialog line shows two
        // messages.
        acr_error_key("invdlgid");
        return -1;
    }
    return 0;
}

int32_t ctrlfld_line(QVCFG_CDB* cdb) {
    ModelFault fault;
    int32_t id = 0, number = 0;
    std::string id_text;
    AcText first = ac_text(), second = ac_text();
    // Reads <id>, <text>, <text>, <number>. The id is passed on both as its value and as it was
    // written.
    if (id_item(&id, id_text, "unknownctrl") != 0 || acr_expect_comma() != 0 ||
        ac_string_comma(first) != 0 || ac_string_comma(second) != 0 ||
        acr_expect_number(&number) != 0)
        return -1;
    return ac_made(
        cdb_add_ctrlfld(cdb, id, id_text.c_str(), first.get(), second.get(), number, &fault),
        fault);
}

}  // namespace

// The caller, line(), lets only keywords of is_table_line through and only while a table is open,
// so cdb is not null here.
int32_t ac_table_line(int32_t keyword, QVCFG_CDB* cdb, bool* rowid_omitted) {
    ModelFault fault;
    AcText name = ac_text();
    int32_t width = 0;
    switch (keyword) {
        case KW_FIELD: return ac_field_line(cdb);
        case KW_EDIT: return edit_line(cdb);
        case KW_ID: return id_line(cdb);
        case KW_ROWID:
            if (name_width(name, &width) != 0) return -1;
            // Takes the flag by value: a norowid line counts for this rowid only when it stands
            // above it.
            return ac_made(cdb_add_rowid(cdb, name.get(), width, *rowid_omitted, &fault), fault);
        case KW_TYPE: return tag_info_line(cdb, FLD_KIND_TAGTYPE);
        case KW_DESCRIPTION: return tag_info_line(cdb, FLD_KIND_TAGDESCR);
        // At the start of a line default names a tag column; after edit, validate or delete the
        // same keyword is read by those functions as a rule.
        case KW_DEFAULT: return tag_info_line(cdb, FLD_KIND_TAGDEFAULT);
        case KW_SELECT: return select_line(cdb);
        case KW_SEQ:
            if (name_width(name, &width) != 0) return -1;
            return ac_made(cdb_set_seq(cdb, name.get(), width, &fault), fault);
        case KW_DOMAIN:
            if (name_width(name, &width) != 0) return -1;
            return ac_made(cdb_set_domain(cdb, name.get(), width, &fault), fault);
        case KW_INDEX: return index_line(cdb);
        case KW_PANEL: return panel_line(cdb);
        // Validate and delete share one reader; the flag decides whether readonly is accepted and
        // which model call gets the rule.
        case KW_VALIDATE: return rule_line(cdb, true);
        case KW_DELETE: return rule_line(cdb, false);
        case KW_TAGEDIT:
            if (ac_string(name) != 0) return -1;
            return ac_made(cdb_set_tagedit(cdb, name.get(), &fault), fault);
        case KW_DIALOG: return dialog_line(cdb);
        case KW_CTRLFLD: return ctrlfld_line(cdb);
        // Gets the flag by pointer, unlike rowid, so cdb_end can change it for the tables that
        // follow.
        case KW_END: return ac_made(cdb_end(cdb, rowid_omitted, &fault), fault);
        default: acr_expected("FIELD/END"); return -1;
    }
}
