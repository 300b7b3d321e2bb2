// Nodes and the Nodes collection behind their member tables.
#include "forms/tree_automation.h"

#include <memory>

#include "com/basic.h"
#include "com/error.h"
#include "com/object.h"
#include "forms/tree_view.h"

namespace forms {

// Text sits at DISPID_VALUE, so a node used without a member name reads or sets its text. Members
// with a QV_COM_GET entry alone, such as Index, Parent and FullPath, can't be assigned through the
// table.
QV_COM_TABLE(INode,
             QV_COM_GET(INode, Text, com::DISPID_VALUE), QV_COM_LET(INode, Text, com::DISPID_VALUE),
             QV_COM_GET(INode, Key, 1), QV_COM_LET(INode, Key, 1),
             QV_COM_GET(INode, Tag, 2), QV_COM_LET(INode, Tag, 2),
             QV_COM_GET(INode, Image, 3), QV_COM_LET(INode, Image, 3),
             QV_COM_GET(INode, ExpandedImage, 4), QV_COM_LET(INode, ExpandedImage, 4),
             QV_COM_GET(INode, Expanded, 5), QV_COM_LET(INode, Expanded, 5),
             QV_COM_GET(INode, Checked, 6), QV_COM_LET(INode, Checked, 6),
             QV_COM_GET(INode, Selected, 7), QV_COM_LET(INode, Selected, 7),
             QV_COM_GET(INode, Index, 8), QV_COM_GET(INode, Children, 9),
             QV_COM_GET(INode, Parent, 10), QV_COM_GET(INode, Child, 11),
             QV_COM_GET(INode, Next, 12), QV_COM_GET(INode, Previous, 13),
             QV_COM_GET(INode, FirstSibling, 14), QV_COM_GET(INode, LastSibling, 15),
             QV_COM_GET(INode, FullPath, 16), QV_COM_METHOD(INode, EnsureVisible, 17))

QV_COM_TABLE(INodes,
             QV_COM_METHOD(INodes, Add, 1, com::required(0)),
             QV_COM_GET(INodes, Item, com::DISPID_VALUE),
             QV_COM_GET(INodes, Count, 2),
             QV_COM_METHOD(INodes, Remove, 3),
             QV_COM_METHOD(INodes, Clear, 4),
             QV_COM_GET(INodes, NewEnum, com::DISPID_NEWENUM))

namespace {

constexpr int32_t control_deleted = 35605;

// A model object that an automation object stands for, or 35605 once it is gone.
template <class T>
T &alive(const std::shared_ptr<T *> &handle) {
  // The handle is shared with the model object, whose destructor stores nullptr in it. A script
  // that still holds the automation object then gets this error instead of reaching a destroyed
  // node or collection.
  if (*handle == nullptr) throw com::Error(control_deleted, com::default_source(), "Control has been deleted");
  return **handle;
}

// Forwards each member to the model node. It doesn't own the node: every call goes through node(),
// which checks the handle again, so a call after the node's destruction raises 35605.
class NodeObject final : public com::Object<NodeObject, INode> {
 public:
  explicit NodeObject(std::shared_ptr<Node *> node) : node_(std::move(node)) {}
  Node *node() const { return &alive(node_); }

  std::string get_Text() override { return node()->get_Text(); }
  void put_Text(const std::string &text) override { node()->put_Text(text); }
  std::string get_Key() override { return node()->get_Key(); }
  void put_Key(const std::string &key) override { node()->put_Key(key); }
  com::Variant get_Tag() override { return node()->get_Tag(); }
  void put_Tag(const com::Variant &tag) override { node()->put_Tag(tag); }
  com::Variant get_Image() override { return node()->get_Image(); }
  void put_Image(const com::Variant &image) override { node()->put_Image(image); }
  com::Variant get_ExpandedImage() override { return node()->get_ExpandedImage(); }
  void put_ExpandedImage(const com::Variant &image) override { node()->put_ExpandedImage(image); }
  bool get_Expanded() override { return node()->get_Expanded(); }
  void put_Expanded(bool expanded) override { node()->put_Expanded(expanded); }
  bool get_Checked() override { return node()->get_Checked(); }
  void put_Checked(bool checked) override { node()->put_Checked(checked); }
  bool get_Selected() override { return node()->get_Selected(); }
  void put_Selected(bool selected) override { node()->put_Selected(selected); }
  int32_t get_Index() override { return node()->Index(); }
  int32_t get_Children() override { return node()->Children(); }
  // Neighbours go out through node_object, so asking twice for the same parent gives the same
  // automation object, and a root's parent comes back as a null pointer.
  com::Ptr<INode> get_Parent() override { return node_object(node()->Parent()); }
  com::Ptr<INode> get_Child() override { return node_object(node()->Child()); }
  com::Ptr<INode> get_Next() override { return node_object(node()->Next()); }
  com::Ptr<INode> get_Previous() override { return node_object(node()->Previous()); }
  com::Ptr<INode> get_FirstSibling() override { return node_object(node()->FirstSibling()); }
  com::Ptr<INode> get_LastSibling() override { return node_object(node()->LastSibling()); }
  std::string get_FullPath() override { return node()->FullPath(); }
  void EnsureVisible() override { node()->EnsureVisible(); }

 private:
  std::shared_ptr<Node *> node_;
};

class NodesObject final : public com::Object<NodesObject, INodes> {
 public:
  explicit NodesObject(std::shared_ptr<Nodes *> nodes) : nodes_(std::move(nodes)) {}

  com::Ptr<INode> Add(const com::Variant &relative, const com::Variant &relationship, const com::Variant &key,
                      const com::Variant &text, const com::Variant &image, const com::Variant &expanded_image) override {
    // With both relative and relationship missing, tvw_next and no relative node put the new node
    // after the last root.
    int16_t placed = relationship.is_missing() ? tvw_next : com::CInt(relationship);
    // A missing key becomes the empty string here, whereas relative and the two images are passed
    // on as they came, because Nodes::Add tests those for missing itself.
    std::string key_text = key.is_missing() ? std::string() : com::CStr(key);
    std::string shown = text.is_missing() ? std::string() : com::CStr(text);
    return node_object(&alive(nodes_).Add(relative, placed, key_text, shown, image, expanded_image));
  }
  com::Ptr<INode> get_Item(const com::Variant &index) override { return node_object(&alive(nodes_).Item(index)); }
  int32_t get_Count() override { return alive(nodes_).Count(); }
  void Remove(const com::Variant &index) override { alive(nodes_).Remove(index); }
  void Clear() override { alive(nodes_).Clear(); }
  com::Ptr<com::IEnumVariant> get_NewEnum() override {
    // Takes a snapshot of the collection, counting from 1 to Count. Nodes added or removed while a
    // script loops over the result don't shift the items still to come, but a node destroyed
    // meanwhile raises 35605 when one of its members is used.
    Nodes &nodes = alive(nodes_);
    std::vector<com::Variant> items;
    for (int32_t index = 1; index <= nodes.Count(); ++index) items.emplace_back(node_object(&nodes.Item(index)));
    return com::enumerate(std::move(items));
  }

 private:
  std::shared_ptr<Nodes *> nodes_;
};

}  // namespace

// Makes the automation object on first request and keeps it in the node, so each node has one
// identity for scripts. The node holds a reference to the object, while the object holds only the
// shared handle, so there is no ownership cycle and the object may outlive the node.
com::Ptr<INode> node_object(Node *node) {
  if (node == nullptr) return nullptr;
  if (!node->object_) {
    node->alive_ = std::make_shared<Node *>(node);
    node->object_ = com::make<NodeObject>(node->alive_)->dispatch();
  }
  return com::query<INode>(node->object_);
}

// Works as node_object does: the collection caches its one object, and the handle lets that object
// find out when the collection has gone.
com::Ptr<INodes> nodes_object(TreeView &tree) {
  Nodes &nodes = tree.get_Nodes();
  if (!nodes.object_) {
    nodes.alive_ = std::make_shared<Nodes *>(&nodes);
    nodes.object_ = com::make<NodesObject>(nodes.alive_)->dispatch();
  }
  return com::query<INodes>(nodes.object_);
}

// The way back from a script's object to the model. Null stays null, another implementation of
// INode raises a type mismatch, and an object whose node has been destroyed raises 35605 from
// node().
Node *node_of(const com::Ptr<INode> &object) {
  if (!object) return nullptr;
  auto *ours = dynamic_cast<NodeObject *>(object.get());
  if (ours == nullptr) com::raise(com::err::type_mismatch);
  return ours->node();
}

}  // namespace forms
