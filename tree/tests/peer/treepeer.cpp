// treepeer: a second tree control in a process of its own, for the tests of the namespace
// notices between trees. Its single-use class TreeTestPeer.Peer holds a hosted tree on a test
// site, registered with the namespace relay as any tree is, and answers its nodes and the calls
// its commands' members received. It also makes templates, constants and instances through a
// template server of its own process, as another client of an application does.
#include <algorithm>
#include <functional>
#include <string>

#include "../hosted_tree.h"
#include "../tree_site.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/local_server.h"
#include "interfaces/qorv7defns.h"
#include "interfaces/template_data.h"

namespace treetest {
namespace {

class ITreePeer : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{6B0F3A52-8E1D-4C7B-9A35-2D4E6F8A1C07}")
  // Sites the tree and shows the branch of path.
  virtual void Show(const std::string &path) = 0;
  virtual void Expand(const std::string &key) = 0;
  // ChangeViewDomain for the node of key.
  virtual void ChangeViewDomain(const std::string &key, int32_t view) = 0;
  // The nodes, depth first, one a line: key "|" text "|" tag items 1 to 8 at ",".
  virtual std::string get_Nodes() = 0;
  // The calls of the commands' members since the last look, one a line.
  virtual std::string TakeCalls() = 0;
  // Sites the tree on installation qorv and loads the application qvapp with its tasks.
  virtual void LoadTree(const std::string &qvapp, const std::string &qorv) = 0;
  // The nodes, depth first, one a line: two blanks a level, text " [" class "]".
  virtual std::string Listing() = 0;
  // A template of that kind (AOAppObjectType) with the application's variables of those names
  // (separated by ","), stored; its ID.
  virtual std::string MakeTemplate(const std::string &qvapp, int32_t kind, const std::string &name,
                                   const std::string &variables) = 0;
  // A constant variable of that value and scope (1 system, 2 application), stored; its ID.
  virtual std::string MakeConstant(const std::string &qvapp, const std::string &name, const std::string &value,
                                   int32_t scope) = 0;
  // count instances more of the template: of its object at the instance root, else of a new one;
  // the object's InstanceID.
  virtual std::string Instantiate(const std::string &qvapp, const std::string &class_name, int32_t count) = 0;
};

QV_COM_TABLE(ITreePeer,
             QV_COM_METHOD(ITreePeer, Show, 1),
             QV_COM_METHOD(ITreePeer, Expand, 2),
             QV_COM_METHOD(ITreePeer, ChangeViewDomain, 3),
             QV_COM_GET(ITreePeer, Nodes, 4),
             QV_COM_METHOD(ITreePeer, TakeCalls, 5),
             QV_COM_METHOD(ITreePeer, LoadTree, 6),
             QV_COM_METHOD(ITreePeer, Listing, 7),
             QV_COM_METHOD(ITreePeer, MakeTemplate, 8),
             QV_COM_METHOD(ITreePeer, MakeConstant, 9),
             QV_COM_METHOD(ITreePeer, Instantiate, 10))

std::string tag_text(HostedTree &tree, const forms::Node &node) {
  std::string items;
  for (int32_t i = 1; i <= 8; ++i) {
    std::string item;
    try {
      item = tree.TagItem(node, i);
    } catch (const com::Error &) {
    }
    items += (i > 1 ? "," : "") + item;
  }
  return items;
}

class TreePeer final : public com::Object<TreePeer, ITreePeer> {
 public:
  ~TreePeer() override {
    if (!tree_) return;
    host::PropertyBag dropped;
    site_.release(*tree_, dropped);
  }
  void Show(const std::string &path) override {
    site();
    std::string no_parent;
    tree_->LoadADsPath(path, no_parent);
  }
  void Expand(const std::string &key) override { tree_->ExpandADsNode(nodes().Item(com::Variant(key))); }
  void ChangeViewDomain(const std::string &key, int32_t view) override {
    tree_->ChangeViewDomain(forms::node_object(&nodes().Item(com::Variant(key))), view);
  }
  std::string get_Nodes() override {
    std::string listing;
    each_node([&](const forms::Node &node, int) {
      listing += node.get_Key() + "|" + node.get_Text() + "|" + tag_text(*tree_, node) + "\n";
    });
    return listing;
  }
  void LoadTree(const std::string &qvapp, const std::string &qorv) override {
    site();
    bool groups_off = false;
    tree_->put_UseTaskGroups(groups_off);
    std::string installation = qorv, top;
    tree_->put_Qorv(installation);
    com::Variant application(qvapp), name = com::Variant::missing();
    tree_->LoadQvappTree(application, top, name, "", "");
    tree_->LoadTasks(nodes().find(com::UCase(qvapp)));
  }
  std::string Listing() override {
    std::string listing;
    each_node([&](const forms::Node &node, int depth) {
      listing += std::string(2 * static_cast<size_t>(depth), ' ') + node.get_Text() + " [" +
                 tree_->NodeClass(&node) + "]\n";
    });
    return listing;
  }
  std::string TakeCalls() override {
    std::string lines;
    for (const std::string &call : tree_->take_calls()) lines += call + "\n";
    return lines;
  }

  // Its instances' base name is the first letter of the name and "101" ("P101" for Pump).
  std::string MakeTemplate(const std::string &qvapp, int32_t kind, const std::string &name,
                           const std::string &variables) override {
    std::string description;
    com::Ptr<qv::IAOObject> made = templates()->Create(qvapp, name, "", kind, com::Variant(1), name.substr(0, 1) + "101",
                                                       description, "", "", "", "", "", 0, 1);
    for (size_t start = 0; start < variables.size();) {
      const size_t end = std::min(variables.find(',', start), variables.size());
      const std::string variable = variables.substr(start, end - start);
      const std::string id = templates()->FindTVariable(qvapp, "", variable)->get_ID();
      made->get_Variables()->Add(variable, com::Variant(id), com::Variant::missing(), nullptr, nullptr, "");
      start = end + 1;
    }
    templates()->UpdateObject(made);
    return made->get_ID();
  }
  std::string MakeConstant(const std::string &qvapp, const std::string &name, const std::string &value,
                           int32_t scope) override {
    auto source = com::create<qv::ITemplateReplication>("QorvCDBObjects.cTemplateReplication");
    source->put_Kind(5);
    source->put_Scope(scope);
    source->put_ConstantValue(value);
    return templates()->AddTVariableToDatabase(qvapp, "", name, value, source->get_TextForm(), "", "")->get_ID();
  }
  std::string Instantiate(const std::string &qvapp, const std::string &class_name, int32_t count) override {
    bool feedback = false;
    com::Ptr<qv::IAOIObjects> roots = templates()->ReturnInstantiatedRootObjects(qvapp);
    for (int32_t i = 1; roots && i <= roots->get_Count(); ++i) {
      com::Ptr<qv::IAOIObject> root = roots->get_Item(com::Variant(i));
      if (root->get_AppObject()->get_ClassName() != class_name) continue;
      templates()->AddObjectInstances(qvapp, count, nullptr, root->get_InstanceID(), "", feedback);
      return root->get_InstanceID();
    }
    std::string parent_path;
    return templates()->CreateIObject(qvapp, class_name, "", com::Variant(count), parent_path, feedback);
  }

 private:
  forms::Nodes &nodes() { return tree_->tree_surface()->Tree.get_Nodes(); }
  void site() {
    if (tree_) return;
    tree_ = com::make<HostedTree>();
    site_.attach(*tree_);
  }
  void each_node(const std::function<void(const forms::Node &, int)> &visit) {
    std::function<void(forms::Node *, int)> from = [&](forms::Node *node, int depth) {
      for (; node != nullptr; node = node->Next()) {
        visit(*node, depth);
        from(node->Child(), depth + 1);
      }
    };
    from(nodes().first_root(), 0);
  }
  const com::Ptr<qv::IAOServer> &templates() {
    if (!templates_) templates_ = com::create<qv::IAOServer>("TemplateLib.AOObjectServer");
    return templates_;
  }

  TreeSite site_;
  com::Ptr<HostedTree> tree_;
  com::Ptr<qv::IAOServer> templates_;
};

const com::ClassInfo peer_class{{.clsid = com::Guid::of("{6B0F3A52-8E1D-4C7B-9A35-2D4E6F8A1C08}"),
                                 .description = "Tree Test Peer",
                                 .progid = "TreeTestPeer.Peer",
                                 .server = com::Server::local,
                                 .instancing = com::Instancing::single_use},
                                &com::create_object<TreePeer>};

}  // namespace
}  // namespace treetest

int main(int argc, char **argv) {
  const com::ClassInfo *classes[] = {&treetest::peer_class};
  return com::serve_classes(argc, argv, classes);
}
