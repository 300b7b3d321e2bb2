// A tree on its test site whose template server is the double (ao_server_double/), and the
// templates, variables and instantiated objects the double hands out, made by the template
// library's own classes.
#pragma once

#include <string>
#include <vector>

#include "ao_server_double/ao_server_double.h"
#include "com/create.h"
#include "com/registration.h"
#include "content/ao_keys.h"
#include "interfaces/qorv7defns.h"
#include "tree_nodes.h"

namespace treetest {

// Puts a node tree under test in front of a scripted template server and builds the COM objects
// that server hands out. A test fills the script through server(), has the tree load or expand,
// then reads the resulting nodes back with listing, children and item. The make functions turn
// plain spec structs into objects of the template library: make_template is the base that
// make_object_template extends, and make_object and make_objects both build on that. SetUp must
// run before the tree first asks for a server, because it blanks the script and registers the
// double.
class AOTreeTest : public NodeTreeTest {
 protected:
  void SetUp() override {
    NodeTreeTest::SetUp();
    // Comes after the base SetUp, so anything the script recorded up to here is dropped before the
    // test begins.
    reset_ao_server_script();
    // Ties the double's class id to the ProgID TemplateLib.AOObjectServer, so code that creates a
    // server by that name gets the double.
    ASSERT_EQ(settings::Status::ok, com::Registration(QV_AO_SERVER_DOUBLE)
                                        .add({.clsid = com::Guid::of(ao_server_double_clsid),
                                              .description = "AOObjectServer double",
                                              .progid = "TemplateLib.AOObjectServer"})
                                        .write());
  }
  void TearDown() override { reset_ao_server_script(); }

  // The reference holds only until the next reset, which deletes the script and makes a new one;
  // fetch it again rather than keep it.
  AOServerScript &server() { return ao_server_script(); }

  void load(bool use_root, bool mask, std::string parent = "", const std::string &application = "") {
    tree_->LoadAOTree(use_root, mask, parent, application);
  }

  // Every node below key (all nodes for ""), depth first, each "key" indented two blanks a level.
  std::vector<std::string> listing(const std::string &key = "") {
    std::vector<std::string> lines;
    // Takes itself as first argument because a lambda has no name to call itself by; the written
    // return type is needed since the recursive call comes before one could be deduced.
    auto walk = [&](auto &self, forms::Node *first, const std::string &indent) -> void {
      for (forms::Node *node = first; node != nullptr; node = node->Next()) {
        lines.push_back(indent + node->get_Key());
        self(self, node->Child(), indent + "  ");
      }
    };
    // With a key the walk starts at that node's first child, so the node itself is not listed and
    // its children get no indent.
    walk(walk, key.empty() ? nodes().first_root() : node(key)->Child(), "");
    return lines;
  }
  std::vector<std::string> children(const std::string &key) {
    std::vector<std::string> keys;
    for (forms::Node *child = node(key)->Child(); child != nullptr; child = child->Next())
      keys.push_back(child->get_Key());
    return keys;
  }
  std::string item(const std::string &key, int32_t index) { return tree_->TagItem(*node(key), index); }
};

// A constant keeps its value in its data source.
inline com::Ptr<qv::ITemplateReplication> data_source(int32_t kind, int32_t scope, const std::string &value) {
  com::Ptr<qv::ITemplateReplication> source =
      com::create<qv::ITemplateReplication>("QorvCDBObjects.cTemplateReplication");
  source->put_Kind(kind);
  source->put_Scope(scope);
  source->put_ConstantValue(value);
  return source;
}

struct VariableSpec {
  std::string id{}, name{}, value{};
  int32_t kind = 0, scope = 0;
  std::string description{};
};

inline com::Ptr<qv::IAOTVariable> make_variable(const VariableSpec &spec) {
  com::Ptr<qv::IAOTVariable> variable = com::create<qv::IAOTVariable>("TemplateLib.AOTVariable");
  variable->put_ID(spec.id);
  variable->put_Name(spec.name);
  variable->put_DataSource(data_source(spec.kind, spec.scope, spec.value));
  variable->put_Value(spec.value);
  variable->put_Description(spec.description);
  return variable;
}

inline com::Ptr<qv::IAOTVariables> make_variables(const std::vector<VariableSpec> &specs) {
  com::Ptr<qv::IAOTVariables> list = com::create<qv::IAOTVariables>("TemplateLib.AOTVariables");
  for (const VariableSpec &spec : specs) {
    // The value goes in twice, once as the variable's own and once inside its data source, as in
    // make_variable.
    list->Add(spec.name, com::Variant(spec.id), com::Variant(spec.value),
              data_source(spec.kind, spec.scope, spec.value), nullptr, spec.description);
  }
  return list;
}

struct TemplateSpec {
  std::string id{}, name{};
  int32_t kind = 0;
  std::string member{};
  std::vector<VariableSpec> variables{};
  std::string closed_icon{}, opened_icon{};
  // A record template's table, which its display name shows.
  std::string table_path{};
};

inline com::Ptr<qv::IAOObject> make_template(const TemplateSpec &spec) {
  com::Ptr<qv::IAOObject> made = com::create<qv::IAOObject>("TemplateLib.AOObject");
  made->put_ID(spec.id);
  made->put_ClassName(spec.name);
  made->put_ObjectType(spec.kind);
  made->put_Member(spec.member);
  made->put_ClassClosedIcon(spec.closed_icon);
  made->put_ClassOpenedIcon(spec.opened_icon);
  // Kind 0 gets the TablePath property even when table_path is empty; for other kinds a table_path
  // in the spec is ignored.
  if (spec.kind == 0) made->get_Properties()->Add("TablePath", spec.table_path);
  for (const VariableSpec &variable : spec.variables) {
    made->get_Variables()->Add(variable.name, com::Variant(variable.id), com::Variant(variable.value),
                               data_source(variable.kind, variable.scope, variable.value), nullptr,
                               variable.description);
  }
  return made;
}

inline com::Ptr<qv::IAOObjects> make_templates(const std::vector<TemplateSpec> &specs) {
  com::Ptr<qv::IAOObjects> list = com::create<qv::IAOObjects>("TemplateLib.AOObjects");
  for (const TemplateSpec &spec : specs) list->Add(make_template(spec));
  return list;
}

}  // namespace treetest

namespace treetest {

struct InstanceSpec {
  int32_t number = 0;
  std::string key{}, description{};
  int32_t disabled = 0;
};

// Two descriptions live here: description goes to the template and group_description to the
// object, so the class text and the object text can differ.
struct ObjectSpec {
  std::string id{};
  TemplateSpec of{};
  std::string base_name{}, group_description{};
  bool data_available = false;
  std::vector<InstanceSpec> instances{};
  std::string instance_closed_icon{}, instance_opened_icon{};
  std::string description{};
};

inline com::Ptr<qv::IAOObject> make_object_template(const ObjectSpec &spec) {
  com::Ptr<qv::IAOObject> ao = make_template(spec.of);
  ao->put_Description(spec.description);
  ao->put_InstanceClosedIcon(spec.instance_closed_icon);
  ao->put_InstanceOpenedIcon(spec.instance_opened_icon);
  return ao;
}

inline com::Ptr<qv::IAOIObject> make_object(const ObjectSpec &spec) {
  com::Ptr<qv::IAOObject> ao = make_object_template(spec);
  com::Ptr<qv::IAOIObject> object = com::create<qv::IAOIObject>("TemplateLib.IObject");
  object->put_InstanceID(spec.id);
  object->putref_AppObject(ao);
  object->put_InstanceBaseName(spec.base_name);
  object->put_GroupDescription(spec.group_description);
  object->put_InstanceDataAvailable(spec.data_available);
  // Only this function reads spec.instances; make_objects leaves them out, so an object that needs
  // instances must come from here.
  for (const InstanceSpec &instance : spec.instances) {
    object->get_Instances()->Add(instance.key, instance.number, spec.base_name, instance.description,
                                 instance.disabled);
  }
  return object;
}

inline com::Ptr<qv::IAOIObjects> make_objects(const std::vector<ObjectSpec> &specs) {
  com::Ptr<qv::IAOIObjects> list = com::create<qv::IAOIObjects>("TemplateLib.IObjects");
  for (const ObjectSpec &spec : specs) {
    com::Ptr<qv::IAOObject> ao = make_object_template(spec);
    // The list makes the object itself from these arguments. The parent is fixed to
    // AObjectInstancesRoot, number 1, the folder that the instance tests expand.
    com::Ptr<qv::IAOIObject> added =
        list->Add(spec.id, spec.base_name, "", ao, "AObjectInstancesRoot", 1, spec.data_available);
    added->put_GroupDescription(spec.group_description);
  }
  return list;
}

}  // namespace treetest
