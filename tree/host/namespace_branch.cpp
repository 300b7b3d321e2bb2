// The host's namespace as the top of the tree: a namespace object becomes a container or an
// application node, namespace paths map to node keys and back, and the lookups other parts use
// (installation directory, namespace path, application node of a directory, display name, view
// domain) read the namespace. A rename goes to the namespace, which reports it back.
#include <charconv>
#include <functional>
#include <optional>

#include "com/basic.h"
#include "com/create.h"
#include "content/key_lists.h"
#include "content/node_classes.h"
#include "host/namespace.h"
#include "interfaces/menu_action.h"
#include "localization/localization_functions.h"
#include "QorvTree.h"
#include "passing_over.h"

namespace qorvtree {
namespace {

constexpr char tree_domain_view[] = "TreeDomainView";

// A property read as text; Empty (the property is absent) reads as "".
std::string property_text(qv::IADs &object, const std::string &name) { return com::CStr(object.Get(name)); }

// A property the node cannot do without: its absence is the failure at which no node is added.
std::string required_property(qv::IADs &object, const std::string &name) {
  com::Variant value = object.Get(name);
  // Empty alone counts as absent: a property that is present but holds an empty text passes and is
  // returned as "".
  if (value.is_empty()) {
    throw com::Error(com::err::invalid_call, module, object.get_ADsPath() + " has no property " + name);
  }
  return com::CStr(value);
}

bool is_reference(const std::string &ads_class) {
  return ads_class == "Reference_Container" || ads_class == "Reference_Object";
}

// The number a stored view domain holds, none for a text that is no whole number.
std::optional<int32_t> whole_number(const std::string &text) {
  const std::string trimmed = com::Trim(text);
  int32_t value = 0;
  const char *end = trimmed.data() + trimmed.size();
  // from_chars accepts a minus but no plus sign, and reports a number outside int32_t as a
  // failure. Comparing stop with end refuses trailing text, so "12x" gives none although 12 was
  // read.
  auto [stop, failure] = std::from_chars(trimmed.data(), end, value);
  if (trimmed.empty() || failure != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

// Adds one node for ADsObj itself below ParentKey; the objects under it are not loaded here. A
// com::Error raised before AddNodeToTree leaves the tree without the node, and the caller is not
// told.
void QorvTree::LoadADsChildren(const com::Ptr<qv::IADs> &ADsObj, const std::string &ParentKey, bool ShowLoading) {
  try {
    if (!ADsObj) return;
    const std::string own_class = ADsObj->get_Class();
    if (own_class == "Tag_Explorers") return;
    com::Ptr<qv::IADs> shown = ADsObj;
    // From here the class, path and directory come from the reference's target, while the name and
    // a container's key still come from ADsObj, so a reference keeps its own place in the tree.
    if (is_reference(own_class)) shown = host::bind_object(required_property(*ADsObj, "RefPath"));
    const std::string shown_class = shown->get_Class(), shown_path = shown->get_ADsPath();
    if (com::UCase(shown_class) == "QVAPP") {
      const std::string directory = required_property(*shown, "QvappDir");
      com::Ptr<qv::IADs> parent = host::bind_object(shown->get_Parent());
      std::string server;
      // Unlike QvappDir, the server is optional: a parent of another class or a failed read leaves
      // it empty and the node is still added.
      if (parent->get_Class() == "Qorv") passing_over([&] { server = property_text(*parent, "ServerIP"); });
      const std::string name = ADsObj->get_Name();
      mCurrentNodeClass = mNodeClasses->Item(NC_APPLICATION);
      const int32_t view = ReadTreeDomainView(shown_path);
      com::Variant tag = BuildNodeTag(mCurrentNodeClass, false, shown_path, "Qvapp", server, directory, "", name,
                                      com::Variant(view));
      const bool below_parent = !com::Trim(ParentKey).empty();
      const std::string key = (below_parent ? ParentKey : parent->get_ADsPath()) + application_separator +
                              com::UCase(name);
      // A loading node differs in its icons, which are asked for without a directory, and in the
      // last argument to AddNodeToTree. Its tag is already the full application tag.
      const bool loading = below_parent && ShowLoading;
      com::Ptr<qv::INodeClass> icons = loading ? mNodeClasses->Item(NC_LOADING) : mCurrentNodeClass;
      const std::string sub_key = loading ? "" : directory;
      forms::Node *added = AddNodeToTree(com::Variant(below_parent ? ParentKey : ""), com::Variant(forms::tvw_child),
                                         com::Variant(key), com::Variant(name), tag,
                                         com::Variant(icons->ClosedIcon(sub_key)),
                                         com::Variant(icons->OpenedIcon(sub_key)), !loading);
      if (added != nullptr) RegisterApplicationNode(*added);
      return;
    }
    com::Ptr<qv::INodeClass> own_node_class;
    // A class without an entry of its own is no failure: own_node_class stays null and the general
    // container class supplies the icons below.
    passing_over([&] { own_node_class = mNodeClasses->Item("NC_" + shown_class); });
    std::string directory, server;
    if (com::UCase(shown_class) == "QORV") {
      passing_over([&] { directory = property_text(*shown, "QorvDir"); });
      passing_over([&] { server = property_text(*shown, "ServerIP"); });
    }
    com::Ptr<qv::INodeClass> container_class = mNodeClasses->Item(NC_ADsNode);
    mCurrentNodeClass = own_node_class ? own_node_class : container_class;
    // The tag is built from container_class even when a more specific class was found; that one
    // goes to mCurrentNodeClass and the icons.
    com::Variant tag =
        BuildNodeTag(container_class, false, shown_path, shown_class, server, directory, "", ADsObj->get_Name());
    bool has_children = false;
    // An object that is no container, or whose count cannot be read, is treated as having no
    // children.
    passing_over([&] {
      if (com::Ptr<qv::IADsContainer> container = com::query<qv::IADsContainer>(shown)) {
        has_children = container->get_Count() > 0;
      }
    });
    // An empty workspaces container stays hidden until AddedADsNode loads it for its first
    // workspace. The test uses own_class, so a reference to such a container is still shown.
    if (own_class == "Workspaces" && !has_children) return;
    com::Ptr<qv::IADs> named = ADsObj;
    AddNodeToTree(com::Variant(ParentKey), com::Variant(forms::tvw_child), com::Variant(ADsObj->get_ADsPath()),
                  com::Variant(GetADsDisplayName(named)), tag,
                  com::Variant(mCurrentNodeClass->ClosedIcon("")), com::Variant(mCurrentNodeClass->OpenedIcon("")),
                  has_children);
  } catch (const com::Error &) {
  }
}

// "HALDREXNS://A/B/C" -> "HALDREXNS://A/B"; a doubled separator inside counts as one.
std::string QorvTree::ParentADsPath(const std::string &AdsPath) {
  const std::string single = com::Replace(com::Replace(AdsPath, "//", "/"), "//", "/");
  const std::vector<std::string> parts = com::Split(single, "/");
  std::string parent = parts.front() + "//";
  for (size_t i = 1; i + 1 < parts.size(); ++i) parent += (i > 1 ? "/" : "") + parts[i];
  return parent;
}

// The top-level nodes and, below each, its namespace containers, depth first.
com::Variant QorvTree::ReturnADsClassNodeKeys(const std::string &ADsClass) {
  std::vector<std::string> keys;
  std::function<void(forms::Node &)> visit = [&](forms::Node &node) {
    if (ReturnADsClass(node) == ADsClass) keys.push_back(node.get_Key());
    for (forms::Node *child = node.Child(); child != nullptr; child = child->Next()) {
      // Children of another class, applications among them, are neither tested nor entered,
      // whereas top-level nodes are tested whatever their class. Objects that have no node in the
      // tree yet are not found.
      if (NodeClass(child) == NC_ADsNode) visit(*child);
    }
  };
  for (forms::Node *top = tree().get_Nodes().first_root(); top != nullptr; top = top->Next()) visit(*top);
  return list_of(keys);
}

std::string QorvTree::ReturnQorvPath(const com::Ptr<forms::INode> &N, const std::string &Key) {
  try {
    // N takes precedence, and Key counts when N is null. An installation node found from there
    // answers from its tag without a call to the namespace.
    const std::string start = N ? forms::node_of(N)->get_Key() : Key;
    if (forms::Node *installation = FindParentNode(start, NC_ADsNode, "QORV")) return TagItem(*installation, tag_path);
    // With no installation node above, as for an application at the top level, the directory is
    // read from the parent of the application's namespace object. A failure there ends in "".
    if (forms::Node *application = FindParentNode(start, NC_APPLICATION)) {
      com::Ptr<forms::INode> shown = forms::node_object(application);
      com::Ptr<qv::IADs> object = host::bind_object(ReturnADSPath(shown));
      return property_text(*host::bind_object(object->get_Parent()), "QorvDir");
    }
  } catch (const com::Error &) {
  }
  return "";
}

std::string QorvTree::ReturnADSPath(com::Ptr<forms::INode> &N) {
  forms::Node *node = forms::node_of(N);
  const std::string node_class = NodeClass(node);
  // The identifier is used and not the node key, because an application's key ("...::NAME") is no
  // namespace path and a reference's key names the reference, not its target.
  if (node_class == NC_ADsNode || node_class == NC_APPLICATION || node_class == NC_AO_ROOT) {
    return TagItem(*node, tag_identifier);
  }
  return "";
}

namespace {

// Whether key is path itself or lies below it: a level ("/"), an application ("::") or an
// application-object part ("||") follows. A sibling whose name merely begins the same is not.
bool key_in_branch(const std::string &key, const std::string &path) {
  if (key.size() < path.size() || !same_text(key.substr(0, path.size()), path)) return false;
  const std::string rest = key.substr(path.size());
  return rest.empty() || rest.starts_with(level_separator) || rest.starts_with(application_separator) ||
         rest.starts_with(ao_separator);
}

}  // namespace

// Nothing happens unless a top-level node's key begins AdsPath. The entries of the two collections
// go before the node, and each clean-up stands alone, so a failure in one does not keep RemoveNode
// from running.
void QorvTree::UnloadADsRoot(const std::string &AdsPath) {
  passing_over([&] {
    bool shown = false;
    for (forms::Node *top = tree().get_Nodes().first_root(); top != nullptr && !shown; top = top->Next()) {
      const std::string &key = top->get_Key();
      shown = same_text(AdsPath.substr(0, key.size()), key);
    }
    if (!shown) return;
    passing_over([&] {
      for (const std::string &key : entries_of(ReturnQvappIDs(com::Variant::missing()))) {
        if (key_in_branch(key, AdsPath)) passing_over([&] { mLoadedApplications->Remove(com::Variant(key)); });
      }
    });
    passing_over([&] {
      std::vector<std::string> roots;
      // The keys are copied out first, since removing entries while walking by index would shift
      // the later ones and skip some.
      for (int32_t i = 1; i <= mAORoots->get_Count(); ++i) roots.push_back(com::CStr(mAORoots->get_Item(com::Variant(i))));
      for (const std::string &key : roots) {
        if (key_in_branch(key, AdsPath)) passing_over([&] { mAORoots->Remove(com::Variant(key)); });
      }
    });
    RemoveNode(tree().get_Nodes().find(AdsPath));
  });
}

// An application without a stored view domain gets qtSharedOnly, stored at once; a stored text
// that is no whole number leaves the default and is not overwritten.
int32_t QorvTree::ReadTreeDomainView(const std::string &AdsPath) {
  // If the object cannot be bound or read, the tree's current view domain is the answer.
  int32_t view = mViewDomain;
  passing_over([&] {
    com::Ptr<qv::IADs> object = host::bind_object(AdsPath);
    const std::string stored = property_text(*object, tree_domain_view);
    if (!stored.empty()) {
      if (std::optional<int32_t> number = whole_number(stored)) view = *number;
      return;
    }
    // Set before the write, so an application whose default cannot be stored still gets
    // qtSharedOnly for this call.
    view = qv::qtSharedOnly;
    object->Put(tree_domain_view, com::Variant(view));
    object->SetInfo();
  });
  return view;
}

void QorvTree::WriteTreeDomainView(com::Ptr<forms::INode> &N, int32_t newDomainView) {
  passing_over([&] {
    const std::string path = TagItem(*forms::node_of(N), tag_identifier);
    if (path.empty()) return;
    // The write has its own guard, so mViewDomain takes the new value even when the namespace
    // refuses it. A node without an identifier changes neither.
    passing_over([&] {
      com::Ptr<qv::IADs> object = host::bind_object(path);
      object->Put(tree_domain_view, com::Variant(newDomainView));
      object->SetInfo();
    });
    mViewDomain = newDomainView;
  });
}

std::string QorvTree::FindQvappKey(const std::string &QvappPath) {
  try {
    for (const std::string &key : entries_of(ReturnQvappIDs(com::Variant(QvappPath)))) {
      forms::Node *node = tree().get_Nodes().find(key);
      // A listed key may have no node any more, or one whose tag now names another directory; such
      // keys are passed over and the first real match wins.
      if (node != nullptr && same_text(TagItem(*node, tag_path), QvappPath)) return key;
    }
  } catch (const com::Error &) {
  }
  return "";
}

// The display-name property, else the object's name; a reference shows its target's.
std::string QorvTree::GetADsDisplayName(com::Ptr<qv::IADs> &ADsObj) {
  if (!ADsObj) return "";
  // The property name ends in a localised text, so which property is read can depend on the
  // language.
  const std::string property = "DisplayName" + localization::LoadGlobalString(120);
  std::string shown;
  passing_over([&] {
    if (com::InStr(ADsObj->get_Class(), "Reference_") > 0) {
      shown = property_text(*host::bind_object(property_text(*ADsObj, "RefPath")), property);
    } else {
      shown = property_text(*ADsObj, property);
    }
  });
  // Reached when the property is empty or absent, or a reference's target cannot be bound. The
  // name is then that of ADsObj, so a reference falls back to its own name and not its target's.
  if (shown.empty()) passing_over([&] { shown = ADsObj->get_Name(); });
  return shown;
}

// The namespace renames the object and reports it back; the node changes with that notice.
void QorvTree::RenameADsNode(const std::string &NewName) {
  // The command object is made at the first rename and kept for later ones. Errors from here on
  // reach the caller, unlike in the lookups above.
  if (!mNSCommands) mNSCommands = com::CreateObject("PLNameSpaceCommands.MenuCommands").object();
  com::Ptr<qv::IMenuAction> commands = com::query<qv::IMenuAction>(mNSCommands);
  if (!commands) throw com::Error(com::err::type_mismatch, module, "The namespace command object has no IMenuAction");
  const com::Variant names = commands->RequiredProperties("RENAME");
  // The object is reused, so values set for an earlier command are cleared before the new ones go
  // in.
  commands->ClearProperties();
  const com::Array &list = names.array();
  for (int32_t i = list.lbound(); i <= list.ubound(); ++i) {
    const std::string name = com::CStr(list.get({i}));
    if (com::UCase(name) == "NEWADSNAME") {
      commands->SetProperty(name, com::Variant(NewName));
    } else {
      std::string no_default;
      // Every required property other than the new name is looked up for mCurrentNode, which must
      // therefore be the node being renamed when this is called.
      commands->SetProperty(name, ReturnPropertyValue(name, mCurrentNode, no_default, ""));
    }
  }
  commands->Execute("RENAME");
}

}  // namespace qorvtree
