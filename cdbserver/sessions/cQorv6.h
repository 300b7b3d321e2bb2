// The server class cQorv6 (QorvCDBServer.cQorv6): one object per process, which holds the
// table-access control, the outside helpers, the table-change hub and at most one session of
// the table library. This header is the server's inside: its subsystems add their routines
// here and work on the state below; clients see only the interfaces of the object.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "com/basic.h"
#include "com/class_factory.h"
#include "com/events.h"
#include "com/late_binding.h"
#include "com/object.h"
#include "interfaces/cdb_server.h"
#include "interfaces/event_hub.h"
#include "interfaces/fields.h"
#include "interfaces/records.h"
#include "interfaces/record_path.h"
#include "interfaces/string_processing.h"
#include "records/ICDBData.h"
#include "records/IQorvForm.h"
#include "records/IQorvGrid.h"
#include "records/IQorvTree.h"
#include "sessions/cfg_constants.h"
#include "sessions/control_events.h"
#include "sessions/structured_errors.h"
#include "writes/IAppObjWrite.h"
#include "writes/ICdbBlockWrite.h"
#include "writes/pending_events.h"
#include "writes/tick_clock.h"

namespace cdbserver {

struct DeepCopyScratch;

class cQorv6 final : public com::Object<cQorv6, qv::_cQorv6, com::IConnectionPointContainer> {
 public:
  // Class_Initialize: a failing step fails the creation with its error.
  cQorv6();
  // Class_Terminate: every step runs, whatever the one before did.
  ~cQorv6() override;

  // _cQorv6
  // The entries of the key file Key/EN/<key_file>.key under the directory that QORV names, as one
  // list of each entry's text before its first "|"; "" when the file cannot be read or key_file
  // is no bare file name.
  std::string RetrieveKeys(const std::string &key_file) override;
  std::string get_Qorv() override;
  void put_Qorv(const std::string &directory) override;
  com::Ptr<com::IDispatch> get_SessionHandle() override;
  com::Variant MergeRecords(com::Variant &records, com::Variant &records2) override;
  bool RenameTag(std::string &qvapp, std::string &source_tag_name, std::string &dest_tag_name) override;

  com::Ptr<com::IConnectionPoint> FindConnectionPoint(const std::string &iid) override { return points_.find(iid); }

  // The interfaces that parts of the object carry (the view interfaces); nullptr for another.
  com::IUnknown *find_interface(const com::Guid &wanted);

  // ---- Sessions
  // Closes the AC's tables and the session and forgets the tables; never raises for a status.
  void CloseSession();
  // Closes the AC's tables and forgets the AC and its tables; the session stays open.
  void ForgetAC();

  // ---- Opening tables from a record path
  // Opens the session, the AC and each level's table of path with their selections, the
  // domain and the last level's filter, and positions on the rows the path names. handle is
  // the deepest table (0 on an error, which is raised again unchanged); the result the status
  // of the last positioning step.
  int32_t OpenRecordPath(com::Ptr<qv::IRecordPath> &path, int32_t &handle);
  // Opens the session of application unless it is open already (the same text); 537 for an
  // application of another release, 515 for another failure.
  void OpenQvapp(std::string &application);
  // Makes an AC current, by number (534 when it cannot be read) or by its title or file base
  // name in any case (517, after closing the session, when none matches); force reopens a
  // current AC of that name.
  void OpenAC(std::string &name, const com::Variant &number, bool &force);
  // Opens the AC's tables again and finds a header table by name (0 when there is none); 520
  // for any failure. Within a SharedACTables the tables it opened stay as they are while open;
  // tables it left open at an earlier call are taken as they are, their selections ended, while
  // the files of the header table and of the tables related to it are still those at their paths.
  int32_t OpenCDBOnly(std::string &table_name);
  // While it lives, the paths that a member opens share one opening of each AC's tables.
  class SharedACTables;
  // A related table of parent by name; the last one found is answered again for its name.
  int32_t OpenRelateCDB(int32_t &parent, std::string &table_name);
  // A text-file entry of the AC by name, 0 when there is none.
  int32_t OpenTextOnly(std::string &entry_name);
  // Begins table's selection with the domain and the items of selection ("SEQUENCE#" for the
  // sequence field, else select fields; others are passed over); the first row's status.
  int32_t ApplySelectionValues(int32_t &table, const std::string &selection, const std::string &domain);
  // The current row's values of the named fields (0 To 2, 0 To n) and, in column 0, the
  // sequence value under "SEQUENCE#".
  com::Variant RetrieveSelectionFields(const com::Variant &table, const std::string &fields);
  // The select-field names, and the parent fields they relate to, that table's related tables
  // need, as one list after an empty first item.
  std::string ReturnNeededSelectionFields(int32_t &cfgcdbp) override;
  // Calls each of table's select fields whose handle the control gives.
  template <class F>
  void ForEachSelectField(int32_t table, F &&each) {
    const int32_t count = CfgStatus("CdbNumSelfld", table);
    for (int32_t s = 0; s < count; ++s) {
      int32_t select_field = 0;
      if (CfgStatus("CdbNthSelfld", table, s, com::Variant::ref(select_field)) == 0) each(select_field);
    }
  }
  // Empties the select fields of table's begun selection that no parent row sets: they keep the
  // value of the last row read, and the seek would start at it.
  void ClearUnrelatedSelectValues(int32_t table);
  // Gives each select field of table that no parent row sets the value value_of answers for its
  // name.
  void SetUnrelatedSelectValues(int32_t table, const std::function<std::string(const std::string &name)> &value_of);
  // Blanks the row identifier of table's record buffer, so the next insert makes a new one.
  void ClearRowID(int32_t table);
  int32_t HeaderCursor = 0;  // the header table OpenCDBOnly looked at last
  // How OpenCDBOnly found the AC's tables: opened afresh, shared within a SharedACTables, or
  // left open by an earlier opening of this server.
  enum class TablesOpening { afresh, shared, kept };
  // Opens the current AC's tables for OpenCDBOnly; shared or kept only with may_keep, else
  // afresh. status gets the last opening's status.
  TablesOpening OpenACTables(int32_t &status, bool may_keep);
  // Puts a header table of tables not opened afresh, and the tables related to it, in the
  // state of a fresh opening, once per opening; false when a file of theirs is no longer the
  // one at its path, so that the tables must be opened afresh.
  bool ReuseHeader(TablesOpening opening, int32_t header);
  // The current AC's header table of that name in any case, or 0.
  int32_t FindHeaderTable(const std::string &table_name);
  // Forgets the header, related and level-1 tables, and which AC's tables are being shared.
  void ForgetOpenedTables();

  // ---- Rows
  // Positions on the row a text names: the first row for a blank text, a record number, or a
  // row identifier (restarting the selection); the positioning status.
  int32_t SelectRow(int32_t &table, const std::string &row);
  // The current row's identifier, or its record number when it has none.
  std::string CurrentRowID(int32_t &table);
  // The 1-based position of the current row in the selection, which is ended after.
  int32_t CountRowsBySkipping(int32_t &table);
  // A sequence value between the row at position and the next one: 0 without a sequence field
  // or after the last row, -1 when no whole number lies between them.
  int32_t SequenceBetweenRows(int32_t &table, const com::Variant &position);
  // The current row as a row of a row block: values from element 1, a name repeated by the
  // field just before it passed over.
  com::Variant RetrieveFieldValues(int32_t &table);
  void SetRecordRowNumber(com::Ptr<qv::IRecord> &record, int32_t &table);
  com::Ptr<qv::IRecord> BuildRecord(int32_t &table);
  void TableDataToArrays(com::Ptr<qv::ITableData> &data, com::Ptr<qv::IRecordPath> &path, com::Variant &values,
                         com::Variant &identifiers);
  // The names and values of table's select fields and the parent fields they relate to, each
  // name once (0 To 2, 0 To k).
  com::Variant ReturnSelectionValues(int32_t &table, bool related_tables, bool own_fields);
  // Whether the row that row names in path's last level, found wherever it is, no longer carries
  // the key values of the parent row that path names; key_values gets the parent's (0 To 2, 0 To k).
  bool ReturnParentKeyValues(com::Ptr<qv::IRecordPath> &path, const std::string &row, com::Variant &key_values);
  void AppendTableToPath(com::Ptr<qv::IRecordPath> &path, int32_t &table);
  com::Ptr<qv::IRecordPath> CloneRecordPath(com::Ptr<qv::IRecordPath> &path);

  // ---- Finding and deleting rows
  // The identifier of the first row after starting_row (from the first row when it is blank)
  // that path's filter admits and whose field matches value: a value ending in "*" is a prefix,
  // any other must equal the field's value. "" when none does. path's filter is its own again
  // afterwards, also after an error.
  com::Variant FindMatchingRow(com::Ptr<qv::IRecordPath> &path, const std::string &field_name,
                               const std::string &field_value, const std::string &starting_row);
  // Deletes every row that path's selection covers (with the rows of related tables that
  // belong to them), then announces each deleted row with event 3 through the hub, in the
  // order of deletion; the rows deleted before an error are announced before it is raised.
  void DeleteAllRecords(com::Ptr<qv::IRecordPath> &path);
  // The file on disk that a file record path names: a system file's own path, the section's
  // existing file, or the file of that name in the section's directory; "" for a path that is
  // no file path or names no section, and for a file name that is not a bare name.
  std::string ReturnFilePath(com::Ptr<qv::IRecordPath> &path);

  // ---- Field definitions
  // The names and values of the current row (0 To 3, 0 To k) of the listed field numbers (all
  // when missing), tag-information columns left out; row 3 the tag attributes when asked for.
  com::Variant RetrieveFields(int32_t &table, const com::Variant &numbers, bool &tag_attributes,
                              com::Ptr<qv::IFields> &fields);
  // The columns RetrieveFields lists of a table's fields: found at the first row read and used
  // for the following rows of the same table within one call, while its fields stay the same.
  struct FieldColumns {
    struct Column {
      int32_t field;
      int32_t position;
      std::string name;
    };
    int32_t table = 0;  // 0 until found
    std::vector<Column> columns;
  };
  // RetrieveFields of every field, the columns found once in columns.
  com::Variant RetrieveFields(int32_t &table, bool &tag_attributes, com::Ptr<qv::IFields> &fields,
                              FieldColumns &columns);
  com::Ptr<qv::IFields> BuildFields(int32_t &table);
  std::string FieldTypeName(int32_t type);
  std::string FieldFlagLetters(int32_t &field);
  std::string FieldNamesToNumbers(const com::Variant &names, com::Ptr<qv::IFields> &fields);
  // The attribute text of the object table's tag of that name (exists True), or the shared
  // attributes holding the name alone (exists False).
  std::string GetTagAttributes(const std::string &tag_name, bool &exists);
  // Whether the object table holds a tag of that name; False at once for "".
  bool TagExists(const std::string &tag_name);
  // The name of the tag of that name as the object table stores it; "" when there is none.
  std::string RetrieveTag(const std::string &tag_name);
  // The tags of the application qvapp whose names begin with tag_name (exactly), in the object
  // table's order, at most maximum of them (-1 for all): (0 To 3, 0 To n), column k holding
  // name, type and attribute text in rows 1 to 3. matching_domain, unless Missing or "", is
  // compared with the first letter of the domain without regard to case; matching_type_list,
  // unless Missing, is a ","-separated list of the types wanted.
  com::Variant ReturnMatchingTagsAsArray(std::string &qvapp, const std::string &tag_name,
                                         const com::Variant &matching_domain,
                                         const com::Variant &matching_type_list, int32_t maximum);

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
  // Adds an entry to the queue: its code, its path (Nothing leaves the element Empty) and its
  // five values as given, Missing for those left out.
  void QueueEvent(int32_t event_type, const com::Ptr<qv::IRecordPath> &path, com::Variant value1,
                  com::Variant value2 = com::Variant::missing(), com::Variant value3 = com::Variant::missing(),
                  com::Variant value4 = com::Variant::missing(), com::Variant value5 = com::Variant::missing());
  // Sends the queued entries as one block event, when there are any, and empties the queue; a
  // failure of the hub other than its being gone leaves the entries queued.
  void FlushEvents(com::Variant block_identifier);
  // One event to the hub at once: values 3 to 5 are sent as omitted.
  void SendEvent(int32_t code, com::Variant path, com::Variant value1, com::Variant value2);
  // Runs send on the hub. A hub that is gone (462) fails no write: the event is dropped with one
  // line on standard error that names it, and a new hub is made, as at start, for the clients
  // that register again. Other errors go to the caller.
  void ToHub(const std::string &event, const std::function<void()> &send);
  // Makes the hub object when there is none; false when it cannot be made.
  bool HubAtHand();
  // The shared record path as a record event names it.
  RecordEvent SharedPathEvent();
  // The event of a change to the row the shared record path names, sent at once or queued for
  // the block: a copy of the path, its text and value 2 (Missing when left out).
  void SendRecordEvent(qv::CdbEventCode code, com::Variant value2);
  void QueueRecordEvent(qv::CdbEventCode code, com::Variant value2 = com::Variant::missing());
  // The event of a change to a tag of application: no path, the application and the tag's name.
  void SendTagEvent(qv::CdbEventCode code, const std::string &application, const std::string &tag_name);
  // Keeps the change-bits texts of the session's tag table (TAGCHGBITS): the label that reads
  // "ON" for on, the label of the entry whose token is "OFF" for off, the last match winning.
  void LoadChangeBitsKeys();
  // The change-bits text for on, or for off.
  std::string ChangeBitsText(bool flag);

  // ---- Tags
  // Creates the tag of the attribute text, or changes the tag of that name (its name trimmed)
  // as tag_write (QV6TagExistOptions) and the rules of attribute_mod_rules allow; 0 when it was
  // written (and announced), 1 when nothing was written. field_name names the caller's field in
  // the error texts; err_message, unless Missing, gets the detail of a refused write, or "".
  int32_t CreateTag(const std::string &tag_name, const std::string &tag_attributes, int32_t tag_write,
                    std::string &field_name, com::Variant &err_message, int32_t &attribute_mod_rules);
  // Puts the attributes of the stored tag in tag into the shared tag attributes, all but the
  // name; their attribute text.
  std::string FillTagAttributes(int32_t tag);
  // Whether every bit of bit is set in rules.
  bool IsModRuleSet(int32_t bit, int32_t rules);
  // The dimension with the larger size of the two at each subscript; existing when they have
  // other numbers of subscripts.
  std::string LargerDimension(const std::string &existing, const std::string &proposed);

  // ---- Renaming a tag
  // Renames source_tag_name of qvapp to dest_tag_name through the library, which carries the new
  // name into every row that names the tag, then announces each such row (event 2 with its
  // values before and after), the old tag gone (6) and the new one (4). True; a refusal raises
  // 539 or 545 and announces nothing. An equal name only checks that the tag exists.
  bool PerformRenameTag(std::string &qvapp, const std::string &source_tag_name, const std::string &dest_tag_name);
  // The cross references of the tag named exactly tag_name, in the order of the name index:
  // (0 To 5, 0 To n), column k task, table name, record number, domain and "" (the row's
  // identifier, which LookupRowIDs fills in).
  com::Variant LookupTagReferences(std::string &qvapp, const std::string &tag_name);
  // For each reference, its row's identifier into references and, in row_list (0 To 2, 0 To n),
  // the row's field-change array with its values now and the heads of the paths under which the
  // views show the row; a reference whose table or row is gone gets empty ones.
  void LookupRowIDs(std::string &qvapp, com::Variant &references, com::Variant &row_list);
  // The field-change array of table's current row: without event_array (0 To 3, 0 To n) with
  // names and values as they are now, dimension_set_out 2; with the array of an earlier call,
  // a copy whose row 3 holds the values now, dimension_set_out 3 (528 when a field name differs
  // at a place both have).
  com::Variant FormatEventArr(int32_t &table, int32_t &dimension_set_out,
                              const com::Variant &event_array = com::Variant::missing());
  // The heads (application/TASK/DOMAIN and the parent levels, each with its row) of the paths
  // under which the views show the row that path names, from element 1; the row's own table
  // follows each when include_table is set. (0 To 0) when the row cannot be had.
  com::Variant RowPathTexts(com::Ptr<qv::IRecordPath> &path, bool include_table);
  // The parent-level texts of every chain of parent rows whose selection holds the row that path
  // names, from element 1 ("" for a row of a header table); path loses levels on the way.
  com::Variant ParentLevelPaths(com::Ptr<qv::IRecordPath> &path, const com::Variant &keys,
                                const com::Variant &selection_values);
  // table itself when it has that name (any case), else the first table of that name below it,
  // depth first; 0 when there is none. path, when given, gets the names from table down to the
  // one found, joined by "/".
  int32_t FindRelatedTable(int32_t table, const std::string &name, std::string *path = nullptr);

  // ---- Deep copy of a record with its related records (writes/deep_copy*.cpp)
  // Opens the scratch database that the client names (native or Windows form) and empties its
  // table Records, keeping the database and a recordset on the table for the copy: 3024 for a
  // file that is not there, 3343 for one that is no database, 3078 when Records is missing or
  // lacks a column of the contract.
  void OpenDeepCopyDatabase(const std::string &database_name);
  // Closes the scratch database of the last copy, when there is one; raises nothing.
  void CloseDeepCopyDatabase();
  // One scratch row of level for each row of table's selection (or for the row row_id names),
  // each followed by the rows of its related tables one level deeper; the selection is ended.
  void DumpRelatedContents(int32_t table, int16_t level, const std::optional<std::string> &row_id = std::nullopt);
  // Adds a scratch row; a sequence text that is no number leaves the column Null. Every failing
  // step is passed over.
  void WriteDeepCopyRow(const std::string &cdb_name, int16_t level, const std::string &field_values,
                        const std::string &selection_values, const std::string &field_attributes, int32_t row_number,
                        const std::string &sequence);
  // Inserts every scratch row, in the order of table name, level, selection and sequence, into
  // the table dest_path addresses or the table of that name below it, with dest_path's domain;
  // each announced with event 1. Refused values and tag conflicts are settled with the user; what
  // ends the paste returns normally.
  void RetrieveRelatedContents(com::Ptr<qv::IRecordPath> &dest_path);
  // The event ProvideFeedback to the client's sinks, while its call waits.
  void RaiseProvideFeedback(const std::string &description, float max, float min, float current);
  std::unique_ptr<DeepCopyScratch> Scratch;

  // ---- Block writes of the tag table
  // 1 when table is the tag table (named OBJECT in any case), else 0.
  int32_t IsObjectTable(int32_t table);
  // Writes rows of the tag table (from starting_index, 1 when Missing) into their tags, found by
  // their stored names: for each written row write_status(i) = 1, last_index_out = i, a tag
  // event and a queued record event; the queue is sent when the block ends or stops. 0, or the
  // number of the reason for stopping (write_status(i) = 2 for a refused tag), its description
  // in error_message.
  int32_t UpdateTagFromRow(const com::Variant &block_identifier, com::Ptr<qv::IRecordPath> &table_path,
                           com::Variant &write_status, const com::Variant &row_ids, const com::Variant &record_values,
                           const com::Variant &changed_fields, const com::Variant &starting_index,
                           int32_t &last_index_out, std::string &error_field, std::string &error_value,
                           std::string &error_message);
  // Deletes the tags of rows of the tag table; delete_status becomes (0 To last) with 1 for a
  // deleted tag and 2 for one the library kept, and the block goes on after a kept one (540).
  // status (the grid's progress) is not called.
  int32_t DeleteTagOfRow(const com::Variant &block_identifier, com::Ptr<qv::IRecordPath> &table_path,
                         com::Variant &delete_status, const com::Variant &row_ids, const com::Variant &starting_index,
                         int32_t &last_index_out, std::string &error_message, const com::Variant &status);

  // ---- State, as long as the object lives
  com::Variant CfgControl;  // the table-access control, called by member name
  int32_t CfgSession = 0;   // 0: no session
  int32_t CfgAC = 0;
  int32_t TopTable = 0;
  int32_t RelatedTable = 0;
  bool ShareACTables = false;  // set by SharedACTables
  int32_t SharedAC = 0;        // the AC whose tables OpenCDBOnly opened while sharing
  // The AC whose tables OpenCDBOnly left open; later calls take them as they are while their
  // files stay those at their paths. Whatever forgets the AC or its session forgets this too.
  int32_t KeptAC = 0;
  // Within a SharedACTables: whether SharedAC's tables were opened afresh, else the header
  // tables put in the state of a fresh opening since they were taken as kept.
  bool SharedAfresh = false;
  std::vector<int32_t> SharedHeaders;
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
  com::Ptr<qv::IQorvEventHub> EventHub;
  CfgConstants Constants;
  bool ASAPMode = false;
  PendingEvents Pending;
  std::array<std::string, 2> ChangeBitsTexts;  // 0: off, 1: on
  std::unique_ptr<TickClock> Clock = MakeTickClock();  // paces the block writers' progress

  // ---- The view interfaces, each a part of the object over this state (records/)
  CDBDataMembers CDBData{*this};
  QorvFormMembers QorvForm{*this};
  QorvGridMembers QorvGrid{*this};
  QorvTreeMembers QorvTree{*this};
  // The block interface (writes/).
  CdbBlockWriteMembers CdbBlockWrite{*this};
  // The interface of generated records and files (writes/).
  AppObjWriteMembers AppObjWrite{*this};

 private:
  // The items of a structured error text, each the absent marker until it is known.
  struct ErrorItems {
    std::string FldName{absent_marker}, FldValue{absent_marker}, ValFldName{absent_marker},
        ValFldValue{absent_marker}, Msg{absent_marker}, TableName{absent_marker}, ValTableName{absent_marker},
        TagDiff{absent_marker};
  };
  // The items in their order, those that are known.
  void AppendErrorItems(std::string &text, const ErrorItems &items);
  // message "||Return Value = " status and the items.
  std::string TagErrorDetail(const std::string &message, int32_t status, ErrorItems items);
  // The detail of a tag write the library refused: with the validation's message (or "Error
  // Editing Tag" when the change could not reach the tables that use the tag) and its field.
  std::string RefusedTagDetail(int32_t status, int32_t valerr, const std::string &field_name,
                               const std::string &name);
  std::string StoredTagAttribute(int32_t tag, int32_t attribute);
  class TagObject;
  void SetTagAttribute(int32_t tag, int32_t attribute, const std::string &value);
  // The type name of the shared tag attributes' type number, in upper case.
  std::string WantedTypeName();
  // Writes every attribute of the shared tag attributes into tag.
  void WriteTagAttributes(int32_t tag);
  // Writes into tag, a stored tag, those attributes of the shared tag attributes that rules allow.
  void ApplyAttributeRules(int32_t tag, int32_t rules);
  // TableName and ValTableName of table; ValFldName as the title of its field FldName, "|"
  // read as a blank, when it has that field.
  void TakeTableNames(int32_t table, ErrorItems &items);
  void TakeFieldTitle(int32_t table, ErrorItems &items);
  std::string ControlText(const char *method, int32_t handle);
  // A control method's answer as a number.
  template <class... A>
  int32_t CfgStatus(const char *method, A &&...args) {
    return com::CLng(com::call(CfgControl, method, std::forward<A>(args)...));
  }
  // The value of a getter with a text out-argument, and its status.
  std::string CfgValue(const char *method, int32_t handle, int32_t *status = nullptr);
  // The columns of the listed field numbers (all when missing), tag-information fields left out;
  // 521 for a number that names no field.
  FieldColumns FindFieldColumns(int32_t &table, const com::Variant &numbers);
  // The current row's names and values of columns, as RetrieveFields gives them.
  com::Variant RowOfColumns(const FieldColumns &columns, bool &tag_attributes, com::Ptr<qv::IFields> &fields);
  // Selects the tag of that name in the object table with tag: 524 when tag could not be made,
  // 539 (the selection ended) when there is no such tag.
  void SelectTagToRename(TagObject &tag, int32_t &object_table, const std::string &name);
  // Sends event 2 for every head of every reference's row that can still be selected, with
  // its values before and after; false when the hub failed, which ends the announcing.
  bool AnnounceRenamedRows(const com::Variant &references, const com::Variant &row_list);
  // Appends, with the items of a key list, its tokens and labels joined by ",".
  void ReadKeyList(int32_t keys, std::string &tokens, std::string &labels);
  void Subscribe();
  void Unsubscribe();
  // Sends event 3 for each row, taking each off the list before it is sent, with WorkPath set
  // to the row.
  void AnnounceDeletedRows(std::deque<std::string> &rows);

  com::ConnectionPoints points_{qv::cQorv6Events::iid};
  com::Ptr<ControlListener> qvcfg2_;
  int32_t qvcfg2_cookie_ = 0;
};

// The class as the program registers and serves it.
extern const com::ClassInfo cqorv6_class;

}  // namespace cdbserver
