// The namespace's notices through the relay, which keep the namespace branch in step with the
// host's namespace, and the view domain of an application, which every registered tree hears.
#include "com/basic.h"
#include "content/key_lists.h"
#include "content/node_classes.h"
#include "host/namespace.h"
#include "QorvTree.h"
#include "passing_over.h"

namespace qorvtree {
namespace {

// path with its last "/"-separated component replaced by name.
std::string renamed_path(const std::string &path, const std::string &name) {
  std::vector<std::string> parts = com::Split(path, "/");
  parts.back() = name;
  return com::Join(parts, "/");
}

com::Variant tag_item(const forms::Node &N, int32_t index) { return N.get_Tag().array().get({index}); }

}  // namespace

void QorvTree::PropertyAdded(std::string &, std::string &, std::string &, std::string &) {}
void QorvTree::PropertyDeleted(std::string &, std::string &, std::string &) {}

// An object whose parent node is not shown appears only when that parent is the (empty, so far
// hidden) workspaces container.
void QorvTree::AddedADsNode(std::string &ads_path, std::string &ads_class, std::string &) {
  std::string parent_key;
  passing_over([&] { parent_key = ParentADsPath(ads_path); });
  forms::Node *parent = nullptr;
  passing_over([&] { parent = tree().get_Nodes().find(parent_key); });
  if (parent == nullptr) {
    passing_over([&] {
      com::Ptr<qv::IADs> container = host::bind_object(parent_key);
      if (container->get_Class() != "Workspaces") return;
      LoadADsChildren(container, std::string(host::default_root), false);
      parent = tree().get_Nodes().find(container->get_ADsPath());
    });
  }
  if (parent == nullptr) return;
  passing_over([&] { LoadADsChildren(host::bind_object(ads_path), parent_key, ads_class == NC_LOADING); });
}

// Deleting the last workspace takes its workspaces container node too.
void QorvTree::DeletedADsNode(std::string &ads_path, std::string &ads_class, std::string &info) {
  std::string key = ads_path;
  if (ads_class == "Qvapp") passing_over([&] { key = ParentADsPath(ads_path) + application_separator + com::UCase(info); });
  forms::Node *node = nullptr;
  passing_over([&] { node = tree().get_Nodes().find(key); });
  forms::Node *container = nullptr;
  if (ads_class == "Workspace" && node != nullptr) {
    container = node->Parent();
    passing_over([&] {
      if (container == nullptr) return;
      com::Ptr<qv::IADsContainer> listed =
          com::query<qv::IADsContainer>(host::bind_object(TagItem(*container, tag_identifier)));
      if (listed && listed->get_Count() != 0) container = nullptr;
    });
  }
  if (node != nullptr) RemoveNode(node);
  if (container != nullptr) RemoveNode(container);
}

// The node takes its new key, text and tag, and loads its content again under the new keys
// when next expanded. An application node is registered again under its new key, so that its
// directory's later notices still find it.
void QorvTree::RenamedADsNode(std::string &old_ads_path, std::string &new_ads_name, std::string &ads_class,
                              std::string &info) {
  std::string old_key = old_ads_path, new_key;
  passing_over([&] {
    if (ads_class == "Qvapp") {
      const std::string parent = ParentADsPath(old_ads_path);
      old_key = parent + application_separator + com::UCase(info);
      new_key = parent + application_separator + com::UCase(new_ads_name);
    } else {
      new_key = renamed_path(old_ads_path, new_ads_name);
    }
  });
  forms::Node *node = nullptr;
  passing_over([&] { node = tree().get_Nodes().find(old_key); });
  if (node == nullptr) return;
  const bool application = NodeClass(node) == NC_APPLICATION;
  com::Variant tag;
  passing_over([&] {
    const bool loaded = IsNodeLoaded(*node);
    if (application) {
      mCurrentNodeClass = mNodeClasses->Item(NC_APPLICATION);
      tag = BuildNodeTag(mCurrentNodeClass, loaded, renamed_path(TagItem(*node, tag_identifier), new_ads_name),
                         TagItem(*node, tag_ads_class), TagItem(*node, tag_server), TagItem(*node, tag_path),
                         TagItem(*node, tag_tooltip), new_ads_name, tag_item(*node, tag_view_domain));
    } else {
      mCurrentNodeClass = mNodeClasses->Item(NC_ADsNode);
      tag = BuildNodeTag(mCurrentNodeClass, loaded, new_key, TagItem(*node, tag_ads_class), TagItem(*node, tag_server),
                         TagItem(*node, tag_path), TagItem(*node, tag_tooltip), new_ads_name);
    }
  });
  if (!tag.is_empty()) node->put_Tag(tag);
  passing_over([&] { node->put_Text(new_ads_name); });
  const std::string registered_key = node->get_Key();
  passing_over([&] { node->put_Key(new_key); });
  ClearChildNodes(node, false);
  AddPlaceHolder(node);
  if (application && node->get_Key() != registered_key) {
    passing_over([&] { mLoadedApplications->Remove(com::Variant(registered_key)); });
    passing_over([&] { RegisterApplicationNode(*node); });
  }
}

// The first failure ends the handling: the nodes handled so far stay as they are.
void QorvTree::PropertyChanged(std::string &ads_path, std::string &ads_class, std::string &property_name,
                               std::string &new_value, std::string &old_value) {
  const std::string changed_class = com::UCase(ads_class), property = com::UCase(property_name);
  try {
    forms::Nodes &nodes = tree().get_Nodes();
    if (changed_class == "QVAPP" &&
        (property == "QVAPPDIR" || property == "SERVERIP" || property == "TREEDOMAINVIEW")) {
      // The nodes still carry the old directory; for the other two the namespace names it.
      const com::Variant keys =
          property == "QVAPPDIR"
              ? ReturnQvappIDs(com::Variant(old_value))
              : ReturnQvappIDs(com::Variant(com::CStr(host::bind_object(ads_path)->Get("QvappDir"))));
      mCurrentNodeClass = mNodeClasses->Item(NC_APPLICATION);
      for (const std::string &key : entries_of(keys)) {
        forms::Node &node = nodes.Item(com::Variant(key));
        if (property == "TREEDOMAINVIEW") {
          com::Ptr<forms::INode> shown = forms::node_object(&node);
          const int32_t view = com::CLng(com::Variant(new_value));
          WriteTreeDomainView(shown, view);
          SetNodeViewDomain(node, view);
        } else {
          const bool directory = property == "QVAPPDIR";
          node.put_Tag(BuildNodeTag(mCurrentNodeClass, false, TagItem(node, tag_identifier), "Qvapp",
                                    directory ? TagItem(node, tag_server) : new_value,
                                    directory ? new_value : TagItem(node, tag_path), "",
                                    TagItem(node, tag_display_name), tag_item(node, tag_view_domain)));
          // The loaded-applications entry follows the directory, so that later notices of the
          // new directory find the node.
          if (directory) RegisterApplicationNode(node);
        }
        ExecuteStandardCommand("RELOAD", forms::node_object(&node));
      }
    } else if (changed_class == "QORV" && (property == "QORVDIR" || property == "SERVERIP")) {
      const bool directory = property == "QORVDIR";
      com::Ptr<qv::INodeClass> container_class = mNodeClasses->Item(NC_ADsNode);
      for (const std::string &key : entries_of(ReturnADsClassNodeKeys("Qorv"))) {
        forms::Node &node = nodes.Item(com::Variant(key));
        node.put_Tag(BuildNodeTag(container_class, false, TagItem(node, tag_identifier), "Qorv",
                                  directory ? TagItem(node, tag_server) : new_value,
                                  directory ? new_value : TagItem(node, tag_path), "",
                                  TagItem(node, tag_display_name)));
        ExecuteStandardCommand("RELOAD", forms::node_object(&node));
      }
    }
  } catch (const com::Error &) {
  }
}

// The change is compared with the view domain of the node it is for: N when given, else the
// selected node. Through the relay every registered tree, this one included, applies it.
void QorvTree::ChangeViewDomain(const com::Ptr<forms::INode> &N, int32_t NewDomainView) {
  com::Ptr<forms::INode> node = N;
  passing_over([&] {
    if (!node) node = forms::node_object(tree().get_SelectedItem());
  });
  if (!node) return;
  int32_t current = 0;
  passing_over([&] { current = view_domain_of(tag_item(*forms::node_of(node), tag_view_domain)); });
  if (NewDomainView == current) return;
  if (mNSEventHub) {
    passing_over([&] {
      int32_t code = qv::NS_PROPERTY_CHANGED;
      com::Variant no_object;
      std::string path = TagItem(*forms::node_of(node), tag_identifier), ads_class = "QVAPP",
                  property = "TREEDOMAINVIEW", new_value = std::to_string(NewDomainView),
                  old_value = std::to_string(current);
      mNSEventHub->FireEvent(code, no_object, path, ads_class, property, new_value, old_value);
    });
  } else {
    std::string directory;
    passing_over([&] {
      std::string no_default;
      directory = com::CStr(ReturnPropertyValue("QVAPPDIR", node, no_default, ""));
    });
    passing_over([&] {
      for (const std::string &key : entries_of(ReturnQvappIDs(com::Variant(directory)))) {
        passing_over([&] {
          forms::Node &copy = tree().get_Nodes().Item(com::Variant(key));
          SetNodeViewDomain(copy, NewDomainView);
          ExecuteStandardCommand("RELOAD", forms::node_object(&copy));
        });
      }
    });
  }
  WriteTreeDomainView(node, NewDomainView);
}

}  // namespace qorvtree
