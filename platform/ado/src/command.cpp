/*
 * Runs one SQL text with its appended parameters on the connection's session. Each execution
 * prepares the statement afresh, binds the parameters, and then either loads the result rows into
 * a recordset or runs the statement to its end and reports the number of changed rows.
 */
#include "ado/command.h"

#include <sqlite3.h>

#include "recordset_state.h"
#include "statement_run.h"
#include "ado/text_codec.h"

namespace ado {

using detail::kCommandSource;

// The engine reads statements as UTF-8.
Command::Command(const Connection& connection, std::string text)
    : connection_(connection), text_(Utf8FromWindows1252(text)) {}

Command& Command::Append(com::Variant value) {
    parameters_.push_back(std::move(value));
    return *this;
}

Recordset Command::Execute(int32_t* records_affected) {
    const std::shared_ptr<detail::Session>& session = connection_.session_;
    if (!session || !session->IsOpen()) detail::RaiseLayerError(kCommandSource, adErrObjectClosed);
    session->BeginCall();
    detail::Statement stmt;
    session->Check(kCommandSource, session->db().Prepare(text_, stmt));
    std::vector<detail::Cell> bound;
    detail::BindParameters(*session, kCommandSource, stmt, parameters_, bound);
    // The column count, not the SQL keyword, tells a query apart, so an INSERT with RETURNING also
    // yields a recordset and reports -1.
    if (sqlite3_column_count(stmt.get()) > 0) {
        if (records_affected != nullptr) *records_affected = -1;
        return Recordset(detail::RecordsetState::Load(session, kCommandSource, stmt, adOpenForwardOnly, adLockReadOnly, {}));
    }
    detail::RunToEnd(*session, kCommandSource, stmt, nullptr, false);
    if (records_affected != nullptr) *records_affected = static_cast<int32_t>(session->db().Changes());
    return Recordset();
}

// Three gives "?, ?, ?" and zero gives an empty text.
std::string Placeholders(size_t n) {
    std::string marks;
    for (size_t i = 0; i < n; ++i) marks += i == 0 ? "?" : ", ?";
    return marks;
}

}  // namespace ado
