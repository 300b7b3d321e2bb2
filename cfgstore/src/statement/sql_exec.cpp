// db4_exec: the dispatch by statement kind, the opening of the cursor's table, the condition
// and the assignments that the executors share, and SELECT.
#include <algorithm>

#include "sql/sql_budget.h"
#include "sql/sql_error_codes.h"
#include "statement/sql_executors.h"
#include "statement/sql_run.h"

namespace {

constexpr int32_t kInvFunction = -1217, kInvStatementType = -1218;
// Limits the results waiting at one time, not the length of the condition: a chain that combines
// after each comparison needs only two places.
constexpr size_t kConditionStack = 100;

bool g_flush = false;
bool g_dbf_extension = false;

// SELECT: opens and positions; the rows are then fetched through the statement handle.
int32_t exec_select(SqlRun& run) {
    if (sql_open_table(run) != 0) return -1;
    // The key range must be built before positioning, which starts from it.
    sql_build_key_range(run);
    const int32_t result = sql_position_start(run);
    dbase::d4unlock(run.table()->data);
    return result;
}

// order is the sign of the comparison of column with value. For IS and IS NOT NULL the value is
// the empty one from sql_predicate_value, so 0 means that the column is null.
bool relation_holds(int16_t code, int order) {
    switch (code) {
    case SQLW_LT: return order < 0;
    case SQLW_LE: return order <= 0;
    case SQLW_NE: return order != 0;
    case SQLW_EQ: return order == 0;
    case SQLW_GT: return order > 0;
    case SQLW_GE: return order >= 0;
    case SQLW_IS: return order == 0;
    default: return order != 0;  // IS NOT NULL
    }
}

}  // namespace

void sv_set_flush(int32_t on) { g_flush = on != 0; }
void sv_set_dbf_extension(int32_t on) { g_dbf_extension = on != 0; }
bool sql_flush_on() { return g_flush; }
const char* sql_data_extension() { return g_dbf_extension ? ".dbf" : ".cdb"; }

int32_t sql_column_of(const SV_TABLE* table, const std::string& name) {
    for (size_t i = 0; i < table->columns.size(); ++i)
        if (table->columns[i].name == name) return int32_t(i);
    return -1;
}

SqlValue sql_predicate_value(const SqlRun& run, const SV_CONDITION_ITEM& item) {
    if (item.code == SQLW_IS || item.code == SQLW_IS_NOT_NULL) return SqlValue{};
    if (item.value.code != SQLW_PARAM) return sql_literal_value(item.value);
    const SV_STATEMENT& statement = run.statement();
    // Positions in the condition count from its own first parameter, while an UPDATE has the SET
    // parameters in front. With set_count 2, position 0 is therefore params[2].
    const size_t offset = statement.kind == SQLK_UPDATE ? size_t(statement.set_count) : 0;
    const size_t number = offset + size_t(std::max<int16_t>(item.value.position, 0));
    // A parameter without an entry counts as the empty value and is no error.
    if (!run.params || number >= statement.descriptors.size()) return SqlValue{};
    return sql_param_value(run.params[number]);
}

// Evaluates the condition in postfix order on a stack: a comparison pushes its result, NOT flips
// the top, AND and OR replace two results by one. For a true and b false, "a b OR NOT" gives true,
// then true false, then true, then false. Errors come back as codes that the caller must set, and
// truth is then left unchanged.
int32_t sql_condition_true(const SqlRun& run, bool& truth) {
    bool stack[kConditionStack];
    size_t depth = 0;
    for (const SV_CONDITION_ITEM& item : run.statement().condition) {
        if (item.code == SQLW_NOT) {
            if (depth < 1) return SQLERR_EVAL;
            stack[depth - 1] = !stack[depth - 1];
            continue;
        }
        if (item.code == SQLW_AND || item.code == SQLW_OR) {
            if (depth < 2) return SQLERR_EVAL;
            // The right operand was pushed last, so it comes off first; the result takes the place
            // of the left one.
            const bool right = stack[--depth];
            stack[depth - 1] = item.code == SQLW_AND ? stack[depth - 1] && right
                                                     : stack[depth - 1] || right;
            continue;
        }
        if (depth == kConditionStack) return SQLERR_EXPR2BIG;
        const int32_t column = sql_column_of(run.table(), item.column.text);
        if (column < 0) return SQLERR_WHERECOLUMN;
        int order = 0;
        if (!sql_compare(run.table()->columns[size_t(column)], sql_predicate_value(run, item), order))
            return SQLERR_EVAL;
        stack[depth++] = relation_holds(item.code, order);
    }
    // Exactly one result must remain. An empty condition leaves none and fails, so a caller has to
    // handle a statement without a condition itself.
    if (depth != 1) return SQLERR_EVAL;
    truth = stack[0];
    return 0;
}

namespace {

// Every assignment of an execution: a column and its value.
template <typename Each>
bool for_each_assignment(const SqlRun& run, size_t first, size_t count, Each each) {
    // Goes through the bound parameters from first on, then the literals of the statement, and
    // stops when each returns false. Entries whose column number does not fit the table are
    // skipped. run.params is read without a test, so the callers pass count 0 when it is null.
    SV_TABLE* table = run.table();
    const SV_STATEMENT& statement = run.statement();
    for (size_t i = first; i < first + count && i < statement.descriptors.size(); ++i) {
        const SV_PARAM& param = run.params[i];
        if (param.column < 0 || size_t(param.column) >= table->columns.size()) continue;
        if (!each(table->columns[size_t(param.column)], sql_param_value(param))) return false;
    }
    for (const SV_VALUE& value : statement.values) {
        if (value.column_number < 0 || size_t(value.column_number) >= table->columns.size())
            continue;
        if (!each(table->columns[size_t(value.column_number)], sql_literal_value(value.value)))
            return false;
    }
    return true;
}

}  // namespace

// A trial pass over the same values as sql_make_assignments. Run first, it finds a value that
// cannot be stored before any column has changed. It returns the code without setting it.
int32_t sql_check_assignments(const SqlRun& run, size_t first, size_t count) {
    if (!run.params) count = 0;
    const bool all = for_each_assignment(run, first, count, [](SV_COLUMN& column, const SqlValue& value) {
        return sql_assignable(column, value);
    });
    return all ? 0 : SQLERR_INVDATE;
}

void sql_make_assignments(const SqlRun& run, size_t first, size_t count) {
    if (!run.params) count = 0;
    for_each_assignment(run, first, count, [](SV_COLUMN& column, const SqlValue& value) {
        sql_assign(column, value);
        return true;
    });
}

int32_t sql_open_table(SqlRun& run) {
    SV_CURSOR* cursor = run.cursor;
    cursor->opened = 1;
    // An attached cursor keeps its table, so executors may call this again; only the order is then
    // selected anew.
    if (!cursor->table) {
        if (cursor->detach_reason == SV_DETACH_NEVER) return sv_set_error(SQLERR_TBLNOTFOUND);
        if (cursor->detach_reason < 1 || cursor->detach_reason > 3) return sv_set_error(SQLERR_TBLNOTFOUND);
        SV_TABLE* table = sv_table_open(run.database, run.statement().table.c_str());
        // A table that the catalogue does not list is reported as missing.
        if (!table) return sv_last_error() != 0 ? -1 : sv_set_error(SQLERR_TBLNOTFOUND);
        cursor->table = table;
        // A cursor is listed once at most, as the drop statements take a second entry for another
        // user of the table.
        if (std::find(table->cursors.begin(), table->cursors.end(), cursor) == table->cursors.end())
            table->cursors.push_back(cursor);
    }
    SV_TABLE* table = cursor->table;
    // Stays null when the index number is -1 or beyond the table's indexes.
    dbase::Tag4* order = nullptr;
    if (cursor->index >= 0 && size_t(cursor->index) < table->indexes.size())
        order = dbase::d4tag(table->data, table->indexes[size_t(cursor->index)].tag_name.c_str());
    // Without an index of its own the cursor walks in record order.
    dbase::d4tag_select(table->data, order);
    cursor->detach_reason = 0;
    budget_record_use(table->slot, table);
    return 0;
}

int32_t db4_exec(SV_DATABASE* database, SV_CURSOR* cursor, const SV_PARAM* params) {
    if (!database || !cursor || !cursor->statement) return sv_set_error(SQLERR_INVARGS);
    const int16_t kind = cursor->statement->kind;
    // Checks only the bounds; a number between them that has no case ends in the default below
    // with the other code.
    if (kind < SQLK_SELECT || kind > SQLK_MARK_DELETED) return sv_set_error(kInvStatementType);
    cursor->row_count = 0;
    cursor->current = 0;
    SqlRun run{database, cursor, params};
    try {
        switch (kind) {
        case SQLK_SELECT: return exec_select(run);
        case SQLK_UPDATE:
        case SQLK_DELETE:
        case SQLK_MARK_DELETED: return sql_exec_change(run);
        case SQLK_INSERT:
        case SQLK_INSERT_ROW: return sql_exec_insert(run);
        case SQLK_DROP_TABLE: return sql_exec_drop_table(run);
        case SQLK_DROP_INDEX: return sql_exec_drop_index(run);
        case SQLK_CREATE_TABLE: return sql_exec_create_table(run);
        case SQLK_CREATE_INDEX:
        case SQLK_CREATE_UNIQUE_INDEX: return sql_exec_create_index(run);
        case SQLK_COMPACT: return sql_exec_compact(run);
        default: return sv_set_error(kInvFunction);
        }
    } catch (const std::bad_alloc&) {
        // The exception has jumped over the executor's own unlock, so it is made up for here. The
        // table can be null if the executor had closed it or not yet opened it.
        if (cursor->table) dbase::d4unlock(cursor->table->data);
        return sv_set_error(SQLERR_MEMORY);
    }
}
