/*
 * Fills, reads and empties configuration tables through the qvCfg library, on one session that the
 * constructor opens and the destructor closes. Table handles come from header and related and go
 * back into the other methods, so they serve only while the filler lives. Reading and deleting
 * take the same path: the domain is set on the table, a selection is begun, moved through and
 * ended. An insert works without a selection of its own and leaves its validation message in the
 * error object the filler holds.
 */
#include "table_filler.h"

#include <gtest/gtest.h>

#include <utility>

#include "qvcfg.h"

namespace cdbserver::testing {

TableFiller::TableFiller(const std::string &install, const std::string &app, const std::string &ac_file) {
  EXPECT_EQ(QVCFG_E_GOOD, qvCfgSess_open(install.c_str(), app.c_str(), &session_));
  // The AC is found by comparing file names exactly; ac_ stays null when none is equal, which the
  // check after the loop reports with the name that was asked for.
  for (int32_t i = 0; i < qvCfgSess_num_ac(session_); ++i) {
    QVCFG_AC *ac = nullptr;
    qvCfgSess_nth_ac(session_, i, &ac);
    if (std::string(qvCfgAC_get_filename(ac)) == ac_file) ac_ = ac;
  }
  EXPECT_NE(nullptr, ac_) << ac_file;
  // The reserved tables are open with the session.
  const int32_t opened = qvCfgAC_open_cdbs(ac_, 1);
  EXPECT_TRUE(opened == QVCFG_E_GOOD || opened == QVCFG_E_ISOPEN) << opened;
  qvCfgValErr_create(&error_);
}

TableFiller::~TableFiller() {
  qvCfgValErr_destroy(&error_);
  qvCfgSess_close(&session_);
}

QVCFG_CDB *TableFiller::header(const char *name) {
  for (int32_t i = 0; i < qvCfgAC_num_hdrcdb(ac_); ++i) {
    QVCFG_CDB *table = nullptr;
    qvCfgAC_nth_hdrcdb(ac_, i, &table);
    if (std::string(qvCfgCDB_get_name(table)) == name) return table;
  }
  ADD_FAILURE() << "no table " << name;
  return nullptr;
}

QVCFG_CDB *TableFiller::related(QVCFG_CDB *table, int32_t index) {
  QVCFG_CDB *child = nullptr;
  qvCfgCDB_nth_relatecdb(table, index, &child);
  return child;
}

// The values are first set on the table's own fields, and the one insert call then writes them as
// a row. Domain and sequence are set apart from the named columns because the library has setters
// of their own for them.
std::string TableFiller::insert(QVCFG_CDB *table, const std::vector<std::pair<const char *, std::string>> &values,
                                int32_t sequence) {
  QVCFG_DOMFLD *domain = nullptr;
  qvCfgCDB_get_domfld(table, &domain);
  qvCfgDom_set_value(domain, domain_.c_str());
  QVCFG_SEQFLD *sequence_field = nullptr;
  // A table without a sequence field answers something other than QVCFG_E_GOOD, and sequence is
  // then ignored.
  if (qvCfgCDB_get_seqfld(table, &sequence_field) == QVCFG_E_GOOD) qvCfgSeq_set_value(sequence_field, sequence);
  for (const auto &[name, value] : values) {
    QVCFG_FLD *field = nullptr;
    EXPECT_EQ(QVCFG_E_GOOD, qvCfgCDB_find_fld(table, name, &field)) << name;
    qvCfgFld_set_value(field, value.c_str());
    QVCFG_SELFLD *select = nullptr;
    // The copy gives the select field a writable buffer, which the const value could not.
    std::string text = value;
    if (qvCfgCDB_find_selfld(table, name, &select) == QVCFG_E_GOOD) qvCfgSel_set_value(select, text.data());
  }
  EXPECT_EQ(QVCFG_E_GOOD, qvCfgCDB_row_insert(table, error_)) << qvCfgValErr_get_valmsg(error_);
  QVCFG_FLD *row_field = nullptr;
  // Zeroed, so that a table without a row identifier field yields an empty string.
  char row[64] = {};
  if (qvCfgCDB_get_RowIDfld(table, &row_field) == QVCFG_E_GOOD) qvCfgRowID_get_value(row_field, row, sizeof row);
  return row;
}

std::vector<std::string> TableFiller::rows(QVCFG_CDB *table, const std::vector<const char *> &columns,
                                           const std::function<void(const std::string &row)> &at_each) {
  // The getter is a parameter because row identifiers and ordinary fields are read by different
  // library functions of the same signature.
  auto value_of = [](QVCFG_FLD *field, int32_t (*get)(QVCFG_FLD *, char *, int32_t)) {
    char value[256] = {};
    get(field, value, sizeof value);
    std::string text = value;
    // For "FLOW  " the last character that is no blank is at 3, so the text is cut from 4. A value
    // of blanks alone gives npos, and npos + 1 wraps to 0, which empties it.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  };
  QVCFG_DOMFLD *domain = nullptr;
  if (qvCfgCDB_get_domfld(table, &domain) == QVCFG_E_GOOD) qvCfgDom_set_value(domain, domain_.c_str());
  QVCFG_FLD *row_field = nullptr;
  qvCfgCDB_get_RowIDfld(table, &row_field);
  std::vector<std::string> found;
  qvCfgCDB_select_begin(table);
  for (int32_t moved = qvCfgCDB_select_first(table); moved == QVCFG_E_GOOD; moved = qvCfgCDB_select_next(table)) {
    // The identifier comes first even when it is empty: a table without identifiers gives "|A" for
    // a single column holding A.
    std::string row = row_field != nullptr ? value_of(row_field, qvCfgRowID_get_value) : std::string();
    for (const char *name : columns) {
      QVCFG_FLD *field = nullptr;
      EXPECT_EQ(QVCFG_E_GOOD, qvCfgCDB_find_fld(table, name, &field)) << name;
      row += "|" + (field != nullptr ? value_of(field, qvCfgFld_get_value) : std::string());
    }
    // Called before the selection moves on and before row is moved into found, which would leave
    // the text unspecified.
    if (at_each) at_each(row);
    found.push_back(std::move(row));
  }
  qvCfgCDB_select_end(table);
  return found;
}

std::vector<std::string> TableFiller::column(QVCFG_CDB *table, const char *field) {
  std::vector<std::string> values;
  // Cuts the identifier off at the first "|": "12|A" and "|A" both give "A".
  for (const std::string &row : rows(table, {field})) values.push_back(row.substr(row.find('|') + 1));
  return values;
}

void TableFiller::clear(QVCFG_CDB *table) {
  QVCFG_DOMFLD *domain = nullptr;
  if (qvCfgCDB_get_domfld(table, &domain) == QVCFG_E_GOOD) qvCfgDom_set_value(domain, domain_.c_str());
  qvCfgCDB_select_begin(table);
  // Goes back to the first row after each deletion instead of on to the next, so the loop ends
  // when no row of the domain is left. A refused deletion must break out, since the same first row
  // would otherwise come up again without end.
  while (qvCfgCDB_select_first(table) == QVCFG_E_GOOD) {
    if (qvCfgCDB_select_delete(table) != QVCFG_E_GOOD) break;
  }
  qvCfgCDB_select_end(table);
}

void TableFiller::remove(QVCFG_CDB *table, const std::string &row_id) {
  QVCFG_DOMFLD *domain = nullptr;
  if (qvCfgCDB_get_domfld(table, &domain) == QVCFG_E_GOOD) qvCfgDom_set_value(domain, domain_.c_str());
  qvCfgCDB_select_begin(table);
  // The selection is placed on the row by its identifier, and the deletion then takes the row the
  // selection stands on; the order of the two calls matters.
  EXPECT_EQ(QVCFG_E_GOOD, qvCfgCDB_select_rowid(table, row_id.c_str())) << row_id;
  EXPECT_EQ(QVCFG_E_GOOD, qvCfgCDB_select_delete(table)) << row_id;
  qvCfgCDB_select_end(table);
}

void TableFiller::add_tag(const std::string &name, const std::string &type, const std::string &description) {
  QVCFG_CDB *objects = nullptr;
  // Leaves the method at once when there is no tag table, before a tag is created that would have
  // to be destroyed.
  ASSERT_EQ(QVCFG_E_GOOD, qvCfgObj_get_cdb(session_, &objects));
  QVCFG_TAG *tag = nullptr;
  qvCfgTag_create(&tag);
  qvCfgTag_set_attrval(tag, QVCFGTAG_ATTR_NAME, name.c_str());
  qvCfgTag_set_attrval(tag, QVCFGTAG_ATTR_TYPE, type.c_str());
  qvCfgTag_set_attrval(tag, QVCFGTAG_ATTR_DOMAIN, "SHARED");
  if (!description.empty()) qvCfgTag_set_attrval(tag, QVCFGTAG_ATTR_DESCR, description.c_str());
  EXPECT_EQ(QVCFG_E_GOOD, qvCfgObj_add(objects, tag, error_)) << name << " " << qvCfgValErr_get_valmsg(error_);
  qvCfgTag_destroy(&tag);
}

}  // namespace cdbserver::testing
