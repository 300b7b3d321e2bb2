// Opening the table a record path addresses: the application's session, the AC, each level's
// table with its selection, and the rows the path names.
#include <algorithm>

#include "com/array.h"
#include "com/basic.h"
#include "com/late_binding.h"
#include "sessions/cQorv6.h"
#include "tables/numbered_errors.h"

namespace cdbserver {

using com::Trim;
using com::UCase;
using com::Variant;

namespace {

constexpr int32_t file_path_kind = 4;
constexpr int32_t create_missing_tables = 1;
constexpr const char *system_file_task = "AO_SYSTEM_FILE_TASK";

}  // namespace

// Opens the session, then the AC, then one table per level, since each handle is obtained from the
// one before it; WorkPath is rebuilt alongside. The answer is the status of the last level's
// positioning, and handle gets the deepest table. Its selection may still be begun, so the caller
// ends it, as ReturnParentKeyValues does. An error sets handle to 0 and is passed on.
int32_t cQorv6::OpenRecordPath(com::Ptr<qv::IRecordPath> &path, int32_t &handle) {
  try {
    std::string application = path->get_Application();
    OpenQvapp(application);
    WorkPath->ClearLevels();
    WorkPath->put_Application(CurrentApplication);
    std::string task = path->get_Task();
    bool force = false;
    OpenAC(task, Variant::missing(), force);
    WorkPath->put_Task(CurrentACName);
    const std::string domain = path->get_Domain();
    WorkPath->put_Domain(domain);

    int32_t kind = 0;
    path->PathKind(kind);
    int16_t levels = 0;
    path->LevelCount(levels);
    if (kind == file_path_kind) {
      TopTable = 0;
      handle = 0;
      // A file path has no rows to position in, so its first part is opened as a text entry and
      // TopTable stays 0. With no part, or under the system file task, handle stays 0 while the
      // answer is still 0, so callers have to look at handle too.
      if (levels >= 1 && UCase(task) != system_file_task) {
        std::string entry;
        path->Part(1, entry);
        handle = OpenTextOnly(entry);
        CfgStatus("TextSetDomain", handle, domain);
      }
      return 0;
    }

    int32_t status = 0;
    int32_t table = 0;
    std::string selection;  // the items of every level so far
    for (int32_t i = 1; i <= levels; ++i) {
      Variant level(i), names, values, filter;
      std::string name;
      path->Level(level, name, names, values, filter);
      const bool last = i == levels;
      if (i == 1) {
        table = OpenCDBOnly(name);
        TopTable = table;
      } else {
        int32_t parent = table;
        table = OpenRelateCDB(parent, name);
        RelatedTable = table;
      }
      // Only the last level takes a filter from the path. The tables above it have theirs reset,
      // so that a filter set at an earlier opening cannot hide the parent row.
      if (!last) {
        status = CfgStatus("CdbResetFilter", table);
        WorkPath->AddLevel(name);
      } else {
        std::string level_filter;
        path->LevelFilter(i, "", level_filter);
        status = Trim(level_filter).empty() ? CfgStatus("CdbResetFilter", table)
                                            : CfgStatus("CdbSetFilter", table, level_filter);
      }
      std::string items = Strings->BuildItems(names, values);
      // Each level is given the items of the levels above it as well, joined by a comma. That does
      // no harm, because ApplySelectionValues passes over names that are no select fields of its
      // table.
      if (!Trim(items).empty()) selection = selection.empty() ? items : selection + "," + items;
      status = ApplySelectionValues(table, selection, domain);
      std::string row;
      path->LevelRowID(i, "", row);
      // A row named by the path replaces the first row the selection stopped at, and its status
      // replaces the selection's.
      if (!Trim(row).empty()) status = SelectRow(table, row);
      if (!last) {
        // The parent row stays current, and relates the next level's selection to it.
        WorkPath->SetRowID(CurrentRowID(table), 0, "");
        CfgStatus("CdbSelectEnd", table);
      }
    }
    handle = table;
    return status;
  } catch (const com::Error &) {
    handle = 0;
    throw;
  }
}

// Keeps a session that is already open on this application, compared by exact text; otherwise the
// old session is closed before another is opened. CurrentApplication changes last, once the
// session is open and LoadChangeBitsKeys has run.
void cQorv6::OpenQvapp(std::string &application) {
  if (application == CurrentApplication && CfgSession != 0) return;
  const std::string install = get_Qorv();
  if (CfgSession != 0) {
    CfgStatus("SessClose", Variant::ref(CfgSession));
    // The AC handle dies with its session, so it is zeroed too, and what was remembered of the old
    // tables is dropped.
    CfgSession = CfgAC = 0;
    ForgetOpenedTables();
  }
  int32_t status = CfgStatus("SessOpen", install, application, Variant::ref(CfgSession));
  if (status != 0) {
    std::string source = "cQorv6:OpenQvapp||Return Value=" + std::to_string(status);
    AppendErrorPair(source, "Application ", " " + application);
    // An incompatible application gets an error number of its own, 537, after its session is
    // closed and zeroed; other failures give 515.
    if (status == status_not_compatible) {
      CfgStatus("SessClose", Variant::ref(CfgSession));
      CfgSession = 0;
      RaiseNumbered(537, source);
    }
    RaiseNumbered(515, source);
  }
  LoadChangeBitsKeys();
  CurrentApplication = application;
}

// Makes an AC current, by position when number is given, otherwise by name. A position always
// opens anew, while a name that is already current is kept unless force is set. The two leave
// different spellings in CurrentACName: position stores the title in upper case, name stores the
// caller's text. So after a position found "Sales", the name "Sales" differs from "SALES" and is
// searched for again.
void cQorv6::OpenAC(std::string &name, const Variant &number, bool &force) {
  auto close_current = [&] {
    // The tables have to be closed while CfgAC still holds the handle they are reached by.
    if (CfgAC == 0) return;
    CfgStatus("AcCloseCdbs", CfgAC);
    CfgAC = 0;
  };
  if (!number.is_missing()) {
    const int32_t k = com::CLng(number);
    close_current();
    int32_t status = CfgStatus("SessNthAc", CfgSession, k, Variant::ref(CfgAC));
    if (status != 0) {
      std::string source = "cqorv6:OpenAC||Return Value = " + std::to_string(status);
      AppendErrorPair(source, "ACNumber", std::to_string(k));
      RaiseNumbered(534, source);
    }
    CurrentACName = UCase(ControlText("AcGetTitle", CfgAC));
    ForgetOpenedTables();
    return;
  }

  if (name == CurrentACName && CfgAC != 0 && !force) return;
  close_current();
  auto source_of = [&](int32_t status) {
    std::string source = "cqorv6:OpenAC||Return Value = " + std::to_string(status);
    AppendErrorPair(source, "FldName", "ACFile");
    AppendErrorPair(source, "FldValue", name);
    AppendErrorPair(source, "ValFldName", "ACFile");
    AppendErrorPair(source, "ValFldValue", name);
    return source;
  };
  const std::string wanted = UCase(name);
  int32_t status = 0;
  const int32_t count = CfgStatus("SessNumAc", CfgSession);
  for (int32_t i = 0; i < count; ++i) {
    // CfgAC itself is the cursor of the search, so at a match it already holds the AC wanted. Its
    // title or the base name of its file may match, in any letter case.
    status = CfgStatus("SessNthAc", CfgSession, i, Variant::ref(CfgAC));
    if (status != 0) RaiseNumbered(534, source_of(status));
    if (wanted == UCase(ControlText("AcGetTitle", CfgAC)) ||
        wanted == UCase(Files->BaseName(ControlText("AcGetFilename", CfgAC)))) {
      CurrentACName = name;
      ForgetOpenedTables();
      return;
    }
  }
  // The search leaves CfgAC on the last AC it looked at, which is not the one wanted, so the
  // session is given up before the error is raised. The status in the source text is 0 here, as a
  // failing SessNthAc has already raised 534.
  CloseSession();
  RaiseNumbered(517, source_of(status));
}

// Opens the tables of the current AC and answers the header table of that name, or 0 if the AC has
// none. An error on the way becomes 520, with the opening status as it then stood in the source
// text.
int32_t cQorv6::OpenCDBOnly(std::string &table_name) {
  int32_t status = 0;
  try {
    // A new top level makes the related table of the earlier path stale. Without this,
    // OpenRelateCDB would answer it again for the same name.
    RelatedTable = 0;
    TablesOpening opening = OpenACTables(status, true);
    int32_t header = FindHeaderTable(table_name);
    if (header != 0 && !ReuseHeader(opening, header)) {
      // A file of the kept tables is no longer the one at its path: opened afresh as always.
      opening = OpenACTables(status, false);
      header = FindHeaderTable(table_name);
    }
    // KeptAC and SharedAC let the next opening recognise this AC. SharedAfresh tells whether the
    // sharing began with tables opened just now, which need no reset, or with kept ones, which
    // ReuseHeader resets one by one. A shared opening leaves both shared members as the first one
    // set them.
    KeptAC = CfgAC;
    if (ShareACTables && opening != TablesOpening::shared) {
      SharedAC = CfgAC;
      SharedAfresh = opening == TablesOpening::afresh;
    }
    return header;
  } catch (const com::Error &) {
    std::string source = "cqorv6:OpenCDBOnly||Return Value = " + std::to_string(status);
    AppendErrorPair(source, "CDBFile", table_name);
    RaiseNumbered(520, source);
  }
}

// Answers how the tables came to be open, from which ReuseHeader decides whether a header needs a
// reset. With may_keep false, tables found open are closed and opened again. The last status goes
// back through the reference for the caller's error text.
cQorv6::TablesOpening cQorv6::OpenACTables(int32_t &status, bool may_keep) {
  TablesOpening opening = TablesOpening::afresh;
  // Tables of the AC that are open already are closed and opened again, unless a
  // SharedACTables shares them and an earlier opening within it opened them, or this server
  // left them open at an earlier opening and their AC's file is unchanged.
  auto open_tables = [&] {
    status = CfgStatus("AcOpenCdbs", CfgAC, create_missing_tables);
    if (status != status_is_open) return;
    if (may_keep && ShareACTables && SharedAC == CfgAC) {
      opening = TablesOpening::shared;
      return;
    }
    if (may_keep && KeptAC == CfgAC && CfgStatus("AcReuseCdbs", CfgAC) == 0) {
      opening = TablesOpening::kept;
      return;
    }
    CfgStatus("AcCloseCdbs", CfgAC);
    status = CfgStatus("AcOpenCdbs", CfgAC, create_missing_tables);
  };
  open_tables();
  // A database error is answered once with a new session: the old one is closed, the application
  // opened again, the AC looked up and the tables tried a second time. A second failure falls
  // through to the raise below.
  if (status == status_db_error) {
    if (CfgSession != 0) {
      CfgStatus("SessClose", Variant::ref(CfgSession));
      CfgSession = 0;
    }
    CfgStatus("SessOpen", get_Qorv(), CurrentApplication, Variant::ref(CfgSession));
    // The AC is found again by name in the new session; the old handle died with its session.
    CfgAC = 0;
    std::string ac_name = CurrentACName;
    bool force = true;
    OpenAC(ac_name, Variant::missing(), force);
    open_tables();
  }
  // Shared and kept tables leave status at status_is_open, so that value counts as success here.
  if (status != 0 && status != status_is_open) com::raise(com::err::invalid_call);
  return opening;
}

// Resets a header that an earlier opening has used: always for kept tables, and for shared ones
// that were not opened afresh only while the header is not yet in SharedHeaders. After a kept
// opening of header 7, for example, a shared opening of 9 resets 9, and a second one of 9 or 7
// resets nothing. False makes OpenCDBOnly open the tables again.
bool cQorv6::ReuseHeader(TablesOpening opening, int32_t header) {
  const bool reset = opening == TablesOpening::kept ||
                     (opening == TablesOpening::shared && !SharedAfresh &&
                      std::find(SharedHeaders.begin(), SharedHeaders.end(), header) == SharedHeaders.end());
  if (!reset) return true;
  // A kept opening starts a new round, so headers reset in an earlier one no longer count as done.
  if (opening == TablesOpening::kept) SharedHeaders.clear();
  if (CfgStatus("CdbReuse", header) != 0) return false;
  SharedHeaders.push_back(header);
  return true;
}

// Walks the header tables by position from 0, comparing names without regard to letter case. The
// walk uses the member HeaderCursor, which stays on the last table looked at; 0 is answered when
// no name matches.
int32_t cQorv6::FindHeaderTable(const std::string &table_name) {
  const std::string wanted = UCase(table_name);
  const int32_t count = CfgStatus("AcNumHdrcdb", CfgAC);
  for (int32_t i = 0; i < count; ++i) {
    CfgStatus("AcNthHdrcdb", CfgAC, i, Variant::ref(HeaderCursor));
    if (UCase(ControlText("CdbGetName", HeaderCursor)) == wanted) return HeaderCursor;
  }
  return 0;
}

// Finds the table of that name among those related to parent, and raises 518 when there is none,
// where FindHeaderTable would answer 0. The shortcut rests on two members: LastRelatedName is set
// here, RelatedTable by OpenRecordPath. OpenCDBOnly and OpenTextOnly zero RelatedTable, so a new
// path does not take over the table of an earlier one.
int32_t cQorv6::OpenRelateCDB(int32_t &parent, std::string &table_name) {
  if (table_name == LastRelatedName && RelatedTable != 0) return RelatedTable;
  const std::string wanted = UCase(table_name);
  const int32_t count = CfgStatus("CdbNumRelatecdb", parent);
  for (int32_t i = 0; i < count; ++i) {
    int32_t child = 0;
    if (CfgStatus("CdbNthRelatecdb", parent, i, Variant::ref(child)) != 0) {
      RaiseDetail(516, "OpenRelateCDB", "CDB = " + table_name);
    }
    if (UCase(ControlText("CdbGetName", child)) == wanted) {
      LastRelatedName = table_name;
      return child;
    }
  }
  RaiseDetail(518, "OpenRelateCDBOnly", "CDB = " + table_name);
}

int32_t cQorv6::OpenTextOnly(std::string &entry_name) {
  RelatedTable = 0;
  const std::string wanted = UCase(entry_name);
  const int32_t count = CfgStatus("AcNumText", CfgAC);
  for (int32_t i = 0; i < count; ++i) {
    int32_t entry = 0;
    int32_t status = CfgStatus("AcNthText", CfgAC, i, Variant::ref(entry));
    // An entry that is open already counts as found; its handle is used like that of one opened
    // now.
    if (status != 0 && status != status_is_open) {
      std::string source = "cqorv6:OpenTextOnly||Return Value = " + std::to_string(status);
      AppendErrorPair(source, "CDBFile", entry_name);
      RaiseNumbered(520, source);
    }
    if (UCase(ControlText("TextGetName", entry)) == wanted) return entry;
  }
  return 0;
}

void cQorv6::ClearUnrelatedSelectValues(int32_t table) {
  SetUnrelatedSelectValues(table, [](const std::string &) { return std::string(); });
}

// Gives each select field that relates to no parent field the value that value_of returns for its
// name. Fields with a parent field are left alone, as they hold the parent row's values.
void cQorv6::SetUnrelatedSelectValues(int32_t table,
                                      const std::function<std::string(const std::string &name)> &value_of) {
  ForEachSelectField(table, [&](int32_t select_field) {
    if (!ControlText("SelGetRelFldname", select_field).empty()) return;
    CfgStatus("SelSetValue", select_field, value_of(ControlText("SelGetName", select_field)));
  });
}

// Begins the selection, sets the domain, select fields and sequence, then reads the first row. The
// order matters: the begin copies the parent's values, the clearing spares those, and the first
// row is read by whatever has been set before it. A selection that was begun already is carried on
// with.
int32_t cQorv6::ApplySelectionValues(int32_t &table, const std::string &selection, const std::string &domain) {
  int32_t status = CfgStatus("CdbSelectBegin", table);
  auto ended = [&](int32_t answer) {
    CfgStatus("CdbSelectEnd", table);
    return answer;
  };
  if (status != 0 && status != status_selection_begun) return ended(status);
  const Variant pairs = Strings->ItemsToArray(selection);
  int32_t domain_field = 0;
  if (CfgStatus("CdbGetDomfld", table, Variant::ref(domain_field)) == 0) {
    status = CfgStatus("DomSetValue", domain_field, domain);
    if (status != 0) return ended(status);
  }
  // A select field that no parent row sets (the begin copies those) would hide every row before
  // the value last read, a group before the one last read, so each of them starts empty and
  // takes what the selection names.
  ClearUnrelatedSelectValues(table);
  const com::Array &items = pairs.array();
  // Items are counted from column 1, so an upper bound below 1 means there are none. Here a
  // failing first row ends the selection, unlike the last call of this method.
  if (items.ubound(2) < 1) {
    status = CfgStatus("CdbSelectFirst", table);
    return status != 0 ? ended(status) : status;
  }
  for (int32_t c = 1; c <= items.ubound(2); ++c) {
    const std::string name = com::CStr(items.get({1, c}));
    const std::string value = com::CStr(items.get({2, c}));
    // Names that are no select fields of the table are passed over.
    if (name == "SEQUENCE#") {
      int32_t sequence = 0;
      // The sequence is no select field: it is set through a field of its own and as a number, and
      // a blank value leaves it as it is.
      if (CfgStatus("CdbGetSeqfld", table, Variant::ref(sequence)) == 0 && !Trim(value).empty()) {
        CfgStatus("SeqSetValue", sequence, com::CLng(Variant(value)));
      }
    } else {
      int32_t select_field = 0;
      if (CfgStatus("CdbFindSelfld", table, name, Variant::ref(select_field)) == 0) {
        CfgStatus("SelSetValue", select_field, value);
      }
    }
  }
  // A failing first row leaves the selection begun: the next begin takes it up.
  return CfgStatus("CdbSelectFirst", table);
}

}  // namespace cdbserver
