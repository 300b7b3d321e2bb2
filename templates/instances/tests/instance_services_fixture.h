// A template server on a copy of the sample application whose instance database is open, with a
// generation tree of its own: a root, and Tank (a record template) below it.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "instances/AOIObject.h"
#include "instances/server_members.h"
#include "model/AOObject.h"
#include "template_store_fixture.h"
#include "templatelib/ao_constants.h"

namespace instancetest {

using servertest::Rows;

// The instance services' members in the server's table, as the library registers them when it is
// loaded: these tests link the services without the library.
inline const bool instance_members_registered = (templatelib::RegisterInstanceServerMembers(), true);

class InstanceServicesTest : public servertest::TemplateStoreTest {
 protected:
  ~InstanceServicesTest() override {
    for (const com::Ptr<templatelib::AOIObject> &root : roots_) root->ReleaseTree();
  }

  // A root on the application, as the server makes one for each operation; released with the
  // fixture.
  com::Ptr<templatelib::AOIObject> tree_root() {
    com::Ptr<templatelib::AOIObject> root = com::make<templatelib::AOIObject>();
    root->putref_AppObject(make_template(templatelib::template_root, qv::AOGroup));
    root->putref_GenerateHandle(server_->GeneratedValues);
    root->putref_Server(server_);
    root->put_Qvapp(app_);
    roots_.push_back(root);
    return root;
  }
  // A new generation tree of the Tank instance (or of another instantiated object of the Tank
  // template): a root on the application, and the Tank node below it.
  com::Ptr<templatelib::AOIObject> tank_tree(const std::string &id = tank_instance) {
    return tree_root()->AddChild(tank_template_, server_->GeneratedValues, com::Variant(id));
  }

  // A template of that class and kind, its ID "{<class>}".
  static com::Ptr<templatelib::AOObject> make_template(const std::string &class_name, int32_t type = qv::AOQorvRecord) {
    com::Ptr<templatelib::AOObject> made = com::make<templatelib::AOObject>();
    made->put_ClassName(class_name);
    made->put_ID("{" + class_name + "}");
    made->put_ObjectType(type);
    return made;
  }

  // The UserResponses rows, each InstanceID|OwnerID|ResponseType|Response|Response2|Response3.
  Rows responses() const {
    return rows(database(), "SELECT InstanceID, OwnerID, ResponseType, Response, Response2, Response3 "
                            "FROM UserResponses ORDER BY rowid");
  }

  // The answers to the questions still to come, one a line; the questions asked so far are
  // forgotten.
  void answer(const std::vector<std::string> &lines) const {
    environment_.write_script(lines);
    std::filesystem::remove(environment_.prompt_script() + ".pos");
    std::filesystem::remove(environment_.prompt_log());
  }
  // The questions asked so far, in order, each as the prompt log shows it (without the answer).
  std::vector<std::string> questions() const {
    std::vector<std::string> asked;
    std::istringstream log(environment_.log());
    for (std::string line; std::getline(log, line);) {
      const size_t start = line.find("]: ") + 3, end = line.rfind(" -> ");
      asked.push_back(line.substr(start, end - start));
    }
    return asked;
  }
  // A message box as the log shows it; title "" stands for the box's default title.
  static std::string box(const std::string &text, int32_t style, const std::string &title = "") {
    return "msgbox \"" + text + "\" style=" + std::to_string(style) + " title=\"" +
           (title.empty() ? com::module_name() : title) + "\"";
  }

  static constexpr const char *tank_instance = "{TANK-INSTANCE}";
  std::vector<com::Ptr<templatelib::AOIObject>> roots_;
  com::Ptr<templatelib::AOObject> tank_template_ = make_template("Tank");
  com::Ptr<templatelib::AOIObject> tank_ = tank_tree();
};

}  // namespace instancetest
