// The single change events: one call of the hub per change, values the sender leaves out sent
// as omitted arguments.
#include <cstdio>

#include "com/basic.h"
#include "com/create.h"
#include "sessions/cQorv6.h"

namespace cdbserver {

using com::Variant;

namespace {

constexpr int32_t record_text_kind = 1;

}  // namespace

// Connects only when needed. A failed create is swallowed and answered with false, so the hub
// stays empty and the next event tries again.
bool cQorv6::HubAtHand() {
  if (EventHub) return true;
  try {
    EventHub = com::create<qv::IQorvEventHub>(qv::event_hub_progid);
  } catch (const com::Error &) {
  }
  return static_cast<bool>(EventHub);
}

// Runs send at most once, and at once, so the references its lambda holds stay valid. The event
// text serves only the stderr line.
void cQorv6::ToHub(const std::string &event, const std::function<void()> &send) {
  if (HubAtHand()) {
    try {
      send();
      return;
    } catch (const com::Error &error) {
      // Any other error reaches the caller with the hub kept. A dead hub must be dropped, or
      // HubAtHand would go on answering true for it.
      if (error.number() != com::err::server_unavailable) throw;
      EventHub.reset();
    }
  }
  std::fprintf(stderr, "QorvCDBServer: the table-change hub is gone; %s is lost\n", event.c_str());
  std::fflush(stderr);
  // Reconnects for the next event; the lost one is not sent again.
  HubAtHand();
}

void cQorv6::SendEvent(int32_t code, Variant path, Variant value1, Variant value2) {
  Variant value3 = Variant::missing(), value4 = Variant::missing(), value5 = Variant::missing();
  // Only a text value1 is named: code 7 with "Pump" logs as "event 7 (Pump)".
  const std::string named = value1.type() == com::VarType::String ? " (" + com::CStr(value1) + ")" : std::string();
  ToHub("event " + std::to_string(code) + named,
        [&] { EventHub->FireEvent(code, path, value1, value2, value3, value4, value5); });
}

RecordEvent cQorv6::SharedPathEvent() {
  RecordEvent event{CloneRecordPath(WorkPath), {}};
  WorkPath->PathText(true, false, record_text_kind, false, event.text);
  return event;
}

void cQorv6::SendRecordEvent(qv::CdbEventCode code, Variant value2) {
  RecordEvent event = SharedPathEvent();
  SendEvent(code, Variant(event.path), Variant(event.text), std::move(value2));
}

void cQorv6::QueueRecordEvent(qv::CdbEventCode code, Variant value2) {
  RecordEvent event = SharedPathEvent();
  QueueEvent(code, event.path, Variant(event.text), std::move(value2));
}

void cQorv6::SendTagEvent(qv::CdbEventCode code, const std::string &application, const std::string &tag_name) {
  SendEvent(code, Variant::nothing(), Variant(application), Variant(tag_name));
}

}  // namespace cdbserver
