// The instances of a record template whose records go to the alarm groups of SHARED on a copy of
// the sample, through the configuration database server in a process of its own (the fixture of
// GenerationProcessTest), with the groups read back through that server.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "com/basic.h"
#include "com/create.h"
#include "generation_process_fixture.h"
#include "interfaces/app_obj_write.h"

namespace instancetest {

inline constexpr const char *groups_table = "ALARM/SHARED/ALMGRP";

inline bool generated(const std::string &row_id) {
  return row_id.size() > 2 && row_id.substr(row_id.size() - 2) == "}A";
}

inline Rows sorted(Rows rows) {
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The dispatch ids of events as the fixture lists them.
inline std::vector<std::string> ids(const std::vector<std::string> &events) {
  std::vector<std::string> found;
  for (const std::string &event : events) found.push_back(event.substr(0, event.find('(')));
  return found;
}

class RecordGeneration : public GenerationProcessTest {
 protected:
  RecordGeneration() {
    for (const char *name : {"ParentTablePath", "TablePath", "RecordFieldValues", "RecordFieldAttributes",
                             "DuplicateRecordAction", "DuplicateRecordFields"}) {
      tank_template_->get_Properties()->Add(name, "");
    }
    set("TablePath", groups_table);
    set("DuplicateRecordFields", "GROUP");
  }

  void set(const char *name, const std::string &value) {
    tank_template_->get_Properties()->get_Item(com::Variant(name))->put_Value(value);
  }
  // A new tree of the Tank instance whose record has these field values (and tag attributes)
  // under that rule, its table registered as the record writes find it.
  com::Ptr<templatelib::AOIObject> writer(const std::string &values, const std::string &rule = "0",
                                          const std::string &attributes = "") {
    set("RecordFieldValues", values);
    set("RecordFieldAttributes", attributes);
    set("DuplicateRecordAction", rule);
    com::Ptr<templatelib::AOIObject> G = tank_tree();
    G->get_Parent()->put_Qorv(qorv_);
    G->put_Qorv(qorv_);
    EXPECT_TRUE(server_->FindParentRecord(G));
    return G;
  }
  // A writer of the group whose acknowledge tag is tag, a digital tag of SHARED with that
  // description.
  com::Ptr<templatelib::AOIObject> acknowledged_by(const std::string &group, const std::string &tag,
                                                   const std::string &description = "") {
    return writer("GROUP=" + group + ",DESCR=d,ACKTAG=" + tag + ",HORN=OFF,PRIORITY=5", "0",
                  "ACKTAG='TAGNAME=" + tag + ",TAGDOMAIN=SHARED,TAGTYPE=DIGITAL,TAGDESCR=" + description + "'");
  }
  static std::string row_of(const com::Ptr<templatelib::AOIObject> &G) {
    return com::CStr(G->get_TableRowIDs().array().get({1}));
  }

  com::Ptr<qv::IRecordPath> groups_path() const {
    com::Ptr<qv::IRecordPath> path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    path->SetPathText(app_ + "/" + groups_table);
    return path;
  }
  com::Ptr<qv::IFields> fields_of(const std::string &row_id) {
    com::Ptr<qv::IRecordPath> path = groups_path();
    std::string row = row_id;
    return com::query<qv::IFields>(server_->CDBServer->ReturnRecordFields(path, row).object());
  }
  // The alarm groups of SHARED as the server reads them, each "GROUP|DESCR|<row>", a row the
  // writes generated as "new".
  Rows groups() {
    server_->ConnectCDBServer();
    com::Ptr<qv::IRecordPath> path = groups_path();
    std::string needed, from_first;
    com::Variant values, row_ids;
    int32_t number = 1000;
    server_->CDBServer->ReturnRecords(path, needed, values, row_ids, from_first, number);
    Rows found;
    for (int32_t k = 1; row_ids.is_array() && k <= row_ids.array().ubound(); ++k) {
      const std::string row = com::CStr(row_ids.array().get({k}));
      const com::Ptr<qv::IFields> fields = fields_of(row);
      found.push_back(fields->get_Item(com::Variant("GROUP"))->get_Value() + "|" +
                      fields->get_Item(com::Variant("DESCR"))->get_Value() + "|" + (generated(row) ? "new" : row));
    }
    return found;
  }
  // The groups that writes generated, in order.
  Rows added_groups() {
    Rows found;
    for (const std::string &group : groups()) {
      if (group.ends_with("|new")) found.push_back(group);
    }
    return sorted(found);
  }
  // The questions asked so far, each "form <name>" for a form, a message box whole.
  std::vector<std::string> asked_forms() const {
    std::vector<std::string> forms;
    for (const std::string &question : questions()) {
      forms.push_back(question.rfind("form ", 0) == 0 ? question.substr(0, question.find(' ', 5)) : question);
    }
    return forms;
  }

  // A record template of that name writing groups with these field values (and tag attributes),
  // with entered-value variables of those names, as a client makes and stores it through the
  // shared interface.
  com::Ptr<qv::IAOObject> stored_template(const std::string &name, const std::string &values,
                                          const std::string &attributes = "",
                                          const std::vector<std::string> &variables = {}) {
    std::string description;
    com::Ptr<qv::IAOObject> made = client_->Create(app_, name, "", qv::AOQorvRecord, com::Variant(1), "", description,
                                                   "", "", "", "", "", 0, 1);
    const auto put = [&](const char *property, const std::string &value) {
      made->get_Properties()->get_Item(com::Variant(property))->put_Value(value);
    };
    put("TablePath", groups_table);
    put("DuplicateRecordFields", "GROUP");
    put("DuplicateRecordAction", "0");
    put("RecordFieldValues", values);
    put("RecordFieldAttributes", attributes);
    for (const std::string &variable : variables) add_variable(made, variable);
    EXPECT_TRUE(client_->UpdateObject(made));
    return made;
  }
  // Gives the template a variable stored with that data source (its text form; "" for an entered
  // value).
  void add_variable(const com::Ptr<qv::IAOObject> &made, const std::string &variable, const std::string &source = "") {
    const com::Ptr<qv::IAOTVariable> stored = client_->AddTVariableToDatabase(app_, "", variable, "", source, "", "");
    made->get_Variables()->Add(variable, com::Variant(stored->get_ID()), com::Variant::missing(), nullptr, nullptr, "");
  }
  // Count instances of the stored template of that name, created as a client creates them (added
  // to its object once there is one); CreateIObject's answer.
  std::string create_instances(const std::string &name, int32_t count) {
    std::string parent_path;
    bool feedback = false;
    return client_->CreateIObject(app_, name, "", com::Variant(count), parent_path, feedback);
  }
};

}  // namespace instancetest
