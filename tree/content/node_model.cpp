// The node model: node tags, adding, emptying and removing nodes, and the two collections that
// follow the nodes (loaded applications and application-object roots). Nothing here sorts: a
// node stands where its relative and relationship put it, or at its placeholder's place.
#include "com/array.h"
#include "com/basic.h"
#include "host/QorvTree.h"
#include "host/passing_over.h"
#include "node_classes.h"

namespace qorvtree {
namespace {

// A node without a tag is an error here, so IsNodeLoaded and TagItem throw for a placeholder,
// which is added without one; NodeClass answers "" instead.
const com::Array &tag_of(const forms::Node &N) {
  if (!N.get_Tag().is_array()) throw com::Error(com::err::type_mismatch, module, "The node has no tag");
  return N.get_Tag().array();
}

void set_tag_item(forms::Node &N, int32_t index, const com::Variant &value) {
  com::Variant tag = N.get_Tag();
  if (!tag.is_array()) throw com::Error(com::err::type_mismatch, module, "The node has no tag");
  tag.array().set({index}, value);
  // The changed tag is handed back to the node as a whole, which is what makes the new item take
  // effect.
  N.put_Tag(tag);
}

// For key K this is "K/PlaceHolder". Adding a placeholder and finding it again both rely on this
// one form.
std::string placeholder_key(const std::string &key) { return key + level_separator + placeholder_name; }

}  // namespace

// The numbers in the parameter names are the tag's indexes, but Item4 comes before Item2 in the
// call. A missing Item8 leaves the view domain Empty, which view_domain_of reads as 0.
com::Variant QorvTree::BuildNodeTag(const com::Ptr<qv::INodeClass> &NodeClassObject, bool Loaded,
                                    const std::string &Item4, const std::string &Item2, const std::string &Item3,
                                    const std::string &Item5, const std::string &Item6, const std::string &Item7,
                                    const com::Variant &Item8) {
  com::Array tag(com::VarType::Variant, {{0, 8}});
  tag.set({tag_class}, com::Variant(NodeClassObject->get_Keyword()));
  tag.set({tag_loaded}, com::Variant(Loaded));
  tag.set({tag_ads_class}, com::Variant(Item2));
  tag.set({tag_server}, com::Variant(Item3));
  tag.set({tag_identifier}, com::Variant(Item4));
  tag.set({tag_path}, com::Variant(Item5));
  tag.set({tag_tooltip}, com::Variant(Item6));
  tag.set({tag_display_name}, com::Variant(Item7));
  if (!Item8.is_missing()) tag.set({tag_view_domain}, Item8);
  return com::Variant(std::move(tag));
}

void QorvTree::SetNodeTagItem(forms::Node &N, const std::string &Value, int32_t Index) {
  set_tag_item(N, Index, com::Variant(Value));
}

// The domain is kept as a number, where SetNodeTagItem would store text.
void QorvTree::SetNodeViewDomain(forms::Node &N, int32_t Domain) { set_tag_item(N, tag_view_domain, com::Variant(Domain)); }

void QorvTree::MarkNodeLoaded(forms::Node &N) { set_tag_item(N, tag_loaded, com::Variant(true)); }

void QorvTree::MarkNodeUnloaded(forms::Node &N) { set_tag_item(N, tag_loaded, com::Variant(false)); }

bool QorvTree::IsNodeLoaded(const forms::Node &N) { return com::CBool(tag_of(N).get({tag_loaded})); }

// Never fails for a missing node, tag or class, so FindParentNode can walk over any node and
// compare its class without a check.
std::string QorvTree::NodeClass(const forms::Node *N) {
  if (N == nullptr || !N->get_Tag().is_array()) return "";
  try {
    return com::CStr(N->get_Tag().array().get({tag_class}));
  } catch (const com::Error &) {
    return "";
  }
}

std::string QorvTree::NodeClass(com::Ptr<forms::INode> &N) {
  try {
    // Turning N into a node stays inside the try, so an object that cannot be turned into one also
    // gives "".
    return NodeClass(forms::node_of(N));
  } catch (const com::Error &) {
    return "";
  }
}

std::string QorvTree::TagItem(const forms::Node &N, int32_t Index) { return com::CStr(tag_of(N).get({Index})); }

// A key already in the tree is refreshed where it stands and not added again. Otherwise a new
// child takes over its parent's placeholder if there is one, and only then is a node added. The
// caller must expect nullptr.
forms::Node *QorvTree::AddNodeToTree(const com::Variant &Relative, const com::Variant &Relationship,
                                     const com::Variant &Key, const com::Variant &Text, const com::Variant &Tag,
                                     const com::Variant &Image, const com::Variant &ExpandedImage,
                                     bool add_placeholder) {
  forms::Nodes &nodes = tree().get_Nodes();
  const std::string key = com::CStr(Key), text = com::CStr(Text);
  const bool at_root = com::CStr(Relative).empty();
  // A root node's steps go through the loaders' handling (a failure other than the tree view's
  // element and key errors shows its message and gives Nothing); below a relative every failing
  // step is passed over.
  bool failed = false;
  auto step = [&](auto &&statement) {
    if (failed) return;
    try {
      statement();
    } catch (const com::Error &error) {
      // The test of at_root comes first, so a failure below a relative never reaches LoaderError
      // and shows no message.
      if (at_root && !LoaderError(error, {.procedure = "AddNodeToTree"})) failed = true;
    }
  };
  forms::Node *node = nodes.find(key);
  if (node == nullptr && at_root) {
    step([&] { node = &nodes.Add(com::Variant::missing(), forms::tvw_last, key, text); });
  } else if (node == nullptr) {
    step([&] {
      // The conversion is done inside the step, so a relationship that is no number is handled
      // like any other failing step.
      const int16_t relationship = com::CInt(Relationship);
      forms::Node *placeholder =
          relationship == forms::tvw_child ? nodes.find(placeholder_key(com::CStr(Relative))) : nullptr;
      if (placeholder != nullptr) {
        // Renaming the placeholder keeps its position and saves removing it; afterwards the parent
        // has no placeholder key left, so the next child is added normally.
        placeholder->put_Key(key);
        placeholder->put_Text(text);
        node = placeholder;
      } else {
        node = &nodes.Add(Relative, relationship, key, text);
      }
    });
  }
  // Below a relative failed is never set, so a node still null is the only sign that adding went
  // wrong.
  if (node == nullptr) return nullptr;
  step([&] { node->put_Tag(Tag); });
  // A missing image leaves a refreshed node's present one in place.
  if (!Image.is_missing()) step([&] { node->put_Image(Image); });
  step([&] { node->put_Text(text); });
  if (!ExpandedImage.is_missing()) step([&] { node->put_ExpandedImage(ExpandedImage); });
  // A node that already has children is not given a placeholder, so refreshing a loaded branch
  // does not put one beside its real nodes.
  if (add_placeholder && node->Children() == 0) {
    step([&] {
      if (nodes.find(placeholder_key(key)) == nullptr) nodes.Add(com::Variant(key), forms::tvw_child, placeholder_key(key));
    });
  }
  // At the root nullptr can also mean that the node was added but a later step, such as setting
  // its tag, failed; the node then stays in the tree.
  return failed ? nullptr : node;
}

// The three steps are passed over separately: if the placeholder cannot be added, perhaps because
// its key is taken, the node is still marked unloaded and collapsed.
void QorvTree::AddPlaceHolder(forms::Node *N) {
  if (N == nullptr) return;
  passing_over([&] { tree().get_Nodes().Add(com::Variant(N->get_Key()), forms::tvw_child, placeholder_key(N->get_Key())); });
  passing_over([&] { MarkNodeUnloaded(*N); });
  passing_over([&] { N->put_Expanded(false); });
}

void QorvTree::ClearChildNodes(forms::Node *N, bool add_placeholder) {
  if (N == nullptr) return;
  while (forms::Node *child = N->Child()) {
    RemoveNode(child);
    if (N->Child() == child) break;  // a node the tree view kept: nothing more can go
  }
  if (add_placeholder) AddPlaceHolder(N);
}

// Children first, so that neither collection keeps a node of the removed branch.
void QorvTree::RemoveNode(forms::Node *N) {
  if (N == nullptr) return;
  while (forms::Node *child = N->Child()) {
    RemoveNode(child);
    if (N->Child() == child) break;
  }
  // Both are read before the removal, since N must not be used once the tree view has dropped the
  // node.
  const std::string key = N->get_Key(), node_class = NodeClass(N);
  if (node_class == NC_APPLICATION && mLoadedApplications) {
    passing_over([&] { mLoadedApplications->Remove(com::Variant(key)); });
  } else if (node_class == NC_AO_ROOT && mAORoots) {
    passing_over([&] { mAORoots->Remove(com::Variant(key)); });
  }
  passing_over([&] { tree().get_Nodes().Remove(com::Variant(key)); });
}

// A table without its own property, or any other failing lookup, gets "1".
std::string QorvTree::ReturnTableDisplayFields(const std::string &TableName) {
  try {
    return mNodeClasses->Item(NC_TABLE)
        ->get_Properties()
        ->get_Item(com::Variant("Table Display Fields " + TableName))
        ->get_Value();
  } catch (const com::Error &) {
    return "1";
  }
}

void QorvTree::CollapseTree() {
  forms::Nodes &nodes = tree().get_Nodes();
  // The collection counts from 1 and holds the nodes of every level, so no walk down the branches
  // is needed.
  for (int32_t i = 1; i <= nodes.Count(); ++i) nodes.Item(com::Variant(i)).put_Expanded(false);
}

void QorvTree::RegisterApplicationNode(forms::Node &N) {
  if (NodeClass(&N) != NC_APPLICATION) return;
  const std::string key = N.get_Key();
  // The order is directory, record path, node key. ReturnPath looks the node up by its key, so N
  // must already stand in the tree with its tag set.
  com::Variant entry(com::Array::of_strings({TagItem(N, tag_path), ReturnPath(key), key}));
  // Removing first lets a second registration replace the entry; on the first there is nothing to
  // remove, and that error is passed over. A failing Add does reach the caller.
  passing_over([&] { mLoadedApplications->Remove(com::Variant(key)); });
  mLoadedApplications->Add(entry, com::Variant(key));
}

void QorvTree::RegisterAORoot(forms::Node &N) {
  if (NodeClass(&N) != NC_AO_ROOT) return;
  // The key is stored under itself, so RemoveNode can drop it by key and ReturnAOEventNodes can
  // read it by number. A repeated registration keeps the first entry.
  passing_over([&] { mAORoots->Add(com::Variant(N.get_Key()), com::Variant(N.get_Key())); });
}

}  // namespace qorvtree
