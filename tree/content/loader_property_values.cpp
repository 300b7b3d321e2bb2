// The node properties that the tree's own loaders and handlers ask for: a node's application
// and installation directories, namespace paths and custom-menu key. The other keywords come
// with the node-property commands.
#include "com/basic.h"
#include "host/QorvTree.h"
#include "node_classes.h"

namespace qorvtree {
namespace {

bool answered_for_loaders(const std::string &keyword) {
  for (const char *known : {"QVAPP", "QVAPPDIR", "QORV", "QORVDIR", "ADSPATH", "CUSTOMMENUKEY", "ACTUALADSPATH"}) {
    if (keyword == known) return true;
  }
  return false;
}

}  // namespace

// A lookup that fails, a key naming no node included, answers Empty: the caller's fallback is
// for names the lookup does not know.
com::Variant QorvTree::ReturnPropertyValue(const std::string &PropertyName, com::Ptr<forms::INode> &N,
                                           std::string &, const std::string &NodeKey) {
  const std::string keyword = com::UCase(PropertyName);
  if (!answered_for_loaders(keyword)) not_supported("ReturnPropertyValue");
  try {
    if (!N) N = forms::node_object(&tree().get_Nodes().Item(com::Variant(NodeKey)));
    forms::Node &node = *forms::node_of(N);
    const std::string node_class = NodeClass(&node);
    if (keyword == "QVAPP" || keyword == "QVAPPDIR") return com::Variant(ReturnQvappPath(N, ""));
    if (keyword == "QORV" || keyword == "QORVDIR") {
      std::string installation = ReturnQorvPath(N, "");
      if (!com::Trim(installation).empty()) return com::Variant(installation);
      return node_class == NC_ADsNode ? com::Variant(Qorv) : com::Variant();
    }
    if (keyword == "ADSPATH") return com::Variant(ReturnADSPath(N));
    if (keyword == "CUSTOMMENUKEY") return com::Variant(TagItem(node, tag_identifier));
    const std::string key = node.get_Key();
    if (node_class == NC_APPLICATION) {
      return com::Variant(key.substr(0, key.find(application_separator)) + "/" + node.get_Text());
    }
    return com::Variant(node_class == NC_ADsNode ? key : std::string());
  } catch (const com::Error &) {
    return com::Variant();
  }
}

}  // namespace qorvtree
