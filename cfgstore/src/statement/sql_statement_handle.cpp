// Statement handles over the executor: preparing binds names to column numbers and ORDER BY
// to an index, fetching reads rows from where SELECT left the cursor.
#include "statement/sql_statement_handle.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "sql/sql_catalogue.h"
#include "sql/sql_connection.h"
#include "sql/sql_error_codes.h"
#include "statement/sql_row_pool.h"
#include "statement/sql_run.h"

namespace {

constexpr int16_t kReleasedState = 9;
// bind_order reports the first four, kColumn covers names and positions outside a condition, and
// sv_stmt_fetch reports the last two.
constexpr int32_t kOrderColumn = -1211, kOrderIndex = -1212, kOrderMixed = -1213,
                  kOrderSyntax = -1214, kColumn = -1216,
                  kNoSelect = -1224, kPacked = -1226;

// Only heap arrays are deleted; pooled ones did not come from new[] and are just dropped from the
// list. An array left null by a failed make_buffers does no harm to delete[].
void free_buffers(SV_STMT* stmt) {
    for (SV_ROW_BUFFER& buffer : stmt->buffers) {
        if (!buffer.pooled) {
            delete[] buffer.values;
            delete[] buffer.indicators;
        }
    }
    stmt->buffers.clear();
}

// Takes the cursor off its table's list, and closes the table if no other cursor is left on it.
// The cursor's pointer is cleared before the close, so it never refers to a closed table. Without
// a table nothing happens, so a second call is harmless.
void detach(SV_CURSOR& cursor) {
    SV_TABLE* table = cursor.table;
    if (!table) return;
    std::erase(table->cursors, &cursor);
    cursor.table = nullptr;
    if (table->cursors.empty()) sv_table_close(table, SV_CLOSE_STATEMENT);
}

// Returns the handle to its state before a prepare, keeping the connection, the row count and the
// pool choice. The order matters: detach needs cursor.table and sv_statement_free needs
// cursor.statement, and the assignment of an empty cursor wipes both pointers.
void forget_statement(SV_STMT* stmt) {
    free_buffers(stmt);
    detach(stmt->cursor);
    sv_statement_free(stmt->cursor.statement);
    stmt->cursor = SV_CURSOR{};
    stmt->params.clear();
    stmt->selected = false;
    stmt->key_range = false;
}

// On failure number is left negative and the given code is set, so one lookup serves callers that
// report different errors.
int32_t column_or(const SV_TABLE* table, const std::string& name, int32_t failure, int32_t& number) {
    number = sql_column_of(table, name);
    return number >= 0 ? 0 : sv_set_error(failure);
}

// ORDER BY as the index whose key columns begin with the listed columns, and a direction.
int32_t bind_order(SV_STMT* stmt) {
    const SV_STATEMENT& statement = *stmt->cursor.statement;
    if (statement.order.empty()) return 0;
    const SV_TABLE* table = stmt->cursor.table;
    std::vector<int16_t> columns;
    int16_t direction = 0;
    for (size_t i = 0; i < statement.order.size(); ++i) {
        const SV_TOKEN& word = statement.order[i];
        // A keyword of the name-like class may serve as a column name here; any other word is a
        // syntax error.
        if (word.code != SQLW_NAME && word.cls != SQLC_NAMELIKE) return sv_set_error(kOrderSyntax);
        int32_t number = -1;
        if (column_or(table, word.text, kOrderColumn, number) != 0) return -1;
        columns.push_back(int16_t(number));
        // A column without a direction word counts as ascending. "A DESC, B DESC" gives -1 twice
        // and passes, while "A, B DESC" gives 1 and then -1 and fails with kOrderMixed, since an
        // index is walked in one direction for all its keys.
        int16_t step = 1;
        if (i + 1 < statement.order.size() && statement.order[i + 1].code == SQLW_DESC) step = -1;
        // The direction word is skipped here, so that the next turn of the loop starts on a column
        // name.
        if (i + 1 < statement.order.size() &&
            (statement.order[i + 1].code == SQLW_DESC || statement.order[i + 1].code == SQLW_ASC))
            ++i;
        if (direction != 0 && direction != step) return sv_set_error(kOrderMixed);
        direction = step;
    }
    // The listed columns must be the leading keys, in the same order: ORDER BY A, B accepts an
    // index on A, B, C but not one on B, A or on A alone. The first index that fits is taken.
    for (size_t i = 0; i < table->indexes.size(); ++i) {
        const std::vector<int16_t>& keys = table->indexes[i].key_columns;
        if (keys.size() >= columns.size() && std::equal(columns.begin(), columns.end(), keys.begin())) {
            stmt->cursor.index = int16_t(i);
            stmt->cursor.direction = direction;
            // Makes each execution ask for a start and an end of the key range in the chosen
            // index.
            stmt->key_range = true;
            return 0;
        }
    }
    return sv_set_error(kOrderIndex);
}

// The column numbers of the statement's names, and of the entries that its "?" fill.
int32_t bind_columns(SV_STMT* stmt) {
    SV_STATEMENT& statement = *stmt->cursor.statement;
    const SV_TABLE* table = stmt->cursor.table;
    const bool positional = statement.kind == SQLK_INSERT;
    for (SV_DESCRIPTOR& descriptor : statement.select_list)
        if (column_or(table, descriptor.name, kColumn, descriptor.column) != 0) return -1;
    for (size_t i = 0; i < statement.descriptors.size(); ++i) {
        SV_DESCRIPTOR& descriptor = statement.descriptors[i];
        // Decides only which error an unknown name gives. In an UPDATE with a set_count of 2,
        // descriptors 0 and 1 belong to SET and fail with kColumn; those from 2 on belong to the
        // condition and fail with SQLERR_WHERECOLUMN.
        const bool in_condition = statement.kind != SQLK_INSERT &&
                                  (statement.kind != SQLK_UPDATE || i >= size_t(statement.set_count));
        if (positional && descriptor.position >= 0) {
            // Without a column list the place in the value list is the column number, so position
            // 2 fills the table's third column. More values than columns are caught by the range
            // check.
            descriptor.column = descriptor.position;
            if (size_t(descriptor.column) >= table->columns.size()) return sv_set_error(kColumn);
        } else if (column_or(table, descriptor.name, in_condition ? SQLERR_WHERECOLUMN : kColumn,
                             descriptor.column) != 0) {
            return -1;
        }
    }
    const bool literals = statement.kind == SQLK_INSERT || statement.kind == SQLK_UPDATE;
    for (SV_VALUE& value : statement.values) {
        if (!literals) break;  // the index name of CREATE INDEX
        if (value.column.empty()) {
            value.column_number = value.value.position;
            if (value.column_number < 0 || size_t(value.column_number) >= table->columns.size())
                return sv_set_error(kColumn);
        } else if (column_or(table, value.column, kColumn, value.column_number) != 0) {
            return -1;
        }
    }
    // The number found is not stored; the lookup makes a wrong name in the condition fail at
    // prepare. NOT, AND and OR carry no column to look up.
    for (const SV_CONDITION_ITEM& item : statement.condition) {
        if (item.code == SQLW_NOT || item.code == SQLW_AND || item.code == SQLW_OR) continue;
        int32_t number = -1;
        if (column_or(table, item.column.text, SQLERR_WHERECOLUMN, number) != 0) return -1;
    }
    // One entry per descriptor in the same order, so the number given to sv_stmt_bind is the
    // descriptor's index. Earlier bindings are lost here.
    stmt->params.assign(statement.descriptors.size(), SV_PARAM{});
    for (size_t i = 0; i < statement.descriptors.size(); ++i)
        stmt->params[i].column = statement.descriptors[i].column;
    return bind_order(stmt);
}

// Opens the statement's table for the cursor, as its first execution would.
int32_t attach(SV_STMT* stmt) {
    // Must succeed before bind_columns, which reads cursor.table. Locks on the data file are given
    // up at once, so that a statement waiting to be executed does not keep others out.
    SqlRun run{stmt->connection->database, &stmt->cursor, nullptr};
    if (sql_open_table(run) != 0) return -1;
    dbase::d4unlock(run.table()->data);
    return 0;
}

// Opens and binds what the statement's kind allows. CREATE TABLE stops at once, since its table
// does not exist yet and there is nothing to look names up in.
int32_t prepared(SV_STMT* stmt) {
    SV_STATEMENT& statement = *stmt->cursor.statement;
    if (statement.kind == SQLK_CREATE_TABLE) return 0;
    // DROP INDEX names an index and no table, so the catalogue supplies statement.table before
    // attach opens it. The catalogue is opened here if the database has none open.
    if (statement.kind == SQLK_DROP_INDEX) {
        SV_DATABASE* database = stmt->connection->database;
        if (!database->catalogue && !catalogue_open(database, CATALOGUE_PLAIN)) return -1;
        const char* index = statement.values.empty() ? "" : statement.values[0].value.text.c_str();
        if (catalogue_table_of_index(database->catalogue, index, statement.table) != 0)
            return sv_set_error(SQLERR_IDXNOTFOUND);
    }
    if (attach(stmt) != 0) return -1;
    return bind_columns(stmt);
}

// Makes one buffer per fetched column, in select list order. False leaves a partly filled list,
// which the caller has to free.
bool make_buffers(SV_STMT* stmt) {
    const SV_TABLE* table = stmt->cursor.table;
    std::vector<int32_t> columns;
    for (const SV_DESCRIPTOR& descriptor : stmt->cursor.statement->select_list)
        columns.push_back(descriptor.column);
    // An empty select list means "*": every column in table order.
    if (columns.empty())
        for (size_t i = 0; i < table->columns.size(); ++i) columns.push_back(int32_t(i));
    for (int32_t column : columns) {
        SV_ROW_BUFFER buffer;
        buffer.column = column;
        buffer.width = table->columns[size_t(column)].width;
        buffer.pooled = stmt->pooled;
        const uint64_t value_size = sv_row_buffer_size(buffer.width, buffer.width, stmt->rows);
        const uint64_t indicator_size = uint64_t(stmt->rows) * sizeof(int16_t);
        if (stmt->pooled) {
            buffer.values = sv_pool_take(value_size);
            buffer.indicators = reinterpret_cast<int16_t*>(sv_pool_take(indicator_size));
        } else if (value_size < SV_POOL_REFUSED) {
            // A size of SV_POOL_REFUSED or more never gets here; both pointers then stay null and
            // the check below reports failure.
            buffer.values = new (std::nothrow) char[value_size];
            buffer.indicators = new (std::nothrow) int16_t[size_t(stmt->rows)];
        }
        // Added before the null check, so that free_buffers also reaches a pair of which only one
        // array could be allocated.
        stmt->buffers.push_back(buffer);
        if (!buffer.values || !buffer.indicators) return false;
    }
    return true;
}

void copy_row_in(SV_STMT* stmt, int32_t row) {
    SV_TABLE* table = stmt->cursor.table;
    for (SV_ROW_BUFFER& buffer : stmt->buffers) {
        const char* text = dbase::f4str(table->columns[size_t(buffer.column)].field);
        // Rows lie width + 1 apart: with a width of 10, row 2 starts at 22, its terminator is at
        // 32 and row 3 starts at 33.
        char* slot = buffer.values + uint64_t(row) * uint64_t(buffer.width + 1);
        std::memcpy(slot, text, size_t(buffer.width));
        slot[buffer.width] = '\0';
        // A column of width 0 counts as blank too, because all_of is true for an empty range.
        const bool blank = std::all_of(slot, slot + buffer.width, [](char c) { return c == ' '; });
        buffer.indicators[row] = blank ? int16_t(-1) : int16_t(buffer.width);
    }
}

// A failure of a handle's operation: the message buffer takes the text of its code (a parse
// error's text is there already).
int32_t failed(SV_STMT* stmt) {
    sv_error_text(stmt->connection, sv_last_error());
    return -1;
}

}  // namespace

// The new handle is listed in its connection, and sv_stmt_release takes it off again. The
// connection must already have a database.
SV_STMT* sv_stmt_new(SV_CONN* connection) {
    if (!connection || !connection->database) {
        sv_set_error(SQLERR_INVARGS);
        return nullptr;
    }
    SV_STMT* stmt = new (std::nothrow) SV_STMT;
    if (!stmt) {
        sv_set_error(SQLERR_MEMORY);
        return nullptr;
    }
    stmt->connection = connection;
    try {
        connection->statements.push_back(stmt);
    } catch (const std::bad_alloc&) {
        // A handle that could not be listed is deleted, so no handle exists that its connection
        // does not know.
        delete stmt;
        sv_set_error(SQLERR_MEMORY);
        return nullptr;
    }
    return stmt;
}

// The old statement goes first, so a failed prepare never leaves the earlier one ready to run.
// Parsing writes into its text, hence the copy in stmt->work.
int32_t sv_stmt_prepare(SV_STMT* stmt, const char* text) {
    if (!stmt || !text) return sv_set_error(SQLERR_INVARGS);
    try {
        forget_statement(stmt);
        stmt->work = text;
        stmt->cursor.statement = db4_parse(stmt->work.data());
        // Does not go through failed, which would replace the message that the parser has already
        // written.
        if (!stmt->cursor.statement) return -1;
        return prepared(stmt) == 0 ? 0 : failed(stmt);
    } catch (const std::bad_alloc&) {
        return sv_set_error(SQLERR_MEMORY);
    }
}

// Builds the statement by hand with a kind and a table only. Its lists are empty, so binding
// leaves no parameter entries and sv_stmt_bind refuses every number.
int32_t sv_stmt_prepare_kind(SV_STMT* stmt, int16_t kind, const char* table) {
    if (!stmt || !table) return sv_set_error(SQLERR_INVARGS);
    try {
        forget_statement(stmt);
        stmt->cursor.statement = new SV_STATEMENT;
        stmt->cursor.statement->kind = kind;
        stmt->cursor.statement->table = table;
        return prepared(stmt) == 0 ? 0 : failed(stmt);
    } catch (const std::bad_alloc&) {
        return sv_set_error(SQLERR_MEMORY);
    }
}

// Keeps the pointers and copies nothing: the value, text and indicator must stay alive for as long
// as executions and fetches use them. Entries exist only after a prepare.
int32_t sv_stmt_bind(SV_STMT* stmt, int32_t number, int16_t value_type, const void* address,
                     const char* text, const int16_t* indicator) {
    if (!stmt || number < 0 || size_t(number) >= stmt->params.size())
        return sv_set_error(SQLERR_INVARGS);
    SV_PARAM& param = stmt->params[size_t(number)];
    param.value_type = value_type;
    param.address = address;
    param.text = text;
    param.indicator = indicator;
    return 0;
}

// Replaces the index and direction that ORDER BY chose, so it belongs after the prepare, which
// also opens the table it needs.
int32_t sv_stmt_use_index(SV_STMT* stmt, const char* index_name, int16_t direction, bool key_range) {
    if (!stmt || !stmt->cursor.table) return sv_set_error(SQLERR_INVARGS);
    SV_CURSOR& cursor = stmt->cursor;
    // Zero counts as ascending. The index and key range are reset before the search, so an unknown
    // name returns an error and leaves the cursor in record order.
    cursor.direction = direction < 0 ? -1 : 1;
    cursor.index = -1;
    stmt->key_range = false;
    if (!index_name) return 0;
    const std::vector<SV_INDEX>& indexes = cursor.table->indexes;
    for (size_t i = 0; i < indexes.size(); ++i) {
        if (indexes[i].name == index_name) {
            cursor.index = int16_t(i);
            stmt->key_range = key_range;
            return 0;
        }
    }
    return sv_set_error(SQLERR_IDXNOTFOUND);
}

int32_t sv_stmt_execute(SV_STMT* stmt) {
    if (!stmt || !stmt->connection) return sv_set_error(SQLERR_INVARGS);
    // Results of the last execution are dropped first, so that after a failure sv_stmt_fetch
    // answers kNoSelect instead of reading on from an old position.
    free_buffers(stmt);
    stmt->selected = false;
    const SV_CURSOR& cursor = stmt->cursor;
    // The key range is built again by each execution.
    stmt->cursor.has_start = stmt->cursor.has_end = stmt->key_range;
    const int32_t result = db4_exec(stmt->connection->database, &stmt->cursor,
                                    stmt->params.empty() ? nullptr : stmt->params.data());
    stmt->selected = result == 0 && cursor.statement && cursor.statement->kind == SQLK_SELECT;
    return result == 0 ? 0 : failed(stmt);
}

int32_t sv_stmt_set_rows(SV_STMT* stmt, int32_t rows, bool pooled) {
    if (!stmt || rows < 1) return sv_set_error(SQLERR_INVARGS);
    // Buffers are sized for the old row count, so they are freed and the next fetch makes new
    // ones. Values fetched so far are lost.
    free_buffers(stmt);
    stmt->rows = rows;
    stmt->pooled = pooled;
    return 0;
}

int32_t sv_stmt_fetch(SV_STMT* stmt) {
    if (!stmt) return sv_set_error(SQLERR_INVARGS);
    if (!stmt->selected) {
        sv_set_error(kNoSelect);
        return failed(stmt);
    }
    SV_CURSOR& cursor = stmt->cursor;
    // The SELECT did run, but the table has been closed under the cursor since then.
    if (!cursor.table) {
        sv_set_error(kPacked);
        return failed(stmt);
    }
    // Made by the first fetch after an execution and reused by later ones, which overwrite the
    // rows of the fetch before.
    if (stmt->buffers.empty() && !make_buffers(stmt)) {
        // A partial list must not survive, or the next fetch would find it non-empty and copy
        // through null pointers.
        free_buffers(stmt);
        sv_set_error(SQLERR_MEMORY);
        return failed(stmt);
    }
    SqlRun run{stmt->connection->database, &cursor, stmt->params.empty() ? nullptr : stmt->params.data()};
    // Other cursors may have moved the table since: back to this cursor's order and row.
    SV_TABLE* table = cursor.table;
    // Null when the cursor has no index, which selects record order.
    dbase::Tag4* order = cursor.index >= 0 && size_t(cursor.index) < table->indexes.size()
                             ? dbase::d4tag(table->data, table->indexes[size_t(cursor.index)].tag_name.c_str())
                             : nullptr;
    dbase::d4tag_select(table->data, order);
    // Comes after the order is selected, so that the steps below follow this cursor's index from
    // this row.
    if (cursor.current > 0 && dbase::d4go(table->data, cursor.current) != 0) {
        sv_set_error(SQLERR_ENGINE);
        return failed(stmt);
    }
    int32_t fetched = 0, eval_error = 0;
    // Rows that are neither END nor ACT are stepped over without being counted. The step also
    // follows the last copied row, so that the next fetch goes on behind it.
    while (fetched < stmt->rows) {
        const SqlRow row = sql_qualify(run, eval_error);
        if (row == SqlRow::END) break;
        if (row == SqlRow::ACT) copy_row_in(stmt, fetched++);
        if (sql_step(run) != 0) break;
    }
    dbase::d4unlock(table->data);
    // A short fetch is a success: with 5 rows set and 3 left it returns 3, and the following one
    // returns -1 with SQLWRN_NOTFOUND.
    if (fetched == 0) {
        sv_set_error(SQLWRN_NOTFOUND);
        return failed(stmt);
    }
    return fetched;
}

// Column counts the fetched columns, so for SELECT B, A column 0 is B. Row is checked against the
// set row count, so callers keep below the count that the fetch returned. The pointer goes into
// the buffer and is overwritten by the next fetch.
const char* sv_stmt_value(const SV_STMT* stmt, int32_t row, int32_t column) {
    if (!stmt || row < 0 || row >= stmt->rows || column < 0 || size_t(column) >= stmt->buffers.size())
        return nullptr;
    const SV_ROW_BUFFER& buffer = stmt->buffers[size_t(column)];
    return buffer.values + uint64_t(row) * uint64_t(buffer.width + 1);
}

void sv_stmt_copy_row(SV_STMT* stmt, int32_t from, int32_t to) {
    // Equal rows are turned away as well, since memcpy must not be given overlapping areas.
    if (!stmt || from < 0 || to < 0 || from >= stmt->rows || to >= stmt->rows || from == to) return;
    for (SV_ROW_BUFFER& buffer : stmt->buffers) {
        const uint64_t stride = uint64_t(buffer.width + 1);
        std::memcpy(buffer.values + uint64_t(to) * stride, buffer.values + uint64_t(from) * stride,
                    size_t(stride));
        buffer.indicators[to] = buffer.indicators[from];
    }
}

void sv_stmt_release(SV_STMT* stmt) {
    if (!stmt) return;
    sv_clear_error();
    if (SV_CONN* connection = stmt->connection) {
        connection->state = kReleasedState;
        connection->counter = 0;
        // Unlisted before it is deleted, so the connection keeps no pointer to a freed handle.
        std::erase(connection->statements, stmt);
    }
    forget_statement(stmt);
    delete stmt;
}
