#include "records/table_lists.h"

#include <set>
#include <string>

#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "records/control_calls.h"
#include "sessions/cQorv6.h"

namespace cdbserver {

using com::Variant;

namespace {

// A list grown by one entry at a time; with needed fields each entry has a third part, the
// fields that the table's own related tables select on.
class EntryList {
 public:
  explicit EntryList(bool with_needed_fields = false)
      : parts_(with_needed_fields ? 3 : 2), list_(com::VarType::Variant, {{0, parts_}, {0, 0}}) {}

  int32_t Add(const std::string &name, const std::string &title) {
    const int32_t k = list_.ubound(2) + 1;
    list_.redim_preserve({{0, parts_}, {0, k}});
    list_.set({1, k}, Variant(name));
    list_.set({2, k}, Variant(title));
    return k;
  }
  void AddTable(cQorv6 &server, int32_t table) {
    const int32_t k = Add(ControlText(server, "CdbGetName", table), ControlText(server, "CdbGetTitle", table));
    if (parts_ < 3) return;
    list_.set({3, k}, Variant(server.ReturnNeededSelectionFields(table)));
    // The tree opens a listed table afresh when it loads it; no selection is left on it.
    ControlStatus(server, "CdbSelectEnd", table);
  }
  Variant Answer() { return Variant(std::move(list_)); }

 private:
  int32_t parts_;
  com::Array list_;
};

Variant RelatedTables(cQorv6 &server, int32_t table, EntryList list) {
  const int32_t count = ControlStatus(server, "CdbNumRelatecdb", table);
  for (int32_t i = 0; i < count; ++i) {
    int32_t related = 0;
    ControlStatus(server, "CdbNthRelatecdb", table, i, Variant::ref(related));
    list.AddTable(server, related);
  }
  return list.Answer();
}

Variant HeaderTables(cQorv6 &server, EntryList list) {
  const int32_t count = ControlStatus(server, "AcNumHdrcdb", server.CfgAC);
  for (int32_t i = 0; i < count; ++i) {
    int32_t header = 0;
    ControlStatus(server, "AcNthHdrcdb", server.CfgAC, i, Variant::ref(header));
    list.AddTable(server, header);
  }
  return list.Answer();
}

const std::set<std::string> &ReservedTasks() {
  static const std::set<std::string> names{"object",   "type",   "xref",     "domain",   "gedant",
                                           "global",   "gclasses", "gconfig", "uclasses", "ndisp"};
  return names;
}

}  // namespace

Variant RelatedTableList(cQorv6 &server, int32_t table) { return RelatedTables(server, table, EntryList()); }

Variant HeaderTableList(cQorv6 &server) { return HeaderTables(server, EntryList()); }

Variant NeededTableList(cQorv6 &server, int32_t table) { return RelatedTables(server, table, EntryList(true)); }

Variant NeededHeaderTableList(cQorv6 &server) { return HeaderTables(server, EntryList(true)); }

Variant TaskList(cQorv6 &server, com::Ptr<qv::IRecordPath> &path) {
  try {
    std::string application = path->get_Application();
    server.OpenQvapp(application);
  } catch (const com::Error &) {
    server.CloseSession();
    throw;
  }
  EntryList list;
  // From here on a failing step is passed over and the listing goes on.
  int32_t count = 0;
  try {
    count = ControlStatus(server, "SessNumAc", server.CfgSession);
  } catch (const com::Error &) {
  }
  for (int32_t i = 0; i < count; ++i) {
    try {
      int32_t ac = 0;
      // A number the session cannot hand out adds no entry.
      if (ControlStatus(server, "SessNthAc", server.CfgSession, i, Variant::ref(ac)) != 0 || ac == 0) continue;
      server.CfgAC = ac;
      const std::string name = server.Files->BaseName(ControlText(server, "AcGetFilename", ac));
      if (ReservedTasks().contains(com::LCase(name))) continue;
      list.Add(com::UCase(name), ControlText(server, "AcGetTitle", ac));
    } catch (const com::Error &) {
    }
  }
  try {
    server.CloseSession();
  } catch (const com::Error &) {
  }
  return list.Answer();
}

}  // namespace cdbserver
