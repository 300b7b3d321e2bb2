// treepeer: a second tree control in a process of its own, for the tests of the namespace
// notices between trees. Its single-use class TreeTestPeer.Peer holds a hosted tree on a test
// site, registered with the namespace relay as any tree is, and answers its nodes and the calls
// its commands' members received.
#include <functional>
#include <string>

#include "../hosted_tree.h"
#include "../tree_site.h"
#include "com/basic.h"
#include "com/local_server.h"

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
};

QV_COM_TABLE(ITreePeer,
             QV_COM_METHOD(ITreePeer, Show, 1),
             QV_COM_METHOD(ITreePeer, Expand, 2),
             QV_COM_METHOD(ITreePeer, ChangeViewDomain, 3),
             QV_COM_GET(ITreePeer, Nodes, 4),
             QV_COM_METHOD(ITreePeer, TakeCalls, 5),
             QV_COM_METHOD(ITreePeer, LoadTree, 6),
             QV_COM_METHOD(ITreePeer, Listing, 7))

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

  TreeSite site_;
  com::Ptr<HostedTree> tree_;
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
