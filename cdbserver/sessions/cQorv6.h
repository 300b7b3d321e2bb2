// The server class cQorv6 (QorvCDBServer.cQorv6): one object per process, which holds the
// table-access control, the outside helpers, the table-change hub and at most one session of
// the table library. This header is the server's inside: its subsystems add their routines
// here and work on the state below; clients see only the interfaces of the object.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "com/class_factory.h"
#include "com/events.h"
#include "com/object.h"
#include "interfaces/cdb_server.h"
#include "interfaces/fields.h"
#include "interfaces/record_path.h"
#include "interfaces/string_processing.h"
#include "sessions/cfg_constants.h"
#include "sessions/control_events.h"
#include "sessions/structured_errors.h"
#include "writes/pending_events.h"

namespace cdbserver {

class cQorv6 final : public com::Object<cQorv6, qv::_cQorv6, com::IConnectionPointContainer> {
 public:
  // Class_Initialize: a failing step fails the creation with its error.
  cQorv6();
  // Class_Terminate: every step runs, whatever the one before did.
  ~cQorv6() override;

  // _cQorv6
  std::string get_Qorv() override;
  void put_Qorv(const std::string &directory) override;
  com::Ptr<com::IDispatch> get_SessionHandle() override;
  com::Variant MergeRecords(com::Variant &records, com::Variant &records2) override;

  com::Ptr<com::IConnectionPoint> FindConnectionPoint(const std::string &iid) override { return points_.find(iid); }

  // ---- Sessions
  // Closes the AC's tables and the session and forgets the tables; never raises for a status.
  void CloseSession();

  // ---- The control's message-box event: a box with OK and Cancel and the exclamation icon,
  // whatever the style; OK sets answer to 0 (OK for the library), anything else leaves it.
  void qvcfg2_MessageBox(const std::string &caption, const std::string &text, int32_t style, int32_t &answer);

  // ---- Structured error texts
  // Appends "," name "=" value unless value is the absent marker; "," and "=" of the value
  // are escaped.
  void AppendErrorPair(std::string &text, const std::string &name, const std::string &value);
  // The text of a refused write: its message, "||Return Value = " status and the items of the
  // field, its value, the message and the table. table and valerr may be 0.
  std::string FormatValidationError(int32_t table, int32_t valerr, int32_t status,
                                    const com::Variant &field_name = com::Variant::missing(),
                                    const com::Variant &field_value = com::Variant::missing(),
                                    const com::Variant &message = com::Variant::missing());
  // text rebuilt with the names of table (0 for none); text itself when it has no "||" or
  // anything fails.
  com::Variant ReformatErrorDetail(const std::string &text, int32_t table);

  // ---- Change events and tags
  // Sets each array of the pending-event queue to (0 To 0).
  void ClearPendingEvents();
  // Keeps the change-bits texts of the session's tag table (TAGCHGBITS): the label that reads
  // "ON" for on, the label of the entry whose token is "OFF" for off, the last match winning.
  void LoadChangeBitsKeys();

  // ---- State, as long as the object lives
  com::Variant CfgControl;  // the table-access control, called by member name
  int32_t CfgSession = 0;   // 0: no session
  int32_t CfgAC = 0;
  int32_t TopTable = 0;
  int32_t RelatedTable = 0;
  std::string CurrentApplication;
  std::string CurrentACName;
  std::string LastRelatedName;
  std::string InstallDir;
  com::Ptr<qv::IRecordPath> WorkPath;
  com::Ptr<qv::IRecordPath> SparePath;
  com::Ptr<qv::IStringProcessing> Strings;
  com::Ptr<qv::IFileRoutines> Files;
  com::Ptr<qv::IGuidLib> Guids;
  com::Ptr<qv::ITagAttributes> TagAttributes;
  com::Ptr<com::IDispatch> EventHub;  // QorvCDBEvents.QorvEventServer
  CfgConstants Constants;
  bool ASAPMode = false;
  PendingEvents Pending;
  std::array<std::string, 2> ChangeBitsTexts;  // 0: off, 1: on

 private:
  // The items of a structured error text, each the absent marker until it is known.
  struct ErrorItems {
    std::string FldName{absent_marker}, FldValue{absent_marker}, ValFldName{absent_marker},
        ValFldValue{absent_marker}, Msg{absent_marker}, TableName{absent_marker}, ValTableName{absent_marker},
        TagDiff{absent_marker};
  };
  // The items in their order, those that are known.
  void AppendErrorItems(std::string &text, const ErrorItems &items);
  // TableName and ValTableName of table; ValFldName as the title of its field FldName, "|"
  // read as a blank, when it has that field.
  void TakeTableNames(int32_t table, ErrorItems &items);
  void TakeFieldTitle(int32_t table, ErrorItems &items);
  std::string ControlText(const char *method, int32_t handle);
  void Subscribe();
  void Unsubscribe();

  com::ConnectionPoints points_{qv::cQorv6Events::iid};
  com::Ptr<ControlListener> qvcfg2_;
  int32_t qvcfg2_cookie_ = 0;
};

// The class as the program registers and serves it.
extern const com::ClassInfo cqorv6_class;

}  // namespace cdbserver
