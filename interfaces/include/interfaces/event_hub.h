// The table-change hub QorvCDBEvents.QorvEventServer: the server sends each change through
// IQorvEventHub, the editors through IQorvEventSender; every client registers for an event
// object (IQorvEventServer) and connects its sink (IQorvEventServerEvents) to the object's
// connection point. The hub passes every event to every registered object whose EventsEnabled
// is True; the category given at registration selects nothing.
#pragma once

#include <string>

#include "com/member_table.h"

namespace qv {

inline constexpr const char *event_hub_progid = "QorvCDBEvents.QorvEventServer";

// Codes of the changes the hub passes on; a code not listed reaches nobody.
enum CdbEventCode : int32_t {
  CDB_ADDED_RECORD = 1,
  CDB_UPDATED_RECORD = 2,
  CDB_DELETED_RECORD = 3,
  CDB_ADDED_TAG = 4,
  CDB_UPDATED_TAG = 5,
  CDB_DELETED_TAG = 6,
  CDB_UPDATED_FILE = 7,
  CDB_DELETED_FILE = 8,
  CDB_MOVED_RECORD = 9,
};

// The per-client event object that RegisterForEvents answers.
class IQorvEventServer : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{7C52F4ED-380A-11D4-91A7-0050DA2B1839}")
  // The delivery switch: while False nothing reaches this object's sinks (True at first).
  virtual bool get_EventsEnabled() = 0;
  virtual void put_EventsEnabled(bool enabled) = 0;
  // Disconnects every sink and takes the object off the hub; events fired later never reach it.
  virtual void Close() = 0;
};

// What the server calls. Values a sender leaves out are passed as Missing.
class IQorvEventHub : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{FEE31944-3D9C-11D3-B3CB-00600888A5C6}")
  virtual com::Ptr<IQorvEventServer> RegisterForEvents(int32_t category) = 0;
  // Returns once the event is queued for every registered object. path: a record path object,
  // or Nothing for tag events.
  virtual void FireEvent(int32_t &code, com::Variant &path, com::Variant &value1, com::Variant &value2,
                         com::Variant &value3, com::Variant &value4, com::Variant &value5) = 0;
  // One event of a whole block: its entries are elements 1 .. NumberOfEvents of the arrays.
  virtual void FireBlockEvent(const com::Variant &block_identifier, int32_t number_of_events,
                              com::Variant &event_types, com::Variant &objects, com::Variant &parameters1,
                              com::Variant &parameters2, com::Variant &parameters3, com::Variant &parameters4,
                              com::Variant &parameters5) = 0;
};

// What the tag editor and the logic editor call.
class IQorvEventSender : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{7C52F4F1-380A-11D4-91A7-0050DA2B1839}")
  virtual com::Ptr<IQorvEventServer> RegisterForEvents(int32_t category) = 0;
  virtual void FireEvent(int32_t code, const com::Variant &path, const com::Variant &value1,
                         const com::Variant &value2, const com::Variant &value3, const com::Variant &value4,
                         const com::Variant &value5) = 0;
};

// The events of an event object, with their dispatch ids. Record events carry the record path
// object, its text (value 1) and value 2; tag events value 1 (the application) and value 2 (the
// tag name). Values a sender left out arrive as Missing.
class IQorvEventServerEvents : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{7C52F4EE-380A-11D4-91A7-0050DA2B1839}")
  virtual void AddedRecord(const com::Variant &path, const com::Variant &path_string,
                           const com::Variant &added_after_row) = 0;                                  // 1
  virtual void UpdatedRecord(const com::Variant &path, const com::Variant &path_string,
                             const com::Variant &changed_fields) = 0;                                 // 2
  virtual void DeletedRecord(const com::Variant &path, const com::Variant &path_string) = 0;           // 3
  virtual void MovedRecord(const com::Variant &path, const com::Variant &path_string,
                           const com::Variant &changed_fields) = 0;                                   // 4
  virtual void AddedTag(const com::Variant &application, const com::Variant &tag_name) = 0;            // 5
  virtual void UpdatedTag(const com::Variant &application, const com::Variant &tag_name) = 0;          // 6
  virtual void DeletedTag(const com::Variant &application, const com::Variant &tag_name) = 0;          // 7
  virtual void UpdatedFile(const com::Variant &path, const com::Variant &path_string,
                           const com::Variant &file_name) = 0;                                        // 8
  virtual void DeletedFile(const com::Variant &path, const com::Variant &path_string,
                           const com::Variant &file_name) = 0;                                        // 9
  virtual void BlockEvent(const com::Variant &block_identifier, const com::Variant &number_of_events,
                          const com::Variant &event_types, const com::Variant &objects,
                          const com::Variant &parameters1, const com::Variant &parameters2,
                          const com::Variant &parameters3, const com::Variant &parameters4,
                          const com::Variant &parameters5) = 0;                                       // 10
};

namespace detail {
// Whether the typed proxies of the hub's interfaces are there, which they are once the library
// that holds them is loaded. Every program that includes this header refers to it, so that the
// library stays linked even where the program names none of its other symbols.
bool event_hub_proxies();
inline const bool event_hub_proxies_loaded = event_hub_proxies();
}  // namespace detail

// A sink that handles only some events derives from this and overrides those.
class QorvEventSinkBase : public IQorvEventServerEvents {
 public:
  void AddedRecord(const com::Variant &, const com::Variant &, const com::Variant &) override {}
  void UpdatedRecord(const com::Variant &, const com::Variant &, const com::Variant &) override {}
  void DeletedRecord(const com::Variant &, const com::Variant &) override {}
  void MovedRecord(const com::Variant &, const com::Variant &, const com::Variant &) override {}
  void AddedTag(const com::Variant &, const com::Variant &) override {}
  void UpdatedTag(const com::Variant &, const com::Variant &) override {}
  void DeletedTag(const com::Variant &, const com::Variant &) override {}
  void UpdatedFile(const com::Variant &, const com::Variant &, const com::Variant &) override {}
  void DeletedFile(const com::Variant &, const com::Variant &, const com::Variant &) override {}
  void BlockEvent(const com::Variant &, const com::Variant &, const com::Variant &, const com::Variant &,
                  const com::Variant &, const com::Variant &, const com::Variant &, const com::Variant &,
                  const com::Variant &) override {}
};

}  // namespace qv
