// The rows the editor adds to its logic tables.
#include <initializer_list>
#include <utility>
#include <vector>

#include "cCfgTableSession.h"
#include "logic_table_names.h"

namespace exprit {
namespace {

using Values = std::initializer_list<std::pair<const char *, const std::string *>>;

// Inserts a row of the domain, numbered by the library, with the values given.
InsertedRow insert_row(QVCFG_CDB *table, bool user, Values values) {
  // Returned with its default values from each failure before the insert has succeeded and the
  // number was read.
  InsertedRow row;
  QVCFG_SEQFLD *sequence = nullptr;
  QVCFG_DOMFLD *domain = nullptr;
  if (table == nullptr || qvCfgCDB_get_seqfld(table, &sequence) != 0 || qvCfgCDB_get_domfld(table, &domain) != 0) {
    return row;
  }
  // All columns are looked up before the first value is set, so a table without one of them is
  // left with no half-filled record.
  std::vector<std::pair<QVCFG_FLD *, const std::string *>> fields;
  for (auto [name, value] : values) {
    QVCFG_FLD *field = nullptr;
    if (qvCfgCDB_find_fld(table, name, &field) != 0) return row;
    fields.emplace_back(field, value);
  }
  qvCfgDom_set_value(domain, user ? kUserDomain : kSharedDomain);
  // Zero asks the library for the number; the one it gave is read back from the same field after
  // the insert.
  qvCfgSeq_set_value(sequence, 0);
  for (auto [field, value] : fields) qvCfgFld_set_value(field, value->c_str());
  QVCFG_VALERR *error = nullptr;
  if (qvCfgValErr_create(&error) != 0) return row;
  int32_t inserted = qvCfgCDB_row_insert(table, error);
  qvCfgValErr_destroy(&error);
  int32_t number = 0;
  if (inserted != 0 || qvCfgSeq_get_value(sequence, &number) != 0) return row;
  // Set before the row identifier is read, so a row whose identifier cannot be had still reports
  // its number.
  row.sequence = number;
  QVCFG_FLD *rowid = nullptr;
  if (qvCfgCDB_get_RowIDfld(table, &rowid) == 0) {
    std::vector<char> text(static_cast<size_t>(qvCfgFld_get_size(rowid)) + 1, '\0');
    if (qvCfgRowID_get_value(rowid, text.data(), static_cast<int32_t>(text.size())) == 0) row.rowid = text.data();
  }
  return row;
}

}  // namespace

InsertedRow cCfgTableSession::InsertVariableRow(const std::string &name, bool user) {
  InsertedRow row;
  if (!OpenSession()) return row;
  // Looks with one attempt, where enumerateTagNames reads with kTaskAcAttempts. A table that is
  // not found comes back as null, which insert_row answers with the default row.
  row = insert_row(FindTableOfTask(kLogicTask, kVariablesTable, 1), user, {{kTagField, &name}});
  CloseAll();
  return row;
}

InsertedRow cCfgTableSession::InsertTriggerRow(const std::string &trigger, bool user, const std::string &procedure,
                                               const std::string &mode) {
  InsertedRow row;
  if (!OpenSession()) return row;
  // A named local, because the values are passed as pointers and have to live until the row is
  // inserted.
  const std::string description;
  row = insert_row(FindTableOfTask(kLogicTask, kTriggersTable, kTaskAcAttempts), user,
                   {{kTagField, &trigger}, {"PROC", &procedure}, {"MODE", &mode}, {"DESC", &description}});
  CloseAll();
  return row;
}

}  // namespace exprit
