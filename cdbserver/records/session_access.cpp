#include "records/session_access.h"

#include <cstdlib>
#include <string>

#include "com/basic.h"
#include "com/late_binding.h"
#include "sessions/cQorv6.h"
#include "tables/numbered_errors.h"

namespace cdbserver {

int32_t OpenCurrentSession(cQorv6 &server) {
  if (server.CfgSession == 0) {
    if (server.CurrentApplication.empty()) {
      const char *qvapp = std::getenv("QVAPP");
      server.CurrentApplication = qvapp != nullptr ? qvapp : "";
    }
    std::string application = server.CurrentApplication;
    server.OpenQvapp(application);
  }
  return server.CfgSession;
}

int32_t MakeACCurrent(cQorv6 &server, const com::Variant &ac, const com::Variant &ac_number, bool &force_refresh) {
  OpenCurrentSession(server);
  if (!ac_number.is_missing()) {
    std::string no_name;
    server.OpenAC(no_name, com::Variant(com::CLng(ac_number)), force_refresh);
  } else {
    std::string name = ac.is_missing() ? std::string() : com::CStr(ac);
    server.OpenAC(name, com::Variant::missing(), force_refresh);
  }
  return server.CfgAC;
}

namespace {

// The level-1 table of a path's level, or 520 when the AC has none of that name: OpenCDBOnly
// answers 0 for it, having walked the header tables without a failing status.
int32_t OpenFirstLevel(cQorv6 &server, std::string &name) {
  const int32_t table = server.OpenCDBOnly(name);
  if (table == 0) {
    std::string source = "cqorv6:OpenCDBOnly||Return Value = 0";
    server.AppendErrorPair(source, "CDBFile", name);
    RaiseNumbered(520, source);
  }
  return table;
}

// The selection is ended on every way out; the AC's tables are closed too, so that the next
// member opens them afresh, unless keep_open hands them to the member's own next opening.
com::Ptr<qv::IFields> Describe(cQorv6 &server, const com::Ptr<qv::IRecordPath> &path, bool keep_open) {
  int32_t table = 0;
  auto end_selection = [&] {
    if (table != 0) com::call(server.CfgControl, "CdbSelectEnd", table);
  };
  auto forget_ac = [&] {
    end_selection();
    server.ForgetAC();
  };
  try {
    std::string application = path->get_Application();
    server.OpenQvapp(application);
    std::string task = path->get_Task();
    bool force = false;
    server.OpenAC(task, com::Variant::missing(), force);
    int16_t levels = 0;
    path->LevelCount(levels);
    for (int32_t i = 1; i <= levels; ++i) {
      std::string name;
      path->Part(i, name);
      if (i == 1) {
        table = server.TopTable = OpenFirstLevel(server, name);
      } else {
        int32_t parent = table;
        table = server.RelatedTable = server.OpenRelateCDB(parent, name);
      }
    }
    com::Ptr<qv::IFields> fields = server.BuildFields(table);
    if (keep_open) {
      end_selection();
    } else {
      forget_ac();
    }
    return fields;
  } catch (const com::Error &) {
    try {
      forget_ac();
    } catch (const com::Error &) {
      // The error that ended the description is the one the caller hears of.
    }
    throw;
  }
}

}  // namespace

com::Ptr<qv::IFields> DescribeFields(cQorv6 &server, const com::Ptr<qv::IRecordPath> &path) {
  return Describe(server, path, false);
}

com::Ptr<qv::IFields> DescribeFieldsForOpening(cQorv6 &server, const com::Ptr<qv::IRecordPath> &path) {
  return Describe(server, path, server.ShareACTables);
}

}  // namespace cdbserver
