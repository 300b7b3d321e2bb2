// A template server on a copy of the sample application whose instance tables hold a small tree
// of instantiated objects, written as instantiation writes them (AddInstanceRows) from stored
// templates:
//   Report (a file object, written first): instance 1
//   Pump (a record object, key "K{InstanceNumber}", variable Size): instances 1 (K1) and 2 (K2)
//     below Pump 1: Valve, instance 1 (V1)
//     below Pump 2: Valve, instance 5 (V5), and the Gauges of the members Outlet and Inlet
// Each Pump instance generated the ALMGRP record R<n> and holds Size 10 n; Pump remembers a data
// file for Size.
#pragma once

#include <string>

#include "instance_services_fixture.h"

namespace instancetest {

class InstanceTreeTest : public InstanceServicesTest {
 protected:
  InstanceTreeTest() {
    report_ = stored("Report", qv::AOQorvFile);
    pump_ = stored("Pump", qv::AOQorvRecord, "K{InstanceNumber}", "ALARM/SHARED/ALMGRP", "Size");
    valve_ = stored("Valve", qv::AOQorvRecord, "V{InstanceNumber}");
    const com::Ptr<qv::I_AOObject> gauge = stored("Gauge", qv::AOQorvRecord);

    server_->OpenInstanceRecordsets(app_);
    const com::Ptr<templatelib::AOIObject> root = tree_root();
    const com::Ptr<templatelib::AOIObject> report =
        root->AddChild(report_, server_->GeneratedValues, com::Variant("{REPORT}"));
    report->put_GeneratedFilePath("REPORT.TXT");
    report->put_GeneratedFileRecordPath("FILES/REPORT.TXT");
    report->put_GeneratedFileOwner(qv::AOFileOwnedByOther);
    server_->AddInstanceRows(report);

    const com::Ptr<templatelib::AOIObject> pump =
        root->AddChild(pump_, server_->GeneratedValues, com::Variant("{PUMP}"));
    pump->AddTable("", "ALARM/SHARED/ALMGRP", "");
    for (int32_t n : {1, 2}) {
      pump->put_Instance(n);
      pump->LocateVariableFiles(pump_->FindVariable("Size"), com::Variant(std::to_string(10 * n)));
      pump->SetAOIRowIdentifier("R" + std::to_string(n), "ALARM/SHARED/ALMGRP");
      server_->AddInstanceRows(pump);
      add(pump, valve_, n == 1 ? "{VALVE1}" : "{VALVE2}", n == 1 ? 1 : 5);
    }
    add(pump, member_of(gauge, "Outlet"), "{GAUGE-OUT}", 1);
    add(pump, member_of(gauge, "Inlet"), "{GAUGE-IN}", 1);
    server_->CloseInstanceRecordsets();
    server_->RememberUserResponse(app_, "{PUMP}", "{Size}", qv::AOUserResponseFile, "/data/size.txt", "Size", "");
  }

  // The root above a node of a chain the server built, kept to be released with the others.
  com::Ptr<templatelib::AOIObject> root_of(com::Ptr<templatelib::AOIObject> node) {
    while (node && node->get_Parent()) node = node->get_Parent();
    if (node) roots_.push_back(node);
    return node;
  }

  com::Ptr<qv::I_AOObject> report_, pump_, valve_;

 private:
  // A template stored in the application and read back, as instantiation takes it.
  com::Ptr<qv::I_AOObject> stored(const std::string &name, int32_t kind, const std::string &key = "",
                                  const std::string &table = "", const std::string &variable = "") {
    com::Ptr<qv::I_AOObject> made = created(app_, name, kind);
    made->put_InstanceBaseName(name);
    made->put_InstanceKey(key);
    if (!table.empty()) set_property(made, "TablePath", table);
    if (!variable.empty()) {
      made->get_Variables()->AddVariable(server_->AddTVariableToDatabase(
          app_, "{" + variable + "}", variable, "", data_source(0), presentation(0, variable), ""));
    }
    server_->UpdateObject(made);
    std::string no_name;
    return server_->GetAOObject(app_, made->get_ID(), no_name);
  }
  // Another copy of the template, as a child of that member.
  com::Ptr<qv::I_AOObject> member_of(const com::Ptr<qv::I_AOObject> &T, const std::string &member) const {
    std::string no_name;
    com::Ptr<qv::I_AOObject> copy = server_->GetAOObject(app_, T->get_ID(), no_name);
    copy->put_Member(member);
    return copy;
  }
  void add(const com::Ptr<templatelib::AOIObject> &parent, const com::Ptr<qv::I_AOObject> &T, const std::string &id,
           int32_t instance) const {
    const com::Ptr<templatelib::AOIObject> child = parent->AddChild(T, server_->GeneratedValues, com::Variant(id));
    child->put_Instance(instance);
    server_->AddInstanceRows(child);
  }
};

}  // namespace instancetest
