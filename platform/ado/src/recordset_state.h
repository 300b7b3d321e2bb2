// What a recordset holds: its rows from Open on, its position, and the pending edit of a
// recordset on a table.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "cells.h"
#include "columns.h"
#include "com/variant.h"
#include "engine.h"
#include "session.h"

namespace ado::detail {

// A row being changed or added, not yet saved.
struct Edit {
    bool adding = false;
    size_t row = 0;               // the row being changed
    long previous_position = 0;   // where AddNew left from
    std::vector<Cell> values;     // the row as edited
    std::vector<bool> assigned;   // the fields set since the edit began
    std::vector<Cell> original;   // the row as read when the edit began
    bool locked = false;          // holds a share of the connection's write lock
    uint64_t lock_generation = 0;
};

class RecordsetState {
public:
    RecordsetState(std::shared_ptr<Session> session, CursorTypeEnum cursor, LockTypeEnum lock, std::string table);
    ~RecordsetState();
    RecordsetState(const RecordsetState&) = delete;
    RecordsetState& operator=(const RecordsetState&) = delete;

    // Runs the bound statement and keeps its rows (with their rowids for a table).
    static std::shared_ptr<RecordsetState> Load(const std::shared_ptr<Session>& session, const char* source,
                                                Statement& stmt, CursorTypeEnum cursor, LockTypeEnum lock,
                                                std::string table);

    // The session of the open recordset, its errors cleared for a new call; adErrObjectClosed
    // once closed.
    Session& Call();
    bool IsOpen() const { return session_ != nullptr; }
    void Close();

    // ---- Rows and position ----
    void Loaded();  // after the rows were read: at the first row, or at EOF when none
    bool AtEOF() const;
    bool AtBOF() const;
    int32_t Count() const { return static_cast<int32_t>(live_); }
    bool ForwardOnly() const { return cursor == adOpenForwardOnly; }
    bool Updatable() const { return !table.empty() && lock != adLockReadOnly; }
    void MoveTo(long position);
    long FirstLive(long from) const;  // the first live row at or after from; size when none
    long LastLive(long from) const;   // the last live row at or before from; -1 when none
    // The value of a field of the current row (the pending edit's when there is one).
    const Cell& Value(int index);
    int Column(std::string_view name);  // adErrItemNotFound when none

    // ---- Edits (table recordsets) ----
    void Assign(int index, const com::Variant& value);
    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();
    // Saves a pending edit before the recordset moves.
    void SavePending();

    // ---- Called by the connection ----
    void CloseFromConnection();
    void RefreshAfterRollback();

    CursorTypeEnum cursor;
    LockTypeEnum lock;
    std::string table;  // the quoted name of the table, empty for a text command
    std::shared_ptr<const Columns> columns;
    std::vector<Row> rows;
    long position = 0;  // -1 at BOF, rows.size() at EOF
    std::optional<Edit> edit;

private:
    void BeginEdit();
    void EndEdit();
    // The row as it is now in the table; false when it is gone.
    bool ReadStored(int64_t rowid, std::vector<Cell>& cells);
    void Save();
    void CountLive();
    // The INSERT or UPDATE of the fields set, kept for the next row that sets the same.
    const std::string& WriteStatement(bool adding, const std::vector<bool>& assigned);

    std::shared_ptr<Session> session_;
    size_t live_ = 0;
    std::string statement_sql_;
    bool statement_adding_ = false;
    std::vector<bool> statement_fields_;
};

}  // namespace ado::detail
