/*
 * Maps a table's stored error code to a catalogue key, the key to its text, and shows that text
 * with the table name in a message box. Nothing here changes or clears the stored code.
 */
#include "table/table_errors.h"

#include "format.h"
#include "model/model.h"
#include "msg_catalogue.h"
#include "table/msgbox.h"
#include "table/table_text.h"

namespace {

struct EcmName {
    int32_t code;
    const char* key;
};

constexpr EcmName kNames[] = {
    {ECM_EDXENT, "ECM_EDXENT"}, {ECM_LOCKED, "ECM_LOCKED"}, {ECM_ERROR, "ECM_ERROR"},
    {ECM_TOF, "ECM_TOF"},       {ECM_RAFTER, "ECM_RAFTER"}, {ECM_EOF, "ECM_EOF"},
    {ECM_NOIDX, "ECM_NOIDX"},   {ECM_NOMEM, "ECM_NOMEM"},   {ECM_CREDB, "ECM_CREDB"},
    {ECM_CRENDX, "ECM_CRENDX"}, {ECM_CLOSDB, "ECM_CLOSDB"}, {ECM_READF, "ECM_READF"},
    {ECM_READR, "ECM_READR"},   {ECM_INVREC, "ECM_INVREC"}, {ECM_NOTFND, "ECM_NOTFND"},
    {ECM_INVSEQ, "ECM_INVSEQ"}, {ECM_INVFLD, "ECM_INVFLD"}, {ECM_DELETE, "ECM_DELETE"},
    {ECM_OPNDB, "ECM_OPNDB"},   {ECM_OPNNDX, "ECM_OPNNDX"}, {ECM_SELNDX, "ECM_SELNDX"},
};

}  // namespace

const char* ecm_key(int32_t code) {
    for (const EcmName& name : kNames)
        if (name.code == code) return name.key;
    // Reached by 0 and by ECM_ROWDELETED (26), for example, which have no entry above.
    return "Error";
}

const char* cdb_error_text(const QVCFG_CDB* table) { return msg_text(ecm_key(table->engine_error)); }

void cdb_report_error(const QVCFG_CDB* table) {
    char message[512];
    // If the joined text does not fit, the table name is given up and the error text alone is cut
    // to the buffer.
    if (format_snprintf(message, sizeof message, "%s - %s", cdb_error_text(table),
                        table->name ? table->name : "") < 0)
        text_copy_cut(message, sizeof message, cdb_error_text(table));
    cfg_msgbox(message, msg_text("dberr"), CFG_STYLE_DBERROR);
}
