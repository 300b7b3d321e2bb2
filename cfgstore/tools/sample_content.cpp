/*
 * Fills an application in three steps that build on each other: domains and tag types first, then
 * the tags that name them, then configuration rows that name the tags. The first step reaches the
 * reserved tables through reserved_acdef and appends through the table layer under the lock
 * registry; the other two go through the session's API. A row is built in the table's own buffers:
 * they are blanked, set by column name, then written. No step takes back what it wrote before a
 * failure, so sample_has_rows can then report the application as filled.
 */
#include "sample_content.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "model/acdef.h"
#include "model/acmap.h"
#include "model/keyfile.h"
#include "model/model.h"
#include "model/model_text.h"
#include "model/reserved.h"
#include "qvcfg.h"
#include "session/lock_registry.h"
#include "session/session.h"
#include "table/table_layer.h"

namespace {

using Values = std::initializer_list<std::pair<const char*, const char*>>;

// Neither pointer is checked: the reserved definition must be loaded and hold at least one table.
QVCFG_CDB* reserved_table(ReservedAc which) { return reserved_acdef(which)->first_cdb; }

// True when the selection that the table's current values give holds a row.
bool holds_a_row(QVCFG_CDB* cdb) {
    // The selection is cut at the domain field, or at the first select field in a table without a
    // domain; with neither, the name is null.
    const char* whole = cdb->domain_field != nullptr ? cdb->domain_field->name
                        : cdb->first_select != nullptr ? cdb->first_select->name
                                                       : nullptr;
    qvCfgCDB_select_truncate(cdb, whole);
    // A select that cannot begin counts as no row, so false does not prove that the table is
    // empty.
    if (qvCfgCDB_select_begin(cdb) != QVCFG_E_GOOD) return false;
    // One row settles the question, so only the first is fetched, and the select is ended before
    // the answer is returned.
    const bool found = qvCfgCDB_select_first(cdb) == QVCFG_E_GOOD;
    qvCfgCDB_select_end(cdb);
    qvCfgCDB_select_truncate(cdb, nullptr);
    return found;
}

// Sets the buffers of that name: the column, the select field and the domain field, as a
// caller of the API sets a key column and the select field on it.
bool set_value(QVCFG_CDB* cdb, const char* name, const char* value) {
    // The three kinds of buffer are tried independently, and one successful set is enough. False
    // therefore means that no buffer of that name took the value.
    bool found = false;
    QVCFG_FLD* fld = nullptr;
    if (qvCfgCDB_find_fld(cdb, name, &fld) == QVCFG_E_GOOD)
        found = qvCfgFld_set_value(fld, value) == QVCFG_E_GOOD;
    QVCFG_SELFLD* sel = nullptr;
    // The select setter takes a writable char pointer, so it gets a copy instead of the caller's
    // constant text.
    std::string text = value;
    // The setter stands before "|| found" so that it runs even when the column was already set;
    // the other order would skip it.
    if (qvCfgCDB_find_selfld(cdb, name, &sel) == QVCFG_E_GOOD)
        found = qvCfgSel_set_value(sel, text.data()) == QVCFG_E_GOOD || found;
    QVCFG_DOMFLD* domain = nullptr;
    if (qvCfgCDB_get_domfld(cdb, &domain) == QVCFG_E_GOOD && text_equal(qvCfgDom_get_name(domain), name))
        found = qvCfgDom_set_value(domain, value) == QVCFG_E_GOOD || found;
    return found;
}

// Blanks every column and asks for the next sequence number of the key.
void clear_row(QVCFG_CDB* cdb) {
    // Without this, a column that a row leaves out would keep the value of the row before it. The
    // TANKS row of ALMGRP, for example, names no ACKTAG and would inherit ALARMACK from the PUMPS
    // row.
    for (int32_t i = 0; i < qvCfgCDB_num_fld(cdb); ++i) {
        QVCFG_FLD* fld = nullptr;
        if (qvCfgCDB_nth_fld(cdb, i, &fld) == QVCFG_E_GOOD) qvCfgFld_set_value(fld, "");
    }
    QVCFG_SEQFLD* seq = nullptr;
    if (qvCfgCDB_get_seqfld(cdb, &seq) == QVCFG_E_GOOD) qvCfgSeq_set_value(seq, 0);
}

// Appends a row of a reserved table through the table layer; false on failure.
bool append_reserved(QVCFG_CDB* cdb, Values values) {
    // The values are set before the table is locked, so a name that is not found can return at
    // once with no lock to release.
    clear_row(cdb);
    for (const auto& [name, value] : values)
        if (!set_value(cdb, name, value)) return false;
    if (cdb_lock_table(cdb) != 0) return false;
    const bool appended = cdb_append_row(cdb) == 0;
    // The flush comes first in the condition because it also releases the lock: it has to run
    // after a failed append too, and testing appended first would skip it.
    return cdb_flush_unlock(cdb) == 0 && appended;
}

// Gives the result along with the message, so that a caller can write "return failed(...)" or "rc
// = failed(...)".
int32_t failed(std::string* error, const std::string& what) {
    *error = what;
    return -1;
}

// The rows of the sample, table by table: each table's rows and the values of each row.
struct SampleRow {
    const char* table;
    // An initializer_list only refers to its pairs. Those of kRows live as long as the array
    // because they are written in its own initializer; a list assigned later from a temporary
    // would dangle.
    Values values;
};

// Rows are inserted in this order, so the groups of ALMGRP come before the ALMDEF rows that name
// them. Tag references must match the tags of sample_write_tags and their sizes: TANK has 2
// elements, so TANK[0] and TANK[1] are the ones to use. LIMIT holds either a number or a tag, as
// SETPOINT shows.
const SampleRow kRows[] = {
    {"ALMGRP", {{"DOMAIN", "SHARED"}, {"GROUP", "PUMPS"}, {"DESCR", "Pump alarms"},
                {"ACKTAG", "ALARMACK"}, {"HORN", "ON"}, {"PRIORITY", "10"}}},
    {"ALMGRP", {{"DOMAIN", "SHARED"}, {"GROUP", "TANKS"}, {"DESCR", "Tank alarms"},
                {"HORN", "OFF"}, {"PRIORITY", "20"}}},
    {"ALMGRP", {{"DOMAIN", "USER"}, {"GROUP", "LOCAL"}, {"DESCR", "Operator station alarms"},
                {"ACKTAG", "OPERATOR"}, {"HORN", "OFF"}, {"PRIORITY", "50"}}},
    {"ALMDEF", {{"DOMAIN", "SHARED"}, {"GROUP", "PUMPS"}, {"TAGNAME", "MOTOR[1]"},
                {"ALMTYPE", "HI"}, {"LIMIT", "90"}, {"DEADBAND", "2"}, {"MESSAGE", "Motor 1 overload"}}},
    {"ALMDEF", {{"DOMAIN", "SHARED"}, {"GROUP", "PUMPS"}, {"TAGNAME", "MOTOR[2]"},
                {"ALMTYPE", "HI"}, {"LIMIT", "90"}, {"DEADBAND", "2"}, {"MESSAGE", "Motor 2 overload"}}},
    {"ALMDEF", {{"DOMAIN", "SHARED"}, {"GROUP", "TANKS"}, {"TAGNAME", "TANK[0].LEVEL"},
                {"ALMTYPE", "HIHI"}, {"LIMIT", "SETPOINT"}, {"DEADBAND", "1"}, {"MESSAGE", "Tank 0 full"}}},
    {"ALMDEF", {{"DOMAIN", "SHARED"}, {"GROUP", "TANKS"}, {"TAGNAME", "TANK[1].TEMP"},
                {"ALMTYPE", "LO"}, {"LIMIT", "5"}, {"DEADBAND", "0"}, {"MESSAGE", "Tank 1 cold"}}},
    {"LOGDEF", {{"DOMAIN", "SHARED"}, {"TAGNAME", "FLOW"}, {"MODE", "PERIODIC"}, {"RATE", "60"},
                {"LOGFILE", "DATALOG"}}},
    {"LOGDEF", {{"DOMAIN", "SHARED"}, {"TAGNAME", "TANK[1].LEVEL"}, {"MODE", "ONCHANGE"},
                {"RATE", "10"}, {"LOGFILE", "TANKLOG"}, {"TRIGGER", "PUMP1"}}},
    {"LOGDEF", {{"DOMAIN", "USER"}, {"TAGNAME", "OPERATOR"}, {"MODE", "ONDEMAND"}, {"RATE", "0"},
                {"LOGFILE", "DATALOG"}}},
    {"SCALE", {{"DOMAIN", "SHARED"}, {"TAGNAME", "FLOW"}, {"RAWLO", "0"}, {"RAWHI", "4095"},
               {"ENGLO", "0"}, {"ENGHI", "250"}, {"DEADBAND", "1"}, {"ENABLE", "ON"}}},
    {"SCALE", {{"DOMAIN", "SHARED"}, {"TAGNAME", "TANK[0].LEVEL"}, {"RAWLO", "0"}, {"RAWHI", "4095"},
               {"ENGLO", "0"}, {"ENGHI", "100"}, {"DEADBAND", "0.5"}, {"ENABLE", "ON"}}},
    {"RXITAGS", {{"DOMAIN", "SHARED"}, {"TAG", "TANK"}}},
    {"RXITAGS", {{"DOMAIN", "SHARED"}, {"TAG", "PUMP1"}}},
    {"RXITAGS", {{"DOMAIN", "SHARED"}, {"TAG", "SETPOINT"}}},
    {"RXITAGS", {{"DOMAIN", "USER"}, {"TAG", "OPERATOR"}}},
    {"RXITRIG", {{"DOMAIN", "SHARED"}, {"TAG", "PUMP1"}, {"PROC", "pump"}, {"MODE", "INTERPRETED"}}},
};

// The table of that name among the session's configuration ACs, with its AC's tables open.
QVCFG_CDB* open_table(QVCFG_SESS* sess, const char* name) {
    for (int32_t i = 0; i < qvCfgSess_num_ac(sess); ++i) {
        QVCFG_AC* ac = nullptr;
        // An AC that cannot be fetched or loaded is passed over, so a table defined only there
        // ends as not found.
        if (qvCfgSess_nth_ac(sess, i, &ac) != QVCFG_E_GOOD || cfg_ac_ensure_loaded(ac) != 0) continue;
        for (QVCFG_CDB* cdb = ac->definition->first_cdb; cdb != nullptr; cdb = cdb->next) {
            if (!text_equal_nocase(cdb->name, name)) continue;
            // The first row for an AC opens its tables; later rows find dbfile set and use the
            // open table again. A failed open gives null, just as an unknown name does.
            if (cdb->dbfile == nullptr && qvCfgAC_open_cdbs(ac, 1) != QVCFG_E_GOOD) return nullptr;
            return cdb;
        }
    }
    return nullptr;
}

}  // namespace

bool sample_has_rows(QVCFG_SESS* sess, std::string* which) {
    // The reserved tables are looked at first and used as they stand, without opening or closing
    // them here. *which is written only when the answer is true.
    for (ReservedAc reserved : {ReservedAc::domain, ReservedAc::type, ReservedAc::object, ReservedAc::xref}) {
        QVCFG_CDB* cdb = reserved_table(reserved);
        if (holds_a_row(cdb)) {
            *which = cdb->name;
            return true;
        }
    }
    for (QVCFG_AC* ac = sess->ac_map->first; ac != nullptr; ac = ac->next) {
        // This loop walks the map itself instead of asking the API for each AC, so it ties an AC
        // without a session to this one before loading it.
        if (ac->session == nullptr) ac->session = sess;
        if (cfg_ac_ensure_loaded(ac) != 0) continue;
        for (QVCFG_CDB* cdb = ac->definition->first_cdb; cdb != nullptr; cdb = cdb->next) {
            // Reserved tables were dealt with above, and a table without files cannot hold a row.
            if (cdb->kind != CDB_KIND_TABLE || (cdb->flags & CDB_RESERVED) != 0 || cdb_exists(cdb, sess->app_dir) != 0)
                continue;
            // The last argument is 0 here, where create_reserved_tables passes 1 to have the files
            // made. A table that does not open is passed over.
            if (cdb_open(sess->app_dir, cdb, 0) != 0) continue;
            const bool found = holds_a_row(cdb);
            // Closed before the result is tested, so that both outcomes leave the table closed.
            cdb_close(cdb);
            if (found) {
                *which = cdb->name;
                return true;
            }
        }
    }
    return false;
}

int32_t sample_write_domains_and_types(std::string* error) {
    // One write covers the rows of both tables. From here on errors are kept in rc instead of
    // returned, so that cmlock_end_write is reached on each path.
    if (cmlock_begin_write() != 0) return failed(error, "the lock registry refuses the write");
    // SHARED has no parent and comes first, so that it exists when USER names it.
    const std::pair<const char*, const char*> domains[] = {{"SHARED", ""}, {"USER", "SHARED"}};
    QVCFG_CDB* domain = reserved_table(ReservedAc::domain);
    QVCFG_CDB* type = reserved_table(ReservedAc::type);
    // The tag types are not listed here: they are the keys of the TAGTYPE column in the object
    // table's definition. If the column or its key list is missing, rc is set and the loop ends
    // before tag_type is used.
    const QVCFG_FLD* tag_type = cdb_find_field(reserved_table(ReservedAc::object), "TAGTYPE");
    int32_t rc = tag_type != nullptr && tag_type->key_list != nullptr ? 0 : failed(error, "no tag types");
    for (const auto& [name, parent] : domains) {
        if (rc != 0) break;
        if (!append_reserved(domain, {{"DMNNAME", name}, {"DMNPARENT", parent}, {"DMNINST", "1"},
                                      {"DMNPERWHEN", "NONE"}, {"DMNCHGBITS", "OFF"}})) {
            rc = failed(error, std::string("cannot add the domain ") + name);
            break;
        }
        // Each domain gets its own row for each key, so two domains and five keys would make ten
        // rows. The key's id serves as both type number and segment number.
        for (const QVCFG_KEY* key = tag_type->key_list; key != nullptr && rc == 0; key = key->next) {
            // Kept in a variable because the value list holds only a pointer to its characters,
            // which must last until the append is done.
            const std::string number = std::to_string(key->id);
            if (!append_reserved(type, {{"SEGTYPE", key->label}, {"SEGTYPENBR", number.c_str()},
                                        {"SEGSEGMENT", number.c_str()}, {"SEGSIZE", "0"},
                                        {"SEGELEMCNT", "0"}, {"SEGDOMAIN", name}, {"SEGDELCNT", "0"}}))
                rc = failed(error, std::string("cannot add the tag type ") + key->label);
        }
    }
    cmlock_end_write(0);
    return rc;
}

int32_t sample_write_tags(QVCFG_SESS* sess, std::string* error) {
    struct Tag {
        const char* name;
        const char* type;
        const char* descr;
        const char* domain;
        // The number of elements as text, "4" for MOTOR, and empty for a single value. The members
        // of TANK repeat its "2".
        const char* dimen;
    };
    // A member comes after its structure: adding it marks the structure S and the member M.
    const Tag tags[] = {
        {"MOTOR", "DIGITAL", "Pump motors running", "SHARED", "4"},
        {"TANK", "ANALOG", "Storage tanks", "SHARED", "2"},
        {"TANK.LEVEL", "ANALOG", "Tank level", "SHARED", "2"},
        {"TANK.TEMP", "ANALOG", "Tank temperature", "SHARED", "2"},
        {"FLOW", "ANALOG", "Outlet flow", "SHARED", ""},
        {"PUMP1", "DIGITAL", "Pump 1 start", "SHARED", ""},
        {"ALARMACK", "DIGITAL", "Alarm acknowledge", "SHARED", ""},
        {"SETPOINT", "FLOAT", "Operator set point", "SHARED", ""},
        {"OPERATOR", "DIGITAL", "Operator present", "USER", ""},
    };
    QVCFG_CDB* object = nullptr;
    if (qvCfgObj_get_cdb(sess, &object) != QVCFG_E_GOOD) return failed(error, "cannot open the tag table");
    QVCFG_TAG* record = nullptr;
    QVCFG_VALERR* err = nullptr;
    // A failure is kept in rc, which stops the loop at its first test and still lets both destroy
    // calls run.
    int32_t rc = qvCfgTag_create(&record) == QVCFG_E_GOOD && qvCfgValErr_create(&err) == QVCFG_E_GOOD
                     ? 0
                     : failed(error, "out of memory");
    for (const Tag& tag : tags) {
        if (rc != 0) break;
        // One record serves for all the tags, so the attributes of the previous tag are cleared
        // first.
        qvCfgTag_clear_attrvals(record);
        const std::pair<int32_t, const char*> attrs[] = {
            {QVCFGTAG_ATTR_NAME, tag.name},     {QVCFGTAG_ATTR_TYPE, tag.type},
            {QVCFGTAG_ATTR_DESCR, tag.descr},   {QVCFGTAG_ATTR_DOMAIN, tag.domain},
            {QVCFGTAG_ATTR_DIMEN, tag.dimen},   {QVCFGTAG_ATTR_MSGLEN, "0"},
            {QVCFGTAG_ATTR_CHGBITS, "OFF"},     {QVCFGTAG_ATTR_PERWHEN, "NONE"},
        };
        for (const auto& [attr, value] : attrs) qvCfgTag_set_attrval(record, attr, value);
        // The message joins the result code with the field name and text that the call left in
        // err.
        if (const int32_t added = qvCfgObj_add(object, record, err); added != QVCFG_E_GOOD)
            rc = failed(error, std::string("cannot add the tag ") + tag.name + " (" + std::to_string(added) +
                                   "): " + qvCfgValErr_get_fldname(err) + " " + qvCfgValErr_get_valmsg(err));
    }
    qvCfgValErr_destroy(&err);
    qvCfgTag_destroy(&record);
    return rc;
}

int32_t sample_write_rows(QVCFG_SESS* sess, std::string* error) {
    QVCFG_VALERR* err = nullptr;
    if (qvCfgValErr_create(&err) != QVCFG_E_GOOD) return failed(error, "out of memory");
    int32_t rc = 0;
    for (const SampleRow& row : kRows) {
        QVCFG_CDB* cdb = open_table(sess, row.table);
        if (cdb == nullptr) {
            rc = failed(error, std::string("cannot open the table ") + row.table);
            break;
        }
        clear_row(cdb);
        // The loop runs on after an unknown column, so the message names the last one; the test of
        // rc after it keeps the incomplete row from being inserted.
        for (const auto& [name, value] : row.values)
            if (!set_value(cdb, name, value)) rc = failed(error, std::string(row.table) + " has no " + name);
        if (rc != 0) break;
        // The first refused row ends the work, and the rows before it stay. Leaving by break, not
        // return, lets err be destroyed below.
        if (const int32_t inserted = qvCfgCDB_row_insert(cdb, err); inserted != QVCFG_E_GOOD) {
            rc = failed(error, std::string("cannot insert into ") + row.table + " (" + std::to_string(inserted) +
                                   "): " + qvCfgValErr_get_fldname(err) + " " + qvCfgValErr_get_valmsg(err));
            break;
        }
    }
    qvCfgValErr_destroy(&err);
    return rc;
}
