// The field line: a column with its items and clauses, in plain or dialog syntax.
#include <cctype>
#include <string>
#include <strings.h>

#include "acfile/ac_lines.h"
#include "acfile/ac_number.h"
#include "acfile/ac_parse.h"
#include "acfile/ac_reader.h"
#include "msg_catalogue.h"

namespace {

// Pairs the type name a plain line quotes with its column type code. plain_head reads a type still
// 0 as no match, so no entry may carry code 0.
struct TypeText {
    const char* text;
    uint32_t code;
};

constexpr TypeText kTypeTexts[] = {
    {"NUMBER", ct_numb},   {"TAG", ct_tag},         {"EXPRESSION", ct_expr}, {"KEY", ct_key},
    {"CHARACTER", ct_char}, {"SYMBOLID", ct_symid}, {"REFTAG", ct_rtag},     {"DEFTAG", ct_dtag},
    {"SYMBOL", ct_symb},   {"TAGNUM", ct_tagnum},   {"TAGCHAR", ct_tagchar}, {"TAGKEY", ct_tagkey},
    {"PTAG", ct_ptag},
};

bool is_tag_value(uint32_t type) {
    return type == ct_tagnum || type == ct_tagchar || type == ct_tagkey;
}

// The texts of a field line as read, kept until the model has copied them.
struct FieldLine {
    // Its text pointers are set with c_str() on the strings below, so a string must not change,
    // nor the struct be copied or moved, once its pointer is taken.
    FieldItems items;
    std::string id_text, name, key_file, value_key_file, default_text, default_value, low, high;
};

// An item that may be empty (its COMMA alone), or a quoted text (or a NUMBER when numbers are
// accepted) followed by a COMMA: 1 with its text, 0 when empty, -1 when malformed.
int optional_item(std::string& text, bool numbers) {
    // A lone COMMA leaves text as it was and is itself the end of the item, so the caller must not
    // expect another one.
    const int32_t token = acr_next();
    if (token == ACT_COMMA) return 0;
    if (token != ACT_STRING && !(numbers && token == ACT_NUMBER)) return -1;
    // Copied before the next acr_next moves the reader on to the COMMA. A quoted empty text also
    // answers 1, which is why callers test text.empty() besides the result.
    text = acr_token();
    return acr_next() == ACT_COMMA ? 1 : -1;
}

// An empty part of an item counts as none.
const char* or_none(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// Splits text at its first '|' into first and second; false when it has none.
bool split_bar(const std::string& text, std::string& first, std::string& second) {
    // Only the first bar counts: "a|b|c" gives "a" and "b|c", and "|b" gives an empty first part
    // and still true. Without a bar both outputs stay untouched.
    const size_t bar = text.find('|');
    if (bar == std::string::npos) return false;
    first = text.substr(0, bar);
    second = text.substr(bar + 1);
    return true;
}

// Reads id, display type, name and column type, each with its COMMA. The type is a keyword whose
// token value is itself the type code, so kTypeTexts is not needed here.
int32_t dialog_head(FieldLine& line) {
    if (acr_expect_id(&line.items.resource_id) != 0) {
        acr_error_key("badfieldid");
        return -1;
    }
    // The id's own spelling is kept beside its number, and must be taken before the COMMA is read.
    line.id_text = acr_token();
    if (acr_expect_comma() != 0) return -1;
    const int32_t display = acr_next();
    if (!ac_is_display_type(display)) {
        acr_expected(msg_text("badfldwndtype"));
        return -1;
    }
    line.items.display_type = static_cast<uint32_t>(display);
    AcText name = ac_text();
    if (acr_expect_comma() != 0 || ac_string_comma(name) != 0) return -1;
    line.name = name.get();
    const int32_t type = acr_next();
    if (!ac_is_column_type(type)) {
        acr_expected(msg_text("VINVFLDTYP"));
        return -1;
    }
    line.items.type = static_cast<uint32_t>(type);
    return acr_expect_comma();
}

// Reads the quoted name and the quoted type, which matches without regard to case: "number" and
// "Number" both give ct_numb.
int32_t plain_head(FieldLine& line) {
    AcText name = ac_text(), type = ac_text();
    if (ac_string_comma(name) != 0 || ac_string(type) != 0) return -1;
    line.name = name.get();
    for (const TypeText& t : kTypeTexts)
        if (strcasecmp(type.get(), t.text) == 0) line.items.type = t.code;
    if (line.items.type == 0) {
        acr_expected(msg_text("VINVFLDTYP"));
        return -1;
    }
    return acr_expect_comma();
}

// An empty item leaves the precision at its initial value. A NUMBER without a COMMA after it ends
// in the same error as a wrong token.
int32_t precision_item(FieldLine& line) {
    const int32_t token = acr_next();
    if (token == ACT_COMMA) return 0;
    if (token == ACT_NUMBER) {
        // For "12" the loop goes 0, 1, 12. It stops at the first character that is no digit, so a
        // sign or a fraction adds nothing.
        uint32_t precision = 0;  // its leading decimal digits
        for (const char* p = acr_token(); std::isdigit(static_cast<unsigned char>(*p)); ++p)
            precision = precision * 10u + static_cast<uint32_t>(*p - '0');
        line.items.precision = static_cast<int32_t>(precision);
        if (acr_next() == ACT_COMMA) return 0;
    }
    acr_expected(msg_text("badfldprec"));
    return -1;
}

// Needs the type that the head has set. For a tag-value column "Types|Values" becomes key file
// "types" and value key file "values"; for other columns a bar stays part of the one name.
int32_t key_item(FieldLine& line) {
    std::string text;
    const int found = optional_item(text, false);
    if (found < 0) {
        acr_error_key("badkeyname");
        return -1;
    }
    if (found == 0 || text.empty()) return 0;
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (is_tag_value(line.items.type) && split_bar(text, line.key_file, line.value_key_file)) {
        line.items.value_key_file = or_none(line.value_key_file);
    } else {
        line.key_file = text;
    }
    line.items.key_file = or_none(line.key_file);
    return 0;
}

// A default in braces is translated for text columns and for the value part of tag-or-text
// columns; other defaults stay as written.
int32_t default_item(FieldLine& line) {
    // Splits like key_item, but only the value part of a ct_tagchar column is translated, never
    // the part before the bar. A tag-value default without a bar goes whole and untranslated into
    // default_text.
    std::string text;
    const int found = optional_item(text, false);
    if (found < 0) {
        acr_error_key("baddfltval");
        return -1;
    }
    if (found == 0 || text.empty()) return 0;
    const uint32_t type = line.items.type;
    std::string type_part, value_part;
    if (is_tag_value(type) && split_bar(text, type_part, value_part)) {
        line.default_text = type_part;
        line.default_value = type == ct_tagchar ? acr_translated(value_part) : value_part;
        line.items.default_value = or_none(line.default_value);
    } else {
        line.default_text = type == ct_char ? acr_translated(text) : text;
    }
    line.items.default_text = or_none(line.default_text);
    return 0;
}

// Unlike the key and default items, an empty limit is passed on as an empty text and not as null.
// item points into limit, which must outlive its use.
int32_t limit_item(std::string& limit, const char*& item, const char* bad_key) {
    if (optional_item(limit, true) < 0) {
        acr_error_key(bad_key);
        return -1;
    }
    item = limit.c_str();
    return 0;
}

// Flags: empty (its COMMA), a NUMBER (low 8 bits) or a quoted text of flag letters.
int32_t flags_item(FieldLine& line) {
    // The last item of the line: the number and text forms read no COMMA after themselves, so the
    // token that follows is left for the clauses.
    const int32_t token = acr_next();
    if (token == ACT_COMMA) return 0;
    int32_t number = 0;
    if (token == ACT_NUMBER && ac_number(acr_token(), &number)) {
        // The number is taken as it stands, without adding FLD_NOBLANK; 300 (0x12C) gives 0x2C.
        line.items.flags = static_cast<uint32_t>(number) & 0xFF;
        return 0;
    }
    if (token == ACT_STRING) {
        // In the letter form blanks are refused unless 'b' appears, so "v" gives FLD_RANGE with
        // FLD_NOBLANK, and a quoted empty text gives FLD_NOBLANK alone.
        uint32_t flags = FLD_NOBLANK;
        for (const char* p = acr_token(); *p; ++p) {
            switch (*p) {
                case 'v': flags |= FLD_RANGE; break;
                case 'b': flags &= ~FLD_NOBLANK; break;
                case 'r': flags |= FLD_READONLY; break;
                case 'u': flags |= FLD_UPPER; break;
                case 'x': flags |= FLD_HEX; break;
                case 'o': flags |= FLD_OCTAL; break;
                case '1': flags |= 0x40; break;
                case '2': flags |= 0x80; break;
                default: acr_error_key("badflag"); return -1;
            }
        }
        line.items.flags = flags;
        return 0;
    }
    acr_error_key("badflag");
    return -1;
}

// Three quoted texts joined by COMMAs, after a clause keyword.
int32_t three_texts(AcText& a, AcText& b, AcText& c) {
    return ac_string_comma(a) == 0 && ac_string_comma(b) == 0 && ac_string(c) == 0 ? 0 : -1;
}

// The clauses in their order, each optional: heading, any number of relate, structag,
// validlist.
int32_t clauses(QVCFG_FLD* fld) {
    // Each clause is put on the field as soon as it is read, so a failure in a later one leaves
    // the earlier ones set.
    ModelFault fault;
    AcText title = ac_text();
    int32_t width = 0;
    if (ac_optional_heading(title, &width) != 0) return -1;
    if (title && ac_made(fld_set_heading(fld, title.get(), width, &fault), fault) != 0)
        return -1;
    int32_t token = acr_next();
    for (; token == KW_RELATE; token = acr_next()) {
        AcText table = ac_text(), select = ac_text(), text = ac_text();
        if (three_texts(table, select, text) != 0 ||
            ac_made(fld_add_relate(fld, table.get(), select.get(), text.get(), &fault), fault))
            return -1;
    }
    // token is always one read ahead. A clause out of order, such as a relate after structag,
    // matches no test below and goes back to the reader.
    if (token == KW_STRUCTAG) {
        AcText parent = ac_text(), extension = ac_text(), persistence = ac_text();
        if (three_texts(parent, extension, persistence) != 0 ||
            ac_made(fld_set_structag(fld, parent.get(), extension.get(), persistence.get(),
                                     &fault),
                    fault))
            return -1;
        token = acr_next();
    }
    if (token == KW_VALIDLIST) {
        AcText table = ac_text(), column = ac_text(), comment = ac_text();
        if (three_texts(table, column, comment) != 0 ||
            ac_made(fld_set_validlist(fld, table.get(), column.get(), comment.get(), &fault),
                    fault))
            return -1;
        token = acr_next();
    }
    // The first token that starts no clause belongs to whatever follows the field line.
    acr_push_back(token);
    return 0;
}

}  // namespace

// The head fixes the column type first, because the key and default items depend on it. The field
// is added to the table only when all items have been read, and the clauses then work on the added
// field.
int32_t ac_field_line(QVCFG_CDB* cdb) {
    FieldLine line;
    const bool dialog = (cdb->flags & CDB_DIALOG_SYNTAX) != 0;
    if ((dialog ? dialog_head(line) : plain_head(line)) != 0) return -1;
    if (ac_number_comma(&line.items.width) != 0 || precision_item(line) != 0 ||
        key_item(line) != 0 || default_item(line) != 0 ||
        limit_item(line.low, line.items.low, "fieldminval") != 0 ||
        limit_item(line.high, line.items.high, "fieldmaxval") != 0 || flags_item(line) != 0)
        return -1;
    // Pointers to the name and id are taken here, when their strings no longer change; line stays
    // alive until cdb_add_field returns.
    line.items.name = line.name.c_str();
    if (dialog) line.items.id_text = line.id_text.c_str();
    ModelFault fault;
    QVCFG_FLD* fld = cdb_add_field(cdb, line.items, ac_install_dir_in_force(), &fault);
    if (!fld) return ac_report_fault(fault);
    return clauses(fld);
}
