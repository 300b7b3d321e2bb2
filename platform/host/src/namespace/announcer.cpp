/*
 * Creates the event hub and fires one event for a change already committed; a com::Error from
 * either step comes back as text, because the change stands whether or not the trees hear of it.
 */
#include "announcer.h"

#include "com/create.h"
#include "interfaces/ao_event_hub.h"
#include "interfaces/namespace_events.h"

namespace host::ns {

std::optional<std::string> announce(Announcement announcement) {
  try {
    com::Ptr<qv::INSEventHub> relay = com::create<qv::INSEventHub>(qv::ao_event_hub_progid);
    com::Variant nothing{com::Ptr<com::IDispatch>()};
    relay->FireEvent(announcement.code, nothing, announcement.path, announcement.class_name, announcement.property,
                     announcement.new_value, announcement.old_value);
    return std::nullopt;
  } catch (const com::Error &error) {
    return "The change is made, but the trees were not told of it: " + error.description();
  }
}

}  // namespace host::ns
