// The namespace of the host tests, written through the library into the private settings copy:
//
//   HALDREXNS://
//     Workspaces (Workspaces)
//       Sample (Workspace) DisplayName=Sample workspace
//         Quorvane (Qorv) QorvDir=/opt/qorv ServerIP=localhost
//           SampleApp (Qvapp) QvappDir=/apps/sample
//     Tag_Explorers (Tag_Explorers)
//
// with a schema entry for Qvapp. The relay is held meanwhile, so its hub starts once.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "com/create.h"
#include "host/namespace.h"
#include "interfaces/ao_event_hub.h"
#include "settings/settings.h"

namespace hosttest {

inline const std::string sample = "HALDREXNS://Workspaces/Sample";
inline const std::string installation = sample + "/Quorvane";
inline const std::string application = installation + "/SampleApp";

inline std::string file_text(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void expect_done(const host::ChangeOutcome &outcome) {
  EXPECT_EQ(host::ChangeResult::done, outcome.result) << outcome.reason;
}

inline void write_fixture_namespace() {
  com::Variant relay = com::CreateObject(qv::ao_event_hub_progid);
  settings::Changes clear;
  clear.remove_key(host::namespace_key);
  const std::string schema = std::string(host::namespace_key) + "\\Schema\\Qvapp";
  clear.set_value(schema, "MandatoryProperties", "QvappDir");
  clear.set_value(schema, "OptionalProperties", "TreeDomainView, DisplayName");
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, clear));
  expect_done(host::add_object("HALDREXNS://", "Workspaces", "Workspaces"));
  expect_done(host::add_object("HALDREXNS://Workspaces", "Sample", "Workspace", {{"DisplayName", "Sample workspace"}}));
  expect_done(host::add_object(sample, "Quorvane", "Qorv", {{"QorvDir", "/opt/qorv"}, {"ServerIP", "localhost"}}));
  expect_done(host::add_object(installation, "SampleApp", "Qvapp", {{"QvappDir", "/apps/sample"}}));
  expect_done(host::add_object("HALDREXNS://", "Tag_Explorers", "Tag_Explorers"));
}

}  // namespace hosttest
