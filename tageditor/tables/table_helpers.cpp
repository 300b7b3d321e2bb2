/*
 * Moves values between strings and the library's fields, and runs a selection from opening the
 * tables to closing them. OpenTableAndSelect opens the definition, finds the table, sets the
 * filter, begins the selection and takes the first row; CloseTables ends the selection and drops
 * the filter before it closes the tables. The value readers share one sized-buffer routine, and
 * the persistent-tag helpers find their column through PtagFieldName.
 */
#include "tables/table_helpers.h"

#include <string.h>
#include <strings.h>

#include <vector>

#include "dbase/text_constant.h"
#include "tables/definition_search.h"

namespace tageditor {
namespace {

// A failed read gives an empty string, so callers cannot tell it from an empty value.
template <typename Handle>
std::string read_value(Handle *handle, int32_t width, int32_t (*read)(Handle *, char *, int32_t)) {
  // The extra byte is room for the terminator and is counted in the size given to read: a width of
  // 8 makes a 9-byte buffer. A negative width counts as 0.
  std::vector<char> buffer(static_cast<size_t>(width > 0 ? width : 0) + 1, '\0');
  if (read(handle, buffer.data(), static_cast<int32_t>(buffer.size())) != 0) return {};
  return std::string(buffer.data());
}

QVCFG_FLD *ptag_field(QVCFG_CDB *table) {
  const char *name = PtagFieldName(table);
  QVCFG_FLD *field = nullptr;
  if (name == nullptr || qvCfgCDB_find_fld(table, name, &field) != 0) return nullptr;
  return field;
}

}  // namespace

std::string FieldValue(QVCFG_FLD *field) { return read_value(field, qvCfgFld_get_size(field), qvCfgFld_get_value); }

std::string SelectValue(QVCFG_SELFLD *select) {
  return read_value(select, qvCfgSel_get_size(select), qvCfgSel_get_value);
}

std::optional<std::string> GetFieldValueCopy(QVCFG_CDB *table, const char *name) {
  QVCFG_FLD *field = nullptr;
  if (qvCfgCDB_find_fld(table, name, &field) != 0) return std::nullopt;
  return FieldValue(field);
}

// A missing field gives the library's own status, not the -1 of the persistent-tag and domain
// setters.
int32_t SetFieldValue(QVCFG_CDB *table, const char *name, const std::string &value) {
  QVCFG_FLD *field = nullptr;
  int32_t status = qvCfgCDB_find_fld(table, name, &field);
  return status != 0 ? status : qvCfgFld_set_value(field, value.c_str());
}

std::optional<std::string> PtagFieldValue(QVCFG_CDB *table) {
  QVCFG_FLD *field = ptag_field(table);
  if (field == nullptr) return std::nullopt;
  return FieldValue(field);
}

int32_t SetPtagFieldValue(QVCFG_CDB *table, const std::string &value) {
  QVCFG_FLD *field = ptag_field(table);
  return field == nullptr ? -1 : qvCfgFld_set_value(field, value.c_str());
}

int32_t SetDomainValue(QVCFG_CDB *table, const std::string &domain) {
  QVCFG_DOMFLD *field = nullptr;
  if (table == nullptr || qvCfgCDB_get_domfld(table, &field) != 0 || field == nullptr) return -1;
  return qvCfgDom_set_value(field, domain.c_str());
}

std::string RowIdOfCurrentRow(QVCFG_CDB *table) {
  QVCFG_FLD *field = nullptr;
  if (qvCfgCDB_get_RowIDfld(table, &field) != 0 || field == nullptr) return {};
  return read_value(field, qvCfgRowID_get_size(field), qvCfgRowID_get_value);
}

int32_t BeginSelection(QVCFG_CDB *table, const std::string &domain) {
  bool header = true;
  for (int32_t index = 0, count = qvCfgCDB_num_selfld(table); index < count; ++index) {
    QVCFG_SELFLD *select = nullptr;
    if (qvCfgCDB_nth_selfld(table, index, &select) != 0) continue;
    const char *parent = qvCfgSel_get_rel_hdrname(select);
    // A parent's name marks a related table. Its select value ties the rows to that parent, so it
    // is kept, and one such field is enough to leave the domain value alone below.
    if (parent != nullptr && *parent != '\0') {
      header = false;
      continue;
    }
    char empty[1] = "";
    qvCfgSel_set_value(select, empty);
  }
  if (header) SetDomainValue(table, domain);
  return qvCfgCDB_select_begin(table);
}

std::optional<std::string> DomainFilter(const std::string &domain) {
  // text_constant supplies the quotes, so none are added when the filter is put together.
  std::optional<std::string> constant = dbase::text_constant(domain);
  if (!constant) return std::nullopt;
  return "DOMAIN==" + *constant;
}

int32_t OpenTableAndSelect(QVCFG_AC *ac, const char *name, QVCFG_CDB **table, const char *filter,
                           const std::string &domain) {
  int32_t status = qvCfgAC_open_cdbs(ac, 1);
  // Tables that are already open count as opened.
  if (status != 0 && status != QVCFG_E_ISOPEN) return -1;
  *table = nullptr;
  int32_t headers = qvCfgAC_num_hdrcdb(ac);
  // Goes only one level below each header table, unlike FindTableInTree. The inner break leaves
  // just the inner loop; the test for null in the outer condition then ends the search.
  for (int32_t index = 0; index < headers && *table == nullptr; ++index) {
    QVCFG_CDB *header = nullptr;
    if (qvCfgAC_nth_hdrcdb(ac, index, &header) != 0) continue;
    if (::strcasecmp(qvCfgCDB_get_name(header), name) == 0) {
      *table = header;
      break;
    }
    int32_t related = qvCfgCDB_num_relatecdb(header);
    for (int32_t child = 0; child < related; ++child) {
      QVCFG_CDB *candidate = nullptr;
      if (qvCfgCDB_nth_relatecdb(header, child, &candidate) == 0 &&
          ::strcasecmp(qvCfgCDB_get_name(candidate), name) == 0) {
        *table = candidate;
        break;
      }
    }
  }
  // The tables are open by now and stay so, so a caller that gets -1 here still has them to close;
  // CloseTables accepts the null table.
  if (*table == nullptr) return -1;
  if (filter != nullptr) qvCfgCDB_set_filter(*table, filter);
  BeginSelection(*table, domain);
  return qvCfgCDB_select_first(*table);
}

void EndSelectionAndResetFilter(QVCFG_CDB *table) {
  if (table == nullptr) return;
  qvCfgCDB_select_end(table);
  qvCfgCDB_reset_filter(table);
}

void CloseTables(QVCFG_AC *ac, QVCFG_CDB *table) {
  EndSelectionAndResetFilter(table);
  qvCfgAC_close_cdbs(ac);
}

bool IsGenericDialogTable(QVCFG_CDB *table) {
  const char *dialog = qvCfgCDB_get_dialog_name(table);
  if (dialog == nullptr || *dialog == '\0') return false;
  // These names are compared with case, unlike table names.
  for (const char *own : {"ID_ALINFO", "ID_ALGROUP", "ID_SCALE", "ID_LOGOVR"}) {
    if (::strcmp(dialog, own) == 0) return false;
  }
  return true;
}

}  // namespace tageditor
