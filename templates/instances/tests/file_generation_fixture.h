// A stored file template Report whose instances write their text files through the configuration
// database server in its own process (which places them by the sample's REPORTS entry, in the
// domain's gen directory), announced through the table-change hub to a sink in this process: a
// separate file per instance, "head {Name}|", "line {Note}|", "foot {Name}", base name {Group}.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "ado/command.h"
#include "generation_process_fixture.h"

namespace instancetest {

inline constexpr const char *report_id = "{Report}";

class FileGeneration : public GenerationProcessTest {
 protected:
  FileGeneration() {
    sql("INSERT INTO ClassDefinitions (ID, ObjectName, ObjectType, InstanceBaseName) VALUES ('{Report}', 'Report', 1, "
        "'{Group}')");
    sql("INSERT INTO ClassFileObjects (ID) VALUES ('{Report}')");
    set("FileRecordPath", "MATHLOGIC/SHARED/REPORTS!$FILENAME={Name}.txt");
    set("FileHeaderText", "head {Name}|");
    set("InstanceText", "line {Note}|");
    set("FileFooterText", "foot {Name}");
    set("FileObjectCreation", "1");
    set("FileExistsAction", "0");
  }

  // A property of the stored template; the nodes made afterwards take it.
  void set(const std::string &name, const std::string &value) const {
    ado::Connection connection;
    connection.Open(database());
    ado::Command(connection, "UPDATE ClassFileObjects SET " + name + " = ? WHERE ID = ?")
        .Append(com::Variant(value))
        .Append(com::Variant(std::string(report_id)))
        .Execute();
  }

  // A node of the stored template below the root, standing for the instantiated object id.
  com::Ptr<templatelib::AOIObject> report(const std::string &id = "{REPORT-1}") {
    std::string no_name;
    const com::Ptr<qv::I_AOObject> AO = server_->GetAOObject(app_, report_id, no_name);
    for (const char *name : {"Group", "Name", "Note"}) {
      AO->get_Variables()->Add(name, com::Variant(std::string("{") + name + "}"), com::Variant::missing(), nullptr,
                               nullptr, "");
    }
    return tank_->get_Parent()->AddChild(AO, server_->GeneratedValues, com::Variant(id));
  }

  // Moves G to instance n with those values, writes its file output and its instance rows.
  bool generate(const com::Ptr<templatelib::AOIObject> &G, int32_t n, const std::string &name,
                const std::string &note, const std::string &group = "G") const {
    G->put_Instance(n);
    const com::Ptr<qv::I_AOObject> AO = G->get_AppObject();
    G->LocateVariableFiles(AO->FindVariable("Group"), com::Variant(group));
    G->LocateVariableFiles(AO->FindVariable("Name"), com::Variant(name));
    G->LocateVariableFiles(AO->FindVariable("Note"), com::Variant(note));
    const bool done = server_->WriteInstanceFiles(G);
    server_->OpenInstanceRecordsets(app_);
    server_->AddInstanceRows(G);
    server_->CloseInstanceRecordsets();
    return done;
  }

  std::string gen(const std::string &name) const { return app_ + "/SHARED/gen/" + name; }
  static void write(const std::string &path, const std::string &contents) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents;
  }
  std::string record_path(const std::string &file) const {
    return app_ + "/MATHLOGIC/SHARED/REPORTS!$FILENAME=" + file;
  }
  // The table-change hub's events of a file written (code 7) or removed (code 8), as the sink
  // receives them.
  std::string updated(const std::string &file) const {
    return "8(3):<" + record_path(file) + ">," + record_path(file) + "," + file;
  }
  std::string deleted(const std::string &file) const {
    return "9(3):<" + record_path(file) + ">," + record_path(file) + "," + file;
  }
};

}  // namespace instancetest
