// A template server for the tree's tests (registered by a test under the template server's own
// ProgID in its private settings): it answers the questions the tree asks from a script and
// records each one. The test links this library and the automation layer loads it again by its
// path, so both see the one script.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "com/error.h"
#include "interfaces/qorv7defns.h"

namespace treetest {

inline constexpr char ao_server_double_clsid[] = "{3E1F7B52-9C4A-4D18-B6E0-5A2C8D71F094}";

struct AOServerScript {
  // Each question as "Member(arg, arg, ...)".
  std::vector<std::string> calls;
  // ReturnChildren's answers by "container|id|member"; any other question answers an empty
  // collection.
  std::map<std::string, com::Ptr<qv::IAOObjects>> children;
  com::Ptr<qv::IAOTVariables> variables, constants;
  // ReturnIChildren's answers by "id|number" (Nothing for any other) and GetIObject's by
  // instance identifier.
  std::map<std::string, com::Ptr<qv::IAOIObjects>> instance_children;
  std::map<std::string, com::Ptr<qv::IAOIObject>> objects;
  // Raised by every ReturnChildren, and by RegisterForEvents, while set.
  std::optional<com::Error> children_failure, events_failure;
  // Servers made, and the event object each RegisterForEvents hands out.
  int made = 0;
  com::Ptr<com::IDispatch> events;
};

// The one script; the next test starts from a fresh one.
[[gnu::visibility("default")]] AOServerScript &ao_server_script();
[[gnu::visibility("default")]] void reset_ao_server_script();

}  // namespace treetest
