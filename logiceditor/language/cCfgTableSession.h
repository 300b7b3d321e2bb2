// One table operation's hold on the table library: its session, the AC it found and the table
// it works on, all closed when the operation ends.
#pragma once

#include <string>

#include "qvcfg.h"

namespace exprit {

// A row that an insert added: its sequence number (-1 when none was added) and its row
// identifier, by which the table's viewers address it.
struct InsertedRow {
  int32_t sequence = -1;
  std::string rowid;
};

class cCfgTableSession {
 public:
  cCfgTableSession(std::string qorv, std::string qvapp) : qorv_(std::move(qorv)), qvapp_(std::move(qvapp)) {}
  ~cCfgTableSession() { CloseAll(); }
  cCfgTableSession(const cCfgTableSession &) = delete;
  cCfgTableSession &operator=(const cCfgTableSession &) = delete;

  // Closes what the record holds, then opens the session of the directories. A session of another
  // release of the product (-28) opens all the same; it counts as failed and is closed here.
  bool OpenSession();
  // The next AC of the task from the one after the last found, ignoring case; null when none.
  QVCFG_AC *FindTaskAC(const char *task);
  // The header table of that name (ignoring case) of the AC, its tables opened; null when none.
  QVCFG_CDB *FindTable(QVCFG_AC *ac, const char *name);
  // The table of that name in the first of up to three ACs of the task that holds it.
  QVCFG_CDB *FindTableOfTask(const char *task, const char *name, int32_t attempts);
  void CloseAll();

  // Whether the tag table holds the name; an array element is looked up by its array's name.
  bool TagExists(const std::string &name);

  // A row of the variables list of the domain (user false: SHARED) in the first RXI AC.
  InsertedRow InsertVariableRow(const std::string &name, bool user);
  // A trigger row in the first of up to three RXI ACs that holds the triggers table.
  InsertedRow InsertTriggerRow(const std::string &trigger, bool user, const std::string &procedure,
                               const std::string &mode);

  QVCFG_SESS *session() const { return session_; }
  // The table a selection was begun on, ended by CloseAll.
  void keep_selection(QVCFG_CDB *table) { selected_ = table; }
  void selection_ended() { selected_ = nullptr; }

 private:
  std::string qorv_, qvapp_;
  QVCFG_SESS *session_ = nullptr;
  QVCFG_CDB *selected_ = nullptr;
  QVCFG_AC *ac_ = nullptr;
  int32_t next_ac_ = 0;
};

}  // namespace exprit
