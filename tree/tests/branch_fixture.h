// The namespace of the branch tests, written through the host's namespace into the private
// settings copy (each application's directory is /apps/<name in lower case>):
//
//   HALDREXNS://
//     Workspaces (Workspaces)
//       Plant (Workspace) DisplayName=Plant floor
//         Inst (Qorv) QorvDir=/qorv/d ServerIP=10.0.0.5
//           App1 (Qvapp) QvappDir=/apps/a1
//         App2 (Qvapp) QvappDir=/apps/a2 TreeDomainView=0
//         RefApp (Reference_Object) RefPath=<App1>
//         Folder (Folder) DisplayName=
//         NoDir (Qvapp)
//         BadRef (Reference_Object) RefPath=HALDREXNS://Workspaces/Gone
//       Plant2 (Workspace)
//         App3 (Qvapp) QvappDir=/apps/a3
//     Tag_Explorers (Tag_Explorers)
//     Spare (Workspaces)
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/namespace.h"
#include "settings/settings.h"

namespace treetest {

inline const std::string ns_root = "HALDREXNS://";
inline const std::string ns_workspaces = ns_root + "Workspaces";
inline const std::string ns_plant = ns_workspaces + "/Plant";
inline const std::string ns_inst = ns_plant + "/Inst";
inline const std::string ns_app1 = ns_inst + "/App1";
inline const std::string ns_plant2 = ns_workspaces + "/Plant2";
inline const std::string ns_spare = ns_root + "Spare";
inline const std::string qorv_dir = "/qorv/d";
// The keys of the application nodes APP1 of the installation and REFAPP of the workspace.
inline const std::string plant_app1 = ns_inst + "::APP1";
inline const std::string plant_refapp = ns_plant + "::REFAPP";

// The change is made; its announcement may not reach a relay the test has none of.
inline void expect_made(const host::ChangeOutcome &outcome) {
  EXPECT_NE(host::ChangeResult::refused, outcome.result) << outcome.reason;
}

inline void write_branch_namespace() {
  settings::Changes clear;
  clear.remove_key(host::namespace_key);
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, clear));
  expect_made(host::add_object(ns_root, "Workspaces", "Workspaces"));
  expect_made(host::add_object(ns_workspaces, "Plant", "Workspace", {{"DisplayName", "Plant floor"}}));
  expect_made(host::add_object(ns_plant, "Inst", "Qorv", {{"QorvDir", qorv_dir}, {"ServerIP", "10.0.0.5"}}));
  expect_made(host::add_object(ns_inst, "App1", "Qvapp", {{"QvappDir", "/apps/a1"}}));
  expect_made(host::add_object(ns_plant, "App2", "Qvapp", {{"QvappDir", "/apps/a2"}, {"TreeDomainView", "0"}}));
  expect_made(host::add_object(ns_plant, "RefApp", "Reference_Object", {{"RefPath", ns_app1}}));
  expect_made(host::add_object(ns_plant, "Folder", "Folder", {{"DisplayName", ""}}));
  expect_made(host::add_object(ns_plant, "NoDir", "Qvapp"));
  expect_made(host::add_object(ns_plant, "BadRef", "Reference_Object", {{"RefPath", ns_workspaces + "/Gone"}}));
  expect_made(host::add_object(ns_workspaces, "Plant2", "Workspace"));
  expect_made(host::add_object(ns_plant2, "App3", "Qvapp", {{"QvappDir", "/apps/a3"}}));
  expect_made(host::add_object(ns_root, "Tag_Explorers", "Tag_Explorers"));
  expect_made(host::add_object(ns_root, "Spare", "Workspaces"));
}

}  // namespace treetest
