// The texts of the SQL layer's codes: built-in defaults, replaced once per process by the
// message catalogue's texts when the catalogue carries the first key of a table.
#include "sql/sql_error_codes.h"

#include <cstring>
#include <string>

#include "dbase/dbase.h"
#include "table/engine_errors.h"
#include "table/engine_start.h"
#include "format_checked.h"
#include "msg_catalogue.h"
#include "sql/sql_connection.h"
#include "table/table_text.h"

namespace {

// Turns status codes into texts and keeps the process-wide error state. sv_set_error records a
// code and, for an engine failure, fetches the engine's own code; sv_error_text or
// sv_parse_error_text later writes the matching text into the one message buffer. Each has its own
// table of built-in texts, which is checked against the message catalogue on first use. Only
// sv_error_text sets the category, and through it decides whether the failure is passed to
// sv_error_notify.
struct ErrorRow {
    int32_t code;
    const char* key;
    bool has_word;  // a format with one %s for the word at which parsing failed
    std::string text;
};

// The table is not constant, because match_catalogue may replace the texts. The key of the first
// row decides for the whole table, so moving another row to the top changes that test.
ErrorRow g_exec_rows[] = {
    {100, "SQLWRN_NOTFOUND", false, "No rows found or end of result table."},
    {-1100, "SQLERR_MEMORY", false, "Memory allocation failure."},
    {-1101, "SQLERR_EVAL", false, "Error in evaluating where clause."},
    {-1102, "SQLERR_EXPR2BIG", false, "Where clause is too large."},
    {-1103, "SQLERR_INVARGS", false, "Invalid arguments passed to function."},
    {-1201, "SQLERR_NODBOPEN", false, "No sv_open call has been issued."},
    {-1202, "SQLERR_NODBPERM", false, "User has no read/write permissions on dBASEIV file."},
    {-1203, "SQLERR_NODBFILE", false, "dBASEIV file is missing."},
    {-1204, "SQLERR_NOIDXFILE", false, "dBASEIV index file is missing."},
    {-1205, "SQLERR_NODBDIR", false, "Database directory does not exist."},
    {-1206, "SQLERR_DIRPERM", false, "Database directory cannot be accessed by user."},
    {-1207, "SQLERR_TBLNOTFOUND", false, "Table does not exist."},
    {-1208, "SQLERR_TBLEXISTS", false, "Table exists."},
    {-1209, "SQLERR_IDXEXISTS", false, "Index exists."},
    {-1210, "SQLERR_IDXNOTFOUND", false, "Index does not exist."},
    {-1211, "SQLERR_ORDERCOL", false,
     "A column name in an order by clause does not exist in the table."},
    {-1212, "SQLERR_ORDERIDX", false, "The order by clause does not match an index."},
    {-1213, "SQLERR_ORDERSRT", false, "Mixing ASC/DESC is not a supported feature."},
    {-1214, "SQLERR_ORDER", false, "Order by clause has incorrect syntax."},
    {-1215, "SQLERR_WHERECOL", false,
     "A column name in a where clause does not exist in the table."},
    {-1216, "SQLERR_COLUMN", false,
     "A column name in the SQL statement does not exist in the table."},
    {-1217, "SQLERR_INVFUNCTION", false,
     "SQL statement type does not match exec function type in db4exec()."},
    {-1218, "SQLERR_INVSTMTTYPE", false,
     "An attempt was made to execute an unknown SQL statement type in db4_exec()."},
    {-1219, "SQLERR_INVDATATYPE", false, "An unknown data type exists in the table."},
    {-1220, "SQLERR_UNIQFILE", false, "Could not create a unique dBASEIV file name."},
    {-1221, "SQLERR_IDXFILES", false, "No more than nine indexes per table is allowed."},
    {-1222, "SQLERR_IDXEXPR", false,
     "An attempt was made to create an index with an invalid index expression."},
    {-1223, "SQLERR_INVDATE", false, "An invalid DATE expression has been detected."},
    {-1224, "SQLERR_SVEXEC", false, "Must execute SELECT statement before a fetch."},
    {-1225, "SQLERR_OPNCURSOR", false,
     "Cannot DROP TABLE or DROP/CREATE INDEX while table is in use."},
    {-1226, "SQLERR_SVPACK", false, "Table has been PACKED must reexecute SELECT statement."},
    {-1227, "SQLERR_CORRDBF", false,
     "Table improperly closed.  Verify table before proceeding."},
};

// Some codes, such as -1101, also stand in the table above with a text of their own; the function
// called, not the code, selects the table. Rows are searched one by one, so their order is free
// except for the first. A row marked true needs exactly one %s in its text.
ErrorRow g_parse_rows[] = {
    {-1100, "SQLERR_MEMORY", false, "Memory allocation failure."},
    {-1101, "SQLERR_EVAL", false, "Error in evaluation where clause."},
    {-1102, "SQLERR_EXPR2BIG", false, "Where clause is too large."},
    {-1500, "SQLERR_SYNTAX", true, "Invalid SQL syntax at word %s."},
    {-1501, "SQLERR_UNSUPP", true, "Unsupported SQL feature %s."},
    {-1502, "SQLERR_GARBAGE", true, "Expecting end of line found : %s."},
    {-1503, "SQLERR_EXPCLSPAREN", true, "Expecting right parenthesis found : %s."},
    {-1504, "SQLERR_EXPON", true, "Expecting reserved word ON found : %s."},
    {-1505, "SQLERR_EXPOPNPAREN", true, "Expecting left parenthesis found : %s."},
    {-1506, "SQLERR_EXPCOMMA", true, "Expecting comma found : %s."},
    {-1507, "SQLERR_NOTABLE", false, "Table name is not specified."},
    {-1508, "SQLERR_EXPDATATYPE", true, "Expecting SQL data type found : %s."},
    {-1509, "SQLERR_EXPNUMBER", true, "Expecting NUMERIC literal found : %s."},
    {-1510, "SQLERR_EXPPARAM", true, "Expecting ? | literal | NULL found : %s."},
    {-1511, "SQLERR_EXPAND", true, "Expecting reserved word AND found : %s."},
    {-1512, "SQLERR_EXPNULL", true, "Expecting reserved word NULL found : %s."},
    {-1513, "SQLERR_EXPWHERE", true, "Expecting reserved word WHERE found : %s."},
    {-1514, "SQLERR_EXPFROM", true, "Expecting reserved word FROM found : %s."},
    {-1515, "SQLERR_EXPBY", true, "Expecting reserved word BY found : %s."},
    {-1516, "SQLERR_EXPSET", true, "Expecting reserved word SET found : %s."},
    {-1517, "SQLERR_EXPEQUAL", true, "Expecting equal sign found : %s."},
    {-1518, "SQLERR_EXPINDEX", true, "Expecting reserved word INDEX found : %s."},
    {-1519, "SQLERR_EXPINTO", true, "Expecting reserved word INTO found : %s."},
    {-1520, "SQLERR_EXPTABLE", true, "Expecting reserved word TABLE found : %s."},
    {-1521, "SQLERR_EXPVALUES", true, "Expecting reserved word VALUES found : %s."},
    {-1522, "SQLERR_EXPRELOP", true, "Expecting relation operator found : %s."},
    {-1524, "SQLERR_EXPCOLNAME", true, "Expecting column name found : %s."},
    {-1525, "SQLERR_EXPTBLNAME", true, "Expecting table name found : %s."},
    {-1526, "SQLERR_EXPIDXNAME", true, "Expecting index name found : %s."},
    {-1523, "SQLERR_EXPBOOLOP", true, "Expecting AND or OR found : %s."},
    {-1527, "SQLERR_INVNUMBER", true, "Invalid NUMERIC constant : %s."},
    {-1528, "SQLERR_EXPORDER", true, "Expecting ORDER found : %s."},
    {-1529, "SQLERR_EXPSEARCH", false, "Expecting search condition for WHERE clause."},
    {-1530, "SQLERR_RESERVED", true, "Invalid use of reserved word %s."},
};

// A DECIMAL column of width 20 or more has no row of its own in the tables above.
constexpr const char* kDecimalTooWide = "DECIMAL column is too wide.";

// This state has no lock and is shared by all connections: a failure on one replaces what another
// left.
int32_t g_last_code = 0;
int32_t g_engine_code = 0;
int16_t g_category = 0;
// Each function that returns a text returns this buffer, so the text must be copied if it is to
// outlive the next call.
char g_message[SV_MSG_SIZE] = "";
// One flag per table, since each table is matched when its own function is first called.
bool g_exec_matched = false;
bool g_parse_matched = false;

// Copies into the message buffer, cutting what does not fit: the buffer is the layer's only
// channel and a catalogue text may be of any length.
void set_message(const char* text) {
    text_copy_cut(g_message, sizeof g_message, text);
}

template <size_t N>
void match_catalogue(ErrorRow (&rows)[N], bool& matched) {
    if (matched) return;
    // Set before the attempt, so a catalogue that lacks the texts is not searched again on every
    // failure.
    matched = true;
    // Getting the key's own characters back means no text is loaded for it; only then is the
    // domain loaded.
    if (std::strcmp(msg_text("E4OPEN"), "E4OPEN") == 0) msg_load_domain("cbase45");
    const char* first_key = rows[0].key;
    // Compares pointers, not characters: receiving the very key that was passed in means it has no
    // text, and the built-in table stays whole.
    if (msg_text(first_key) == first_key) return;
    // After the first key has matched, all rows are replaced without a further test, so a
    // catalogue has to carry every key of the table.
    for (ErrorRow& row : rows) row.text = msg_text(row.key);
}

template <size_t N>
const ErrorRow* find_row(const ErrorRow (&rows)[N], int32_t code) {
    // Returns the first row with the code; null tells the caller that the table has no text for
    // it.
    for (const ErrorRow& row : rows)
        if (row.code == code) return &row;
    return nullptr;
}

// The number decides about notification: sv_error_text reports 16 to 28, so "not found" with 8 and
// success with 0 stay silent.
int16_t category_of(int32_t code) {
    switch (code) {
    case 0: return 0;
    case SQLWRN_NOTFOUND: return 8;
    case SQLERR_UNSUPP: return 16;
    case SQLERR_TBLEXISTS: return 20;
    case SQLERR_TBLNOTFOUND: return 22;
    // sv_error_text may put the engine's code in place of -1200 as the last code. When that -340
    // is passed in again, it gets the same 19 as it did through SQLERR_ENGINE.
    case -340: return 19;
    case SQLERR_ENGINE: return g_engine_code == -340 ? 19 : 17;
    default: return 17;
    }
}

}  // namespace

void sv_clear_error() {
    // The engine code and the category are left as they were; they describe the last engine
    // failure and the last text, not the current operation.
    g_last_code = 0;
    g_message[0] = '\0';
}

int32_t sv_set_error(int32_t code) {
    g_last_code = code;
    if (code == SQLERR_ENGINE) {
        // The error hook keeps the engine's code of the failure (the context too, when its
        // reports are off); it is taken over once.
        dbase::Code4* engine = engine_context();
        // error4set returns the old code while setting 0, which also lets later engine calls run,
        // since the engine refuses work while its error code is negative.
        const int32_t context_code = engine ? dbase::error4set(engine, 0) : 0;
        // The hook's code goes first and the context's serves when the hook has none: 0 from the
        // hook and -340 from the context give -340. If both are 0, the engine code becomes 0.
        g_engine_code = cfg_engine_last_error() != 0 ? cfg_engine_last_error() : context_code;
        cfg_engine_clear_error();
    }
    return -1;
}

int32_t sv_last_error() { return g_last_code; }
int32_t sv_engine_error() { return g_engine_code; }
int16_t sv_error_category() { return g_category; }
const char* sv_message() { return g_message; }

const char* sv_error_text(SV_CONN* connection, int32_t code) {
    match_catalogue(g_exec_rows, g_exec_matched);
    // Success empties the buffer, whereas a code without a text keeps the earlier message.
    if (code == 0) {
        g_message[0] = '\0';
        g_category = 0;
        return g_message;
    }
    if (code == SQLERR_ENGINE) {
        // Engine failures have no row in the table; their text comes from the engine layer.
        set_message(cfg_engine_error_text());
    } else if (code > -1500 && code < 1500) {
        // Only codes from -1499 to 1499 are looked up. A parse code such as -1501 passes by, so
        // the message written by sv_parse_error_text survives while its category is still set
        // below. -1228 is not in the table and takes its fixed text, which the message catalogue
        // cannot replace.
        if (const ErrorRow* row = find_row(g_exec_rows, code)) set_message(row->text.c_str());
        else if (code == SQLERR_DECIMAL2BIG) set_message(kDecimalTooWide);
    }
    // Computed from the code passed in, before the last code may change below; for -1200 it also
    // reads the engine code, so sv_set_error must have run first.
    g_category = category_of(code);
    // The engine's own code stands for a -1200 when there is one; a failure never reads 0.
    if (code == SQLERR_ENGINE && g_engine_code != 0) g_last_code = g_engine_code;
    // Without a connection the text and category are still set, but nobody is notified.
    if (connection && g_category >= 16 && g_category <= 28)
        sv_error_notify(connection->state, connection->counter,
                        connection->user_name, g_message);
    return g_message;
}

// Writes the text only and leaves the last code and category alone. For -1500, the word FORM gives
// "Invalid SQL syntax at word FORM.", and a null word gives "Invalid SQL syntax at word end of
// line."
const char* sv_parse_error_text(int32_t code, const char* word) {
    match_catalogue(g_parse_rows, g_parse_matched);
    const ErrorRow* row = find_row(g_parse_rows, code);
    // The buffer is returned unchanged, so it may still hold an earlier message.
    if (!row) return g_message;
    // A catalogue text too long for the buffer with its word is shown without the word; one
    // whose conversions ask for more than the word is checked, never formatted with it.
    if (!row->has_word || format_checked(g_message, sizeof g_message, row->text.c_str(), "s",
                                         word ? word : "end of line") < 0)
        set_message(row->text.c_str());
    return g_message;
}
