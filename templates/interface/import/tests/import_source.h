// The import dialog's tests: a second application whose instance database, made through the
// library's own members, is the source, and the dialog loaded from it for the test's application.
//
//   R1 (V1, V2), R2 (V1): record templates; F1 (V3, a text file): a file template
//   A1 holds R1 under the member "m1" and A2; A2 holds R2 and F1; A3 holds R1
//   A4 and A5 hold each other; G1 is a group; V4 is used by no template, V5 neither and is named
//   as V1; A1 has a page.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ado/connection.h"
#include "com/create.h"
#include "forms/tree_view.h"
#include "frmImportObjects.h"
#include "template_store_fixture.h"

namespace importtest {

// The tree key of the sample's first application object.
inline constexpr const char *A1 = "TemplateLibAppObjRoot||{A1}";

using Keys = std::vector<std::string>;
using servertest::Rows;

class ImportTest : public servertest::TemplateStoreTest {
 protected:
  ImportTest() {
    std::filesystem::create_directories(source_ + "/APPOBJ");
    server_->OpenInstanceDatabase(source_);
  }

  void make_source() {
    variable("{V1}", "V1", 0);
    variable("{V2}", "V2", 1);
    variable("{V3}", "V3", 2);
    variable("{V4}", "V4", 0);
    variable("{V5}", "V1", 0);
    make_template("{R1}", "R1", qv::AOQorvRecord, {"{V1}", "{V2}"});
    make_template("{R2}", "R2", qv::AOQorvRecord, {"{V1}"});
    make_template("{F1}", "F1", qv::AOQorvFile, {"{V3}"});
    for (const char *id : {"A1", "A2", "A3", "A4", "A5"}) {
      make_template(std::string("{") + id + "}", id, qv::AOApplicationObject, {});
    }
    make_template("{G1}", "G1", qv::AOGroup, {});
    hold("{A1}", "{R1}", "m1");
    hold("{A1}", "{A2}");
    hold("{A2}", "{R2}");
    hold("{A2}", "{F1}");
    hold("{A3}", "{R1}");
    hold("{A4}", "{A5}");
    hold("{A5}", "{A4}");
    change(source_database(), "INSERT INTO ClassWebPages VALUES ('{A1}', 'A1', '<html>A1 page</html>')");
  }

  void variable(const std::string &id, const std::string &name, int32_t kind, const std::string &qvapp = "") {
    ASSERT_TRUE(server_->AddTVariableToDatabase(qvapp.empty() ? source_ : qvapp, id, name, "value of " + name,
                                                data_source(kind), presentation(0, ""), "about " + name));
  }
  // In the source, or in the application qvapp names.
  void make_template(const std::string &id, const std::string &name, int32_t kind,
                     const std::vector<std::string> &variables, const std::string &qvapp = "") {
    const std::string &application = qvapp.empty() ? source_ : qvapp;
    std::string no_description;
    com::Ptr<qv::I_AOObject> ao = server_->Create(application, name, "", com::Variant(kind), com::Variant::missing(),
                                                  "", no_description, "", "", "", "", "", 0, com::Variant::missing());
    ao->put_ID(id);
    for (const std::string &variable_id : variables) {
      ao->get_Variables()->AddVariable(server_->FindTVariable(application, variable_id, ""));
    }
    ASSERT_TRUE(server_->UpdateObject(ao));
  }
  void hold(const std::string &container, const std::string &child, const std::string &member = "") {
    server_->AddChildObject(source_, container, container, "", child, member);
  }

  std::string source_database() const { return source_ + "/APPOBJ/AOInstances.mdb"; }

  // A dialog for the application, loaded from the database file, opened read-only.
  std::unique_ptr<templatelib::frmImportObjects> load(const std::string &file) {
    auto dialog = std::make_unique<templatelib::frmImportObjects>();
    dialog->SetAOServer(server_);
    ado::Connection connection;
    connection.Open(file, ado::adModeRead);
    dialog->LoadDatabase(connection, app_);
    return dialog;
  }

  // Every node's key, depth first in tree order.
  static Keys keys(templatelib::frmImportObjects &dialog) {
    Keys found;
    for (forms::Node *root = dialog.Tree.get_Nodes().first_root(); root != nullptr; root = root->Next()) {
      add_keys(*root, found);
    }
    return found;
  }
  static void add_keys(forms::Node &node, Keys &found) {
    found.push_back(node.get_Key());
    for (forms::Node *child = node.Child(); child != nullptr; child = child->Next()) add_keys(*child, found);
  }

  std::string source_ = dir_ / "source";
};

}  // namespace importtest
