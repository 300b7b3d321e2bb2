/*
 * Fires an event through the hub with local copies of the arguments and two missing ones, then
 * returns the first copy, so a change made to it during the call reaches the caller.
 */
#include "model/AOObjectServer.h"

namespace templatelib {

com::Variant AOObjectServer::Announce(int32_t code, const com::Variant &object, const com::Variant &extra1,
                              const com::Variant &extra2, const com::Variant &extra3) {
  com::Variant sent = object, first = extra1, second = extra2, third = extra3;
  com::Variant fourth = com::Variant::missing(), fifth = com::Variant::missing();
  AOEventHub->FireEvent(code, sent, first, second, third, fourth, fifth);
  return sent;
}

}  // namespace templatelib
