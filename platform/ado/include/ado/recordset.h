// Rows of a query or of one table, held from Open on: no statement or read transaction stays
// open between calls, so an idle recordset never blocks another connection or process.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ado/connection.h"
#include "com/variant.h"

namespace ado {

namespace detail {
class RecordsetState;
}

// Keyset, dynamic and static all act as keyset: the rows of Open, each changed or deleted
// through the recordset as it happens.
enum CursorTypeEnum { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
// Pessimistic: the first change of a row (or AddNew) takes the database's write lock until
// Update or CancelUpdate, shared by the edits of one connection. Optimistic: Update runs in one
// short transaction and refuses a row that another connection changed or deleted since it was
// read. Inside the connection's transaction both write there and take nothing of their own.
enum LockTypeEnum { adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3 };
enum EditModeEnum { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };

// One column of the current row. Errors: adErrNoCurrentRecord at EOF, BOF or on a deleted row;
// adErrObjectClosed once the recordset is closed.
class Field {
public:
    std::string Name() const;
    // Null, a Long when the value is a whole number that fits, else a Double, or a String.
    com::Variant Value() const;
    // Sets the value of the row being edited (starting an edit of the current row), converted
    // to the column's declared type by the Basic conversions: Null and Empty store Null. A
    // value that does not convert (a text that is no number, for a numeric column) fails with
    // adErrValueDoesNotFit and leaves the field as it was. adErrFeatureNotAvailable on a
    // read-only recordset.
    void SetValue(const com::Variant& value);

private:
    friend class FieldList;
    Field(std::shared_ptr<detail::RecordsetState> state, int index) : state_(std::move(state)), index_(index) {}
    std::shared_ptr<detail::RecordsetState> state_;
    int index_;
};

// The columns of a recordset, in column order.
class FieldList {
public:
    int32_t Count() const;
    // By 0-based position, or by name in any letter case; adErrItemNotFound when there is none.
    Field Item(int32_t index) const;
    Field Item(std::string_view name) const;

private:
    friend class Recordset;
    explicit FieldList(std::shared_ptr<detail::RecordsetState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::RecordsetState> state_;
};

// Copies of a Recordset are the same recordset. Every member but IsOpen fails with
// adErrObjectClosed on a closed one.
class Recordset {
public:
    Recordset();

    // The rows of a query, read-only: forward-only, or static for any other cursor. The
    // parameters bind as Command's do.
    void Open(const std::string& text, const Connection& connection, CursorTypeEnum cursor = adOpenForwardOnly,
              LockTypeEnum lock = adLockReadOnly, std::vector<com::Variant> parameters = {});
    // The rows of one table, all of them or those that filter (a condition such as "ID = ?",
    // with its parameters) selects, in the table's column order; with a lock other than
    // read-only they can be changed, deleted and added to.
    void OpenTable(const std::string& table, const Connection& connection, CursorTypeEnum cursor,
                   LockTypeEnum lock, const std::string& filter = {}, std::vector<com::Variant> parameters = {});
    // Cancels a pending edit and closes.
    void Close();
    bool IsOpen() const;

    CursorTypeEnum CursorType() const;
    LockTypeEnum LockType() const;
    EditModeEnum EditMode() const;

    // Both are True when there are no rows.
    bool IsEOF() const;
    bool IsBOF() const;
    // The rows not deleted; -1 for a forward-only recordset.
    int32_t RecordCount() const;

    // A pending edit is saved first; when that fails the move fails and the edit stays.
    // adErrNoCurrentRecord for MoveNext at EOF, MovePrevious at BOF, MoveFirst and MoveLast
    // without rows; a forward-only recordset refuses moving back (adErrCannotFetchBackward).
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    // Moves to the first row from the current one on whose field equals value as the column
    // compares (its affinity and collation); no match leaves the recordset at EOF.
    void Find(std::string_view field, const com::Variant& value);

    FieldList Fields() const;

    // Starts a new row (a pending edit is saved first).
    void AddNew();
    // Saves the pending edit. A refusal (a unique key, a trigger, a conflict) writes nothing and
    // keeps the edit pending until CancelUpdate.
    void Update();
    void CancelUpdate();
    // Deletes the current row (a pending edit is cancelled first).
    void Delete();

private:
    friend class Command;
    explicit Recordset(std::shared_ptr<detail::RecordsetState> state);
    std::shared_ptr<detail::RecordsetState> state_;
};

}  // namespace ado
