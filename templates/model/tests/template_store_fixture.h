// A template server on a new application whose instance database is open, with ways to put rows
// into it, to make the text forms of variable settings and to listen to the hub from a process
// of its own.
#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "com/late_binding.h"
#include "interfaces/template_data.h"
#include "model/AOObjectServer.h"
#include "server_fixture.h"

namespace servertest {

class TemplateStoreTest : public ServerTest {
 protected:
  TemplateStoreTest() { server_->OpenInstanceDatabase(app_); }

  void sql(const std::string &statement) const { change(database(), statement); }
  // Every later write of the table's rows is refused, as a full disk or a locked file would.
  void refuse_writes(const std::string &table) const {
    for (const char *event : {"INSERT", "UPDATE", "DELETE"}) {
      sql(std::string("CREATE TRIGGER refuse_") + event + " BEFORE " + event + " ON " + table +
          " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
  }

  // The text form of a data source of that kind (and scope and value, for a constant).
  static std::string data_source(int32_t kind, int32_t scope = 0, const std::string &constant = "") {
    auto settings = com::create<qv::ITemplateReplication>("QorvCDBObjects.cTemplateReplication");
    settings->put_Kind(kind);
    if (scope != 0) settings->put_Scope(scope);
    settings->put_ConstantValue(constant);
    return settings->get_TextForm();
  }
  static std::string presentation(int32_t kind, const std::string &prompt) {
    auto settings = com::create<qv::ITemplatePresentation>("QorvCDBObjects.cTemplatePresentation");
    settings->put_Kind(kind);
    settings->put_PromptText(prompt);
    return settings->get_TextForm();
  }
  // A variable row; texts are quoted, "NULL" stands as it is.
  void variable_row(const std::string &id, const std::string &name, const std::string &value = "NULL",
                    const std::string &data_source_text = "", const std::string &description = "NULL") const {
    auto quoted = [](const std::string &text) { return text == "NULL" ? text : "'" + text + "'"; };
    sql("INSERT INTO ClassTVariableDefinitions VALUES (" + quoted(id) + ", " + quoted(name) + ", " + quoted(value) +
        ", " + quoted(data_source_text) + ", '', " + quoted(description) + ")");
  }

  // A template row of that ID, name and kind, its other columns Null.
  void template_row(const std::string &id, const std::string &name, int32_t kind = 0) const {
    sql("INSERT INTO ClassDefinitions (ID, ObjectName, ObjectType) VALUES ('" + id + "', '" + name + "', " +
        std::to_string(kind) + ")");
  }
  // A link of ClassRelationships; "NULL" stands as it is.
  void link(const std::string &container, const std::string &parent, const std::string &parent_member,
            const std::string &child, const std::string &child_member) const {
    auto quoted = [](const std::string &text) { return text == "NULL" ? text : "'" + text + "'"; };
    sql("INSERT INTO ClassRelationships VALUES (" + quoted(container) + ", " + quoted(parent) + ", " +
        quoted(parent_member) + ", " + quoted(child) + ", " + quoted(child_member) + ")");
  }
  Rows links() const {
    return rows(database(), "SELECT ContainerID, ParentID, ParentMember, ChildID, ChildMember FROM ClassRelationships "
                            "ORDER BY rowid");
  }

  // A new template of the server's in qvapp, made through its interface, with the empty
  // properties of its kind; not stored.
  com::Ptr<qv::I_AOObject> created(const std::string &qvapp, const std::string &name, int32_t kind) {
    com::Variant server(com::Ptr<com::IDispatch>(server_->dispatch()));
    return com::query<qv::I_AOObject>(com::call(server, "Create", qvapp, name, "a " + name, kind).object());
  }
  static void set_property(const com::Ptr<qv::I_AOObject> &ao, const std::string &name, const std::string &value) {
    ao->get_Properties()->get_Item(com::Variant(name))->put_Value(value);
  }

  // A client of the hub in a process of its own, listening.
  static com::Variant listener() {
    com::Variant peer = com::CreateObject("AOHubTestPeer.Peer");
    com::call(peer, "Listen");
    return peer;
  }
  // What the listener received ("dispid(count):arguments" a line, an object as <its Name>),
  // once it has n events; "" when they do not come within 10 s.
  static std::string heard(const com::Variant &peer, int32_t n) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (com::CLng(com::get(peer, "Count")) < n) {
      if (std::chrono::steady_clock::now() > deadline) return "";
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return com::CStr(com::get(peer, "Log"));
  }

  com::Ptr<templatelib::AOObjectServer> server_ = com::make<templatelib::AOObjectServer>();
};

}  // namespace servertest
