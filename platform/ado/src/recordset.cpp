/*
 * Carries out the calls of a recordset and its fields by checking them and passing them to one
 * shared RecordsetState. Opening turns Windows-1252 text into UTF-8 SQL, prepares and binds it,
 * and reads the rows into memory; a move then saves a pending edit and changes a position in those
 * rows. Recordset, FieldList and Field share the same state, so a Field shows whichever row is
 * current when it is asked, and it raises adErrObjectClosed once the recordset is closed.
 */
#include "ado/recordset.h"

#include <sqlite3.h>

#include "recordset_state.h"
#include "statement_run.h"
#include "ado/text_codec.h"
#include "values.h"

namespace ado {

using detail::kRecordsetSource;
using detail::RecordsetState;
using detail::Session;

namespace {

// A recordset that was never opened (no state) and one that was closed (a state without a session)
// fail alike. The layer's plain raise is used because there may be no session to raise through.
RecordsetState& open_state(const std::shared_ptr<RecordsetState>& state) {
    if (!state || !state->IsOpen()) detail::RaiseLayerError(kRecordsetSource, adErrObjectClosed);
    return *state;
}

// Prepares the query and keeps its rows in a new state.
std::shared_ptr<RecordsetState> load(const std::shared_ptr<Session>& session, const std::string& sql,
                                     CursorTypeEnum cursor, LockTypeEnum lock, std::string table,
                                     const std::vector<com::Variant>& parameters) {
    // The statement is borrowed only for this call. When it goes out of scope it returns to the
    // database's cache, reset and unbound, so an open recordset holds no active statement.
    detail::Statement stmt;
    session->Check(kRecordsetSource, session->db().Prepare(sql, stmt));
    std::vector<detail::Cell> bound;
    detail::BindParameters(*session, kRecordsetSource, stmt, parameters, bound);
    return RecordsetState::Load(session, kRecordsetSource, stmt, cursor, lock, std::move(table));
}

// Opening over an open recordset is refused before the connection is looked at; the caller must
// Close first. Errors of the previous call are cleared only when both checks pass.
std::shared_ptr<Session> open_session(const std::shared_ptr<RecordsetState>& current,
                                      const std::shared_ptr<Session>& session) {
    if (current && current->IsOpen()) detail::RaiseLayerError(kRecordsetSource, adErrObjectOpen);
    if (!session || !session->IsOpen()) detail::RaiseLayerError(kRecordsetSource, adErrObjectClosed);
    session->BeginCall();
    return session;
}

}  // namespace

// ---- Field and FieldList ----

std::string Field::Name() const { return (*open_state(state_).columns)[static_cast<size_t>(index_)].name; }

// While an edit is pending this gives the edited value, not the stored one. It does not go through
// Call, so reading a field leaves the connection's errors as they are.
com::Variant Field::Value() const {
    RecordsetState& state = open_state(state_);
    return detail::VariantFromCell(state.Value(index_));
}

void Field::SetValue(const com::Variant& value) {
    RecordsetState& state = open_state(state_);
    state.Call();
    state.Assign(index_, value);
}

// The rowid that OpenTable selects for its own use is not counted, since the columns are described
// from the one after it.
int32_t FieldList::Count() const { return static_cast<int32_t>(open_state(state_).columns->size()); }

Field FieldList::Item(int32_t index) const {
    RecordsetState& state = open_state(state_);
    // With three columns, 0 to 2 are accepted, while -1 and 3 raise adErrItemNotFound.
    if (index < 0 || static_cast<size_t>(index) >= state.columns->size()) state.Call().Raise(kRecordsetSource, adErrItemNotFound);
    return Field(state_, index);
}

Field FieldList::Item(std::string_view name) const { return Field(state_, open_state(state_).Column(name)); }

// ---- Recordset ----

Recordset::Recordset() = default;

Recordset::Recordset(std::shared_ptr<detail::RecordsetState> state) : state_(std::move(state)) {}

void Recordset::Open(const std::string& text, const Connection& connection, CursorTypeEnum cursor, LockTypeEnum,
                     std::vector<com::Variant> parameters) {
    std::shared_ptr<Session> session = open_session(state_, connection.session_);
    // A query's rows are read-only; any cursor but forward-only holds them as a static one.
    const CursorTypeEnum kept = cursor == adOpenForwardOnly ? adOpenForwardOnly : adOpenStatic;
    // The state is replaced only when load returns. If it throws, the recordset stays closed.
    state_ = load(session, Utf8FromWindows1252(text), kept, adLockReadOnly, {}, parameters);
}

void Recordset::OpenTable(const std::string& table, const Connection& connection, CursorTypeEnum cursor,
                          LockTypeEnum lock, const std::string& filter, std::vector<com::Variant> parameters) {
    std::shared_ptr<Session> session = open_session(state_, connection.session_);
    const CursorTypeEnum kept = cursor == adOpenForwardOnly ? adOpenForwardOnly : adOpenKeyset;
    // Only the pessimistic and optimistic locks make the rows updatable; a different lock type
    // becomes read-only.
    const LockTypeEnum lock_kept = lock == adLockPessimistic || lock == adLockOptimistic ? lock : adLockReadOnly;
    const std::string name = detail::QuotedIdentifier(Utf8FromWindows1252(table));
    const std::string condition = filter.empty() ? "" : " WHERE " + Utf8FromWindows1252(filter);
    // The rowid must come first: Load takes the first column as the row's key and describes the
    // fields from the second. Passing a table name is what makes Load do so. An empty filter adds
    // no WHERE, so the whole table is read.
    state_ = load(session, "SELECT rowid, * FROM " + name + condition, kept, lock_kept, name, parameters);
}

// A pending edit is dropped, not saved. The closed state object stays in place, so a second Close
// raises adErrObjectClosed.
void Recordset::Close() {
    open_state(state_).Call();
    state_->Close();
}

bool Recordset::IsOpen() const { return state_ && state_->IsOpen(); }

CursorTypeEnum Recordset::CursorType() const { return open_state(state_).cursor; }

LockTypeEnum Recordset::LockType() const { return open_state(state_).lock; }

EditModeEnum Recordset::EditMode() const {
    const RecordsetState& state = open_state(state_);
    if (!state.edit) return adEditNone;
    return state.edit->adding ? adEditAdd : adEditInProgress;
}

bool Recordset::IsEOF() const { return open_state(state_).AtEOF(); }

bool Recordset::IsBOF() const { return open_state(state_).AtBOF(); }

int32_t Recordset::RecordCount() const {
    const RecordsetState& state = open_state(state_);
    // Forward-only recordsets report -1 although their rows are in memory too. Otherwise deleted
    // rows are left out of the count.
    return state.ForwardOnly() ? -1 : state.Count();
}

void Recordset::MoveFirst() {
    RecordsetState& state = open_state(state_);
    Session& session = state.Call();
    state.SavePending();
    // The target is looked up after the save, so it is found among the rows as the save left them.
    const long first = state.FirstLive(0);
    // A forward-only recordset may call this while still on its first row: at position 0 the
    // target 0 is not behind it, but after one MoveNext 0 < 1 raises.
    if (state.ForwardOnly() && first < state.position) session.Raise(kRecordsetSource, adErrCannotFetchBackward);
    if (first >= static_cast<long>(state.rows.size())) session.Raise(kRecordsetSource, adErrNoCurrentRecord);
    state.MoveTo(first);
}

void Recordset::MoveNext() {
    RecordsetState& state = open_state(state_);
    Session& session = state.Call();
    state.SavePending();
    if (state.AtEOF()) session.Raise(kRecordsetSource, adErrNoCurrentRecord);
    // Stepping off the last row is no error; it leads to EOF, and only the next call raises. With
    // three rows and row 1 deleted, the position goes from 0 to 2 and then to 3, which is EOF.
    state.MoveTo(state.FirstLive(state.position + 1));
}

void Recordset::MovePrevious() {
    RecordsetState& state = open_state(state_);
    Session& session = state.Call();
    // Checked before the save, so a refused move leaves the pending edit untouched.
    if (state.ForwardOnly()) session.Raise(kRecordsetSource, adErrCannotFetchBackward);
    state.SavePending();
    if (state.AtBOF()) session.Raise(kRecordsetSource, adErrNoCurrentRecord);
    // From EOF of three rows (position 3) this looks from 2 downwards and lands on the last live
    // row. From the first live row it gives -1, which is BOF.
    state.MoveTo(state.LastLive(state.position - 1));
}

void Recordset::MoveLast() {
    RecordsetState& state = open_state(state_);
    Session& session = state.Call();
    if (state.ForwardOnly()) session.Raise(kRecordsetSource, adErrCannotFetchBackward);
    state.SavePending();
    const long last = state.LastLive(static_cast<long>(state.rows.size()) - 1);
    // LastLive gives -1 for an empty recordset and also for one whose rows are all deleted.
    if (last < 0) session.Raise(kRecordsetSource, adErrNoCurrentRecord);
    state.MoveTo(last);
}

// The column name and the value are checked before the pending edit is saved, so a bad argument
// saves nothing.
void Recordset::Find(std::string_view field, const com::Variant& value) {
    RecordsetState& state = open_state(state_);
    Session& session = state.Call();
    const int index = state.Column(field);
    detail::Cell wanted;
    if (!detail::CellFromParameter(value, wanted)) session.Raise(kRecordsetSource, adErrValueDoesNotFit);
    state.SavePending();
    if (state.AtEOF() || state.AtBOF()) session.Raise(kRecordsetSource, adErrNoCurrentRecord);
    const detail::ColumnInfo& column = (*state.columns)[static_cast<size_t>(index)];
    // The search includes the current row. To find the next match, a caller must MoveNext first,
    // or the same row is found again. It never goes backwards, so forward-only recordsets may use
    // it.
    long at = state.FirstLive(state.position);
    while (at < static_cast<long>(state.rows.size()) &&
           !detail::EqualsAsColumnCompares(column, state.rows[static_cast<size_t>(at)].cells[static_cast<size_t>(index)], wanted))
        at = state.FirstLive(at + 1);
    // Without a match, at equals the number of rows, so the recordset stands at EOF and no error
    // is raised.
    state.MoveTo(at);
}

FieldList Recordset::Fields() const {
    open_state(state_);
    return FieldList(state_);
}

// As with the other edit calls, Call clears the old errors first, so that those found afterwards
// belong to this call.
void Recordset::AddNew() {
    RecordsetState& state = open_state(state_);
    state.Call();
    state.AddNew();
}

void Recordset::Update() {
    RecordsetState& state = open_state(state_);
    state.Call();
    state.Update();
}

void Recordset::CancelUpdate() {
    RecordsetState& state = open_state(state_);
    state.Call();
    state.CancelUpdate();
}

void Recordset::Delete() {
    RecordsetState& state = open_state(state_);
    state.Call();
    state.Delete();
}

}  // namespace ado
