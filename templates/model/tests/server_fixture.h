// A template server's test: its own settings and prompts, a copy of the sample application and
// a blank instance database of its own, which the instance folder's node class names.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ado/command.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/testing/com_environment.h"
#include "interfaces/node_class.h"
#include "model/AOObjectServer.h"
#include "schema/instance_schema.h"
#include "settings/settings.h"
#include "temp_dir.h"
#include "templatelib/ao_constants.h"

namespace servertest {

using Rows = std::vector<std::string>;

class ServerTest : public com::testing::ComTest {
 protected:
  ServerTest() {
    std::filesystem::copy(std::string(QV_SAMPLES_DIR) + "/app", app_, std::filesystem::copy_options::recursive);
    std::filesystem::remove(database());
    dir_.mkdir("install/Bin");
    templatelib::WriteBlankInstanceDatabase(blank_);
    set_blank_property(blank_);
  }

  static void set_blank_property(const std::string &value) {
    settings::Changes changes;
    changes.set_value(std::string(templatelib::node_classes_key) + "\\" + templatelib::instance_folder_class +
                          "\\Properties",
                      templatelib::blank_database_property, value);
    ASSERT_EQ(settings::apply(settings::Scope::machine, changes), settings::Status::ok);
  }
  // The property as a node class loaded now reads it.
  static std::string blank_property() {
    auto folder = com::create<qv::INodeClass>("QorvContextMenus.QorvNodeClass");
    folder->Load(qv::machine_hive, templatelib::node_classes_key, templatelib::instance_folder_class);
    return folder->get_Properties()->get_Item(com::Variant(templatelib::blank_database_property))->get_Value();
  }

  std::string database() const { return app_ + "/APPOBJ/AOInstances.mdb"; }

  // The rows of a query on a database file, each as its values joined by "|", Null as "NULL".
  static Rows rows(const std::string &file, const std::string &query, ado::ConnectModeEnum mode = ado::adModeRead) {
    ado::Connection connection;
    connection.Open(file, mode);
    ado::Recordset found;
    found.Open(query, connection);
    Rows lines;
    for (; !found.IsEOF(); found.MoveNext()) {
      std::string line;
      for (int32_t i = 0; i < found.Fields().Count(); ++i) {
        com::Variant value = found.Fields().Item(i).Value();
        line += (i > 0 ? "|" : "") + (value.is_null() ? std::string("NULL") : com::CStr(value));
      }
      lines.push_back(line);
    }
    return lines;
  }
  // Runs a statement on a database file.
  static void change(const std::string &file, const std::string &statement) {
    ado::Connection connection;
    connection.Open(file);
    ado::Command(connection, statement).Execute();
  }

  Rows root_rows() const {
    return rows(database(), "SELECT ID, ObjectName, Description, ObjectType, DefaultNumberofInstances, ParameterString "
                            "FROM ClassDefinitions ORDER BY rowid");
  }
  static Rows expected_roots() {
    return {"TemplateLibRoot|TemplateLibRoot|TemplateLibRoot|0|1|NULL",
            "TemplateLibConfigObjRoot|TemplateLibConfigObjRoot|TemplateLibConfigObjRoot|0|1|NULL",
            "TemplateLibFileObjRoot|TemplateLibFileObjRoot|TemplateLibFileObjRoot|0|1|NULL"};
  }
  // How often the log holds text.
  size_t asked(const std::string &text) const {
    std::string log = environment_.log();
    size_t count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
  }

  TempDir dir_;
  std::string app_ = dir_ / "app";
  std::string blank_ = dir_ / "install/Bin/BlankInstanceDB.mdb";
};

inline constexpr const char *locate_question =
    "msgbox \"Empty Instance Database not found.  Do you want to locate it?\" style=36";
inline constexpr const char *not_found_box = "msgbox \"Error finding instance database\" style=16";

}  // namespace servertest
