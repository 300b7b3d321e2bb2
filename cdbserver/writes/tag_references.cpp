// The rows that name a tag, as its cross references give them: each row's identifier, its values
// and the heads of the paths under which the views show it.
#include <limits>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "sessions/cQorv6.h"
#include "sessions/record_arrays.h"
#include "tables/numbered_errors.h"
#include "tables/repeated_path_text.h"
#include "tables/shared_ac_tables.h"

namespace cdbserver {

using com::Variant;

namespace {

// The record number a cross reference holds as text; 0, which names no row, for anything else.
int32_t RecordNumber(const Variant &text) {
  // The range is tested before the cast, because converting a double that does not fit an int32_t
  // is undefined. Written as a negated test it turns away a NaN too. "12" gives 12; "0.5" and
  // "3000000000" give 0.
  const double number = com::Val(com::CStr(text));
  if (!(number >= 1 && number <= std::numeric_limits<int32_t>::max())) return 0;
  return static_cast<int32_t>(number);
}

}  // namespace

// Returns an array (0 To 5, 0 To n) with index 0 unused, so n is the number of references and 0
// means none. Each column holds the task, the table name, the record number and the domain in 1 to
// 4; 5 stays empty until LookupRowIDs puts the row's identifier there.
Variant cQorv6::LookupTagReferences(std::string &qvapp, const std::string &tag_name) {
  OpenQvapp(qvapp);
  int32_t xref_table = 0;
  CfgStatus("XrefGetCdb", CfgSession, Variant::ref(xref_table));
  CfgStatus("XrefSelectEnd", xref_table);
  com::Array references(com::VarType::Variant, {{0, 5}, {0, 0}});
  if (xref_table == 0) return Variant(references);

  int32_t record = 0;
  auto attribute = [&](int32_t which) { return com::call(CfgControl, "XrefGetAttrval", record, which); };
  if (CfgStatus("XrefCreate", Variant::ref(record)) == 0 && record != 0) {
    try {
      if (CfgStatus("XrefSelectBegin", xref_table) == 0) {
        CfgStatus("XrefSelectFirst", xref_table, record);
        // The name index starts at the tag; names that only begin with it, or differ in case,
        // follow and end the list.
        int32_t status = CfgStatus("XrefSelectName", xref_table, tag_name, record);
        while (status == 0 && com::CStr(attribute(Constants.QVCFGXREF_ATTR_NAME)) == tag_name) {
          // The upper bound starts at 0, so the first reference gets index 1. The references are
          // the last dimension because they are the one that grows while the contents are kept.
          const int32_t k = references.ubound(2) + 1;
          references.redim_preserve({{0, 5}, {0, k}});
          references.set({1, k}, attribute(Constants.QVCFGXREF_ATTR_TASK));
          references.set({2, k}, attribute(Constants.QVCFGXREF_ATTR_CTNAME));
          references.set({3, k}, attribute(Constants.QVCFGXREF_ATTR_RECID));
          references.set({4, k}, attribute(Constants.QVCFGXREF_ATTR_DOMAIN));
          references.set({5, k}, Variant(std::string()));
          status = CfgStatus("XrefSelectNext", xref_table, record);
        }
      }
    } catch (const com::Error &) {
      // The selection and the record are library handles that no destructor frees here, so they
      // are given back before the error goes on.
      CfgStatus("XrefSelectEnd", xref_table);
      CfgStatus("XrefDestroy", Variant::ref(record));
      throw;
    }
  }
  CfgStatus("XrefSelectEnd", xref_table);
  if (record != 0) CfgStatus("XrefDestroy", Variant::ref(record));
  return Variant(references);
}

// For each reference, finds the AC by its task, the table below the AC's headers and the row by
// its number. The row's identifier goes into slot 5 of the references; row_list gets, under the
// same index, the values and the path heads. It has to run before the rename, since these are the
// values before it.
void cQorv6::LookupRowIDs(std::string &qvapp, Variant &references, Variant &row_list) {
  com::Array &entries = references.array();
  const int32_t n = entries.ubound(2);
  com::Array rows(com::VarType::Variant, {{0, 2}, {0, n}});
  auto path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  RepeatedPathText path_text(path);
  // References of one AC share one opening of its tables: opening them for every row was most of
  // the time of a rename with many references.
  int32_t opened_ac = 0;
  SharedACTables shared(*this);
  for (int32_t k = 1; k <= n; ++k) {
    const std::string task = com::CStr(entries.get({1, k}));
    int32_t ac = 0, table = 0;
    std::string table_path;
    const int32_t acs = CfgStatus("SessNumAc", CfgSession);
    // The test on table comes before the next AC is fetched, so after a find ac is still the AC
    // the table belongs to. An AC with the right task but without the table does not end the
    // search.
    for (int32_t i = 0; i < acs && table == 0; ++i) {
      const int32_t got = CfgStatus("SessNthAc", CfgSession, i, Variant::ref(ac));
      if (got != 0) {
        std::string source = "cqorv6:LookupRowIDs||Return Value = " + std::to_string(got);
        AppendErrorPair(source, "FldName", "ACFile");
        AppendErrorPair(source, "FldValue", task);
        AppendErrorPair(source, "ValFldName", "ACFile");
        AppendErrorPair(source, "ValFldValue", task);
        RaiseNumbered(534, source);
      }
      if (ControlText("AcGetTask", ac) != task) continue;
      const int32_t headers = CfgStatus("AcNumHdrcdb", ac);
      for (int32_t h = 0; h < headers && table == 0; ++h) {
        int32_t header = 0;
        CfgStatus("AcNthHdrcdb", ac, h, Variant::ref(header));
        table = FindRelatedTable(header, com::CStr(entries.get({2, k})), &table_path);
      }
    }

    // A reference whose table or row is not found keeps these empty arrays. The heads then end at
    // index 0, so AnnounceRenamedRows, which counts from 1, sends nothing for it.
    Variant changes = EmptyRecordArray();
    Variant heads(com::Array(com::VarType::Variant, {{0, 0}}));
    if (table != 0) {
      const std::string task_part = com::UCase(Files->BaseName(ControlText("AcGetFilename", ac)));
      // One AC at a time is held open here; the last is closed after the loop.
      if (ac != opened_ac) {
        if (opened_ac != 0) CfgStatus("AcCloseCdbs", opened_ac);
        CfgStatus("AcOpenCdbs", ac, 0);
        opened_ac = ac;
      }
      CfgStatus("CdbSelectEnd", table);
      CfgStatus("CdbSelectBegin", table);
      if (CfgStatus("CdbSelectRowno", table, RecordNumber(entries.get({3, k}))) == 0) {
        CfgStatus("CdbSelectCurrent", table);
        const std::string row = CurrentRowID(table);
        entries.set({5, k}, Variant(row));
        int32_t dimension = 0;
        // Read while the row is still selected, so before CdbSelectEnd.
        changes = FormatEventArr(table, dimension);
        CfgStatus("CdbSelectEnd", table);
        // Application "app", file base name "ctl", domain "SHARED" and table path "HEAD/LINE" give
        // "app/CTL/SHARED/HEAD/LINE".
        path_text.Set(qvapp + "/" + task_part + "/" + com::CStr(entries.get({4, k})) + "/" + table_path);
        path->SetRowID(row, 0, "");
        heads = RowPathTexts(path, false);
      } else {
        CfgStatus("CdbSelectEnd", table);
      }
    }
    rows.set({1, k}, changes);
    rows.set({2, k}, heads);
  }
  if (opened_ac != 0) CfgStatus("AcCloseCdbs", opened_ac);
  row_list = Variant(std::move(rows));
}

// Searches this table and then, depth first, the tables related to it; returns the handle of the
// first whose name matches in any case, or 0. The path, if asked for, runs from this table down to
// the one found, in the tables' own spelling: C under B under A gives "A/B/C". When nothing is
// found the path is left as it was.
int32_t cQorv6::FindRelatedTable(int32_t table, const std::string &name, std::string *path) {
  const std::string own = ControlText("CdbGetName", table);
  if (com::UCase(own) == com::UCase(name)) {
    if (path != nullptr) *path = own;
    return table;
  }
  const int32_t count = CfgStatus("CdbNumRelatecdb", table);
  for (int32_t r = 0; r < count; ++r) {
    int32_t related = 0;
    if (CfgStatus("CdbNthRelatecdb", table, r, Variant::ref(related)) != 0) {
      RaiseNumbered(516, "QorvTree:DumpRelatedContents");
    }
    // Each level collects the part below it and puts its own name in front only after a find, so
    // branches that lead nowhere leave no trace in the path.
    std::string below;
    const int32_t found = FindRelatedTable(related, name, path != nullptr ? &below : nullptr);
    if (found != 0) {
      if (path != nullptr) *path = own + "/" + below;
      return found;
    }
  }
  return 0;
}

}  // namespace cdbserver
